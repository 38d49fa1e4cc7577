#pragma once

// Random families and what every chart built from one must satisfy, for the tests of the chart
// model, the chart dump and the chart picture.
//
// The families are made the way a person makes them: random edits on the two forms, with the
// forms' own rules deciding what reaches the chart, so the generator cannot drift from what
// the forms allow.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <tuple>
#include <variant>
#include <vector>

#include "chart/model/ChartBuilder.h"
#include "entry/model/FamilyForm.h"
#include "entry/model/FatherSiblingForm.h"

namespace chart::testing {

class RandomFamilies {
public:
    // `childrenWithoutSpouse`: how often the person, done with a father's sibling's record, names
    // children in it but leaves the spouse and the first child row empty, which the forms let
    // through as a record with children and no spouse (a person picked at random rarely does).
    explicit RandomFamilies(std::uint32_t seed, double childrenWithoutSpouse = 0)
        : m_rng(seed),
          m_childrenWithoutSpouse(childrenWithoutSpouse)
    {}

    // The next family the forms hand over (a person who gives up starts again).
    ChartInput next()
    {
        for (;;)
            if (std::optional<ChartInput> family = tryOne()) return *family;
    }

    // One person's attempt: a family the family form lets through, or nothing when the person
    // gave up after a few alerts. Now and then the family is large enough for tags to repeat.
    std::optional<ChartInput> tryOne()
    {
        entry::FamilyForm form;
        const int edits = static_cast<int>(between(0, chance(0.05) ? 200 : 40));
        for (int i = 0; i < edits; ++i) editFamily(form);
        // Then fills in most of what the rows ask for.
        const double fill = std::uniform_real_distribution<double>(0, 1)(m_rng);
        for (std::int64_t row = 0; row < form.rowCount(); ++row)
            if (chance(fill)) type(form, row, name());
        if (chance(0.5) && !form.kinvorraVal()[1].empty()) {
            form.finishpassingWithArray(fatherSiblings(form));
            // The father's siblings stay when his name is cleared afterwards.
            if (chance(0.3)) type(form, 1, "");
        }
        // The person corrects what the rules complain about, as they would after the alert.
        for (int attempt = 0; attempt < 4; ++attempt) {
            auto result = form.FormValidation();
            if (auto* handOver = std::get_if<entry::ChartHandOver>(&result))
                return ChartInput{handOver->kinvorraArr, handOver->fatherSibling, handOver->sibling,
                                  handOver->child};
            const std::string message = std::get<entry::Alert>(result).message;
            if (message == "Name is Required")
                type(form, 0, name());
            else if (message.rfind("Father is required", 0) == 0)
                type(form, 1, name());
            else
                type(form, form.sibling() + 7, name());
        }
        return std::nullopt;
    }

private:
    bool chance(double p) { return std::uniform_real_distribution<double>(0, 1)(m_rng) < p; }
    std::int64_t between(std::int64_t lo, std::int64_t hi)
    {
        return std::uniform_int_distribution<std::int64_t>(lo, hi)(m_rng);
    }
    // Names as typed: lower case, other scripts, an emoji, blanks only.
    std::string name()
    {
        static const char* const pool[] = {"ann",
                                           "Bob",
                                           "mary ANN",
                                           "\xC3\xA9lodie",
                                           "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D",
                                           "\xE6\x9D\x8E",
                                           "\xF0\x9F\x91\xAA",
                                           "o'brien",
                                           "  ",
                                           "A"};
        return pool[between(0, std::size(pool) - 1)];
    }
    static void type(entry::FamilyForm& form, std::int64_t tag, const std::string& text)
    {
        form.shouldChangeCharactersInRange(tag, text);
        (void)form.textFieldDidEndEditing(tag, text);
    }

    void editFamily(entry::FamilyForm& form)
    {
        const std::int64_t rows = form.rowCount();
        switch (between(0, 11)) {
        case 0:
        case 1:
            form.addSiblingCell();
            break;
        case 2:
            if (form.child() == 0 || chance(0.2)) form.AddMarriedCellWithSender();
            break;
        case 3:
        case 4:
            form.addChildCell();
            break;
        case 5:
            form.removeCellWithSender(between(0, rows - 1));
            break;
        case 6:
            type(form, between(0, rows - 1), "");
            break;
        default:
            type(form, between(0, rows - 1), name());
            break;
        }
    }

    entry::FatherSiblingList fatherSiblings(const entry::FamilyForm& family)
    {
        entry::FatherSiblingForm form;
        form.setFinalFatherSib(family.finalArraySibling());
        form.load();
        const int edits = static_cast<int>(between(0, 30));
        for (int i = 0; i < edits; ++i) {
            const std::int64_t s = between(0, 3);
            const std::int64_t r = between(0, 6);
            switch (between(0, 6)) {
            case 0:
                (void)form.AddSiblingCellWithSender(151);
                break;
            case 1:
                form.removeCellWithSender(500 + between(1, 3));
                break;
            case 2:
                form.AddMarriedCellWithSender(800 + s);
                break;
            case 3:
                (void)form.addChildCellWithSender(1000 + s);
                break;
            case 4:
                form.ChildremoveCellWithSender((s + 1) * 1200 + between(4, 6));
                break;
            default:
                (void)form.textFieldDidEndEditing(r + (s + 1) * 10, s, chance(0.85) ? name() : "");
                break;
            }
        }
        // Then fills in most of the open records' rows, and corrects what Done complains about.
        const double fill = std::uniform_real_distribution<double>(0, 1)(m_rng);
        for (std::int64_t s = 0; s < entry::FatherSiblingForm::kRecords; ++s) {
            if (m_childrenWithoutSpouse > 0 && !form.record(s).empty() && chance(m_childrenWithoutSpouse)) {
                childrenWithoutSpouse(form, s);
                continue;
            }
            const std::int64_t entries = static_cast<std::int64_t>(form.record(s).size());
            for (std::int64_t r = 0; r < entries; ++r)
                if (r != 1 && chance(fill)) (void)form.textFieldDidEndEditing(r + (s + 1) * 10, s, name());
        }
        for (int attempt = 0; attempt < 4; ++attempt) {
            auto done = form.didTapDoneBtn();
            if (auto* list = std::get_if<entry::FatherSiblingList>(&done)) return *list;
            for (std::int64_t s = 0; s < entry::FatherSiblingForm::kRecords; ++s) {
                // A record without its name, or with a first child and no spouse.
                const entry::FatherSiblingRecord& record = form.record(s);
                std::int64_t row = -1;
                if (record.size() >= 2 && record[0].empty())
                    row = 0;
                else if (record.size() >= 4 && !record[3].empty() && record[2].empty())
                    row = 2;
                if (row < 0) continue;
                (void)form.textFieldDidEndEditing(row + (s + 1) * 10, s, name());
                break;
            }
        }
        return form.didTapCancel();
    }

    // Record s with its name, one to three children below an empty first child row, and no
    // spouse, made with the form's own buttons and fields.
    void childrenWithoutSpouse(entry::FatherSiblingForm& form, std::int64_t s)
    {
        if (form.record(s).size() < 4) form.AddMarriedCellWithSender(800 + s);
        const auto children = static_cast<std::size_t>(between(1, 3));
        for (int k = 0; k < 3 && form.record(s).size() < 4 + children; ++k)
            (void)form.addChildCellWithSender(1000 + s);
        (void)form.textFieldDidEndEditing((s + 1) * 10, s, name());
        for (std::int64_t r = 2; r < static_cast<std::int64_t>(form.record(s).size()); ++r)
            (void)form.textFieldDidEndEditing(r + (s + 1) * 10, s, r < 4 ? "" : name());
    }

    std::mt19937 m_rng;
    double m_childrenWithoutSpouse;
};

// The family in one line, for the trace of a failing check.
inline std::string describeFamily(const ChartInput& in)
{
    std::string s = "S=" + std::to_string(in.sibling) + " C=" + std::to_string(in.child) + " slots:";
    for (const auto& t : in.kinvorraArr) s += " [" + t + "]";
    s += " fatherSibling:";
    for (const auto& r : in.fatherSibling) {
        s += " (";
        for (const auto& t : r) s += "[" + t + "]";
        s += ")";
    }
    return s;
}

// The chart picture's area on the content view: the content's origin and the two size
// constants of the scroll fit, as "Preview" renders it.
inline Rect pictureArea(const ChartModel& m)
{
    return {m.scene.scrollSubview.bounds.x, m.scene.scrollSubview.bounds.y, m.scene.scrollviewwidth,
            m.scene.scrollviewHeight};
}

// No two boxes or name plates of the chart overlap (edges may meet): nobody is hidden under
// somebody else. Photo buttons lie on their boxes and are checked with them.
inline void expectNothingHidden(const Canvas& c)
{
    struct Item {
        Rect frame;
        std::string what;
    };
    std::vector<Item> items;
    c.forEachInDrawingOrder([&](ElementId id) {
        const Element& e = c.element(id);
        if (e.kind == ElementKind::Box)
            items.push_back({e.frame.normalized(), "box " + std::to_string(e.tag)});
        else if (e.kind == ElementKind::NamePlate)
            items.push_back({e.frame.normalized(), "plate \"" + e.text + "\""});
    });
    std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.frame.x < b.frame.x; });
    constexpr double eps = 1e-6;  // rounding of the fractional anchor, far below a point
    int reported = 0;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const Rect& a = items[i].frame;
        for (std::size_t j = i + 1; j < items.size() && items[j].frame.x < a.x + a.width - eps; ++j) {
            const Rect& b = items[j].frame;
            if (b.y < a.y + a.height - eps && a.y < b.y + b.height - eps && reported++ < 5) {
                ADD_FAILURE() << items[i].what << " at (" << a.x << ", " << a.y << ") and " << items[j].what
                              << " at (" << b.x << ", " << b.y << ") overlap";
            }
        }
    }
}

// What must hold for every chart the forms can produce: every row entry stands for an
// attached box with its tag, the row lists match the names they come from, the user's and
// the children's rows stand in 200-point steps, the build stays within the room reserved from
// the family's size, each box carries exactly one photo button drawn above it, there is one
// box, one photo button and one name plate per person, no box or plate lies over another, and
// everyone lies inside the picture.
inline void expectSoundChart(const ChartModel& m)
{
    const ChartState& s = m.state;
    const Canvas& c = m.scene.scrollSubview;
    const TagList* const rows[] = {&s.davevuveZezoLevel1,     &s.davevuveZezoLevel2,
                                   &s.davevuveZezoLevel3,     &s.davevuveZezoLevel4,
                                   &s.davevuveZezoLevel3left, &s.davevuveZezoLevel3right};

    // The photo buttons by frame, so that each box finds the ones on it without a search.
    std::map<std::tuple<double, double, double, double>, std::vector<ElementId>> buttonsAt;
    std::size_t boxes = 0, buttons = 0, plates = 0;
    const Rect picture = pictureArea(m);
    constexpr double eps = 1e-6;  // rounding of the fractional anchor, far below a point
    c.forEachInDrawingOrder([&](ElementId id) {
        const Element& e = c.element(id);
        boxes += e.kind == ElementKind::Box;
        plates += e.kind == ElementKind::NamePlate;
        if (e.kind == ElementKind::PhotoButton) {
            ++buttons;
            buttonsAt[{e.frame.x, e.frame.y, e.frame.width, e.frame.height}].push_back(id);
        }
        if (e.kind == ElementKind::Line) return;
        const Rect& f = e.frame;
        EXPECT_TRUE(f.x >= picture.x - eps && f.y >= picture.y - eps &&
                    f.x + f.width <= picture.x + picture.width + eps &&
                    f.y + f.height <= picture.y + picture.height + eps)
            << (e.kind == ElementKind::NamePlate ? "plate " + e.text : "tag " + std::to_string(e.tag))
            << " at (" << f.x << ", " << f.y << ", " << f.width << ", " << f.height
            << ") outside the picture (" << picture.x << ", " << picture.y << ", " << picture.width << ", "
            << picture.height << ")";
    });

    std::size_t listed = 0;
    for (const TagList* list : rows) {
        for (std::size_t k = 0; k < list->size(); ++k) {
            const ElementId id = list->element(k);
            ASSERT_NE(id, kNoElement);
            const Element& e = c.element(id);
            EXPECT_EQ(e.kind, ElementKind::Box);
            EXPECT_EQ(e.tag, (*list)[k]);
            EXPECT_TRUE(e.attached);
            EXPECT_NE(c.viewWithTag((*list)[k]), kNoElement);
            const auto on = buttonsAt.find({e.frame.x, e.frame.y, e.frame.width, e.frame.height});
            const std::size_t count = on == buttonsAt.end() ? 0 : on->second.size();
            EXPECT_EQ(count, 1u) << "photo buttons on box " << e.tag;
            if (count == 1) {
                EXPECT_GT(c.element(on->second[0]).orderKey, e.orderKey) << "box " << e.tag;
            }
        }
        listed += list->size();
    }
    EXPECT_EQ(boxes, listed);
    EXPECT_EQ(buttons, listed);
    EXPECT_EQ(plates, listed);

    EXPECT_EQ(s.davevuveZezoLevel1.size(), static_cast<std::size_t>(s.level1));
    EXPECT_EQ(s.davevuveZezoLevel3.size(), s.kinvorraSibling.size());
    EXPECT_EQ(s.davevuveZezoLevel4.size(), s.kinvorraChild.size());
    if (s.level2 > 0) {
        EXPECT_EQ(s.davevuveZezoLevel2.size(), static_cast<std::size_t>(s.level2 + s.fatherSib));
        EXPECT_EQ(static_cast<std::size_t>(s.fatherSib), s.FatherlevelSibling.size());
        EXPECT_EQ(s.davevuveZezoLevel3left.size(), s.Fatherleftchild.size());
        EXPECT_EQ(s.davevuveZezoLevel3right.size(), s.FatherRightChild.size());
    } else {
        EXPECT_TRUE(s.davevuveZezoLevel2.empty());
        EXPECT_TRUE(s.davevuveZezoLevel3left.empty());
        EXPECT_TRUE(s.davevuveZezoLevel3right.empty());
    }

    for (const TagList* row : {&s.davevuveZezoLevel3, &s.davevuveZezoLevel4})
        for (std::size_t k = 1; k < row->size(); ++k)
            EXPECT_NEAR(c.center(row->element(k)).x - c.center(row->element(k - 1)).x, 200, eps) << k;

    const CanvasBounds bounds = ChartBuilder::canvasBounds(s.kinvorraArr.size(), s.fatherSibling);
    std::size_t tagged = 0;
    std::uint32_t lastKey = 0;
    for (const Element& e : c.elements()) {
        tagged += e.tag != 0;
        lastKey = std::max(lastKey, e.orderKey);
    }
    EXPECT_LE(c.elements().size(), bounds.elements);
    EXPECT_LE(lastKey, bounds.orderKeys);
    EXPECT_LE(tagged, bounds.tagged);

    expectNothingHidden(c);
}

}  // namespace chart::testing
