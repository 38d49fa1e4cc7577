// Random families of the kind the two forms can hand over, built into charts. Whatever the
// family, the build finishes, the row lists stand for real boxes, every person gets a button
// and a plate, everyone is inside the fitted chart, and the same family always dumps the same.

#include <gtest/gtest.h>

#include <random>

#include "tools/chartdump/ChartDump.h"

namespace {

struct Generator {
    std::mt19937 rng;

    bool chance(double p) { return std::uniform_real_distribution<double>(0, 1)(rng) < p; }
    std::int64_t between(std::int64_t lo, std::int64_t hi)
    {
        return std::uniform_int_distribution<std::int64_t>(lo, hi)(rng);
    }

    std::string name()
    {
        static const char* const pool[] = {"Ann",
                                           "Bob",
                                           "Mary Ann",
                                           "\xC3\x89lodie",
                                           "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D",
                                           "\xE6\x9D\x8E",
                                           "\xF0\x9F\x91\xAA",
                                           "O'brien",
                                           "A"};
        return pool[between(0, std::size(pool) - 1)];
    }
    std::string maybeName(double p) { return chance(p) ? name() : std::string(); }

    // A count that is usually small and now and then large enough to repeat tags.
    std::int64_t count(std::int64_t lo) { return chance(0.1) ? between(lo, 45) : between(lo, 6); }

    // Done hands back named records; a married record's spouse may stay empty only while its
    // first child does.
    std::vector<std::vector<std::string>> fatherSiblings()
    {
        std::vector<std::vector<std::string>> list;
        const auto n = between(0, 4);
        for (std::int64_t r = 0; r < n; ++r) {
            std::vector<std::string> record{name(), ""};
            if (chance(0.6)) {
                const auto children = between(1, 4);
                std::vector<std::string> kids;
                for (std::int64_t c = 0; c < children; ++c) kids.push_back(maybeName(0.8));
                record.push_back(kids[0].empty() ? maybeName(0.5) : name());
                record.insert(record.end(), kids.begin(), kids.end());
            }
            list.push_back(std::move(record));
        }
        return list;
    }

    chart::ChartInput family()
    {
        chart::ChartInput in;
        in.sibling = count(1);
        in.child = chance(0.5) ? count(1) : 0;
        const std::string grandfather = maybeName(0.6);
        const std::string grandmother = maybeName(0.6);
        // The father may be left out only while neither grandparent is given; father's siblings
        // entered earlier stay even when the father's name is cleared afterwards.
        const std::string father = grandfather.empty() && grandmother.empty() ? maybeName(0.7) : name();
        in.kinvorraArr = {name(), father, "", maybeName(0.7), grandfather, grandmother};
        for (std::int64_t i = 0; i < in.sibling; ++i) in.kinvorraArr.push_back(maybeName(0.7));
        in.kinvorraArr.push_back("");
        if (in.child > 0) {
            in.kinvorraArr.push_back(name());
            for (std::int64_t i = 0; i < in.child; ++i) in.kinvorraArr.push_back(maybeName(0.7));
        }
        in.kinvorraArr.push_back("");
        in.fatherSibling = fatherSiblings();
        return in;
    }
};

std::string describe(const chart::ChartInput& in)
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

bool inside(const chart::Rect& outer, const chart::Rect& r)
{
    constexpr double eps = 1e-6;
    return r.x >= outer.x - eps && r.y >= outer.y - eps && r.x + r.width <= outer.x + outer.width + eps &&
        r.y + r.height <= outer.y + outer.height + eps;
}

TEST(ChartProperties, RandomFamiliesBuildSoundCharts)
{
    Generator gen{std::mt19937(20261214)};
    for (int round = 0; round < 400; ++round) {
        const chart::ChartInput in = gen.family();
        SCOPED_TRACE(describe(in));
        chart::ChartModel m;
        ASSERT_NO_THROW(m = chart::buildChart(in));
        const chart::ChartState& s = m.state;
        const chart::Canvas& canvas = m.scene.scrollSubview;

        // Every entry of a row list stands for an attached box carrying that entry's tag.
        std::size_t listed = 0;
        for (const chart::TagList* list :
             {&s.davevuveZezoLevel1, &s.davevuveZezoLevel2, &s.davevuveZezoLevel3, &s.davevuveZezoLevel4,
              &s.davevuveZezoLevel3left, &s.davevuveZezoLevel3right}) {
            for (std::size_t k = 0; k < list->size(); ++k) {
                const chart::ElementId id = list->element(k);
                ASSERT_NE(id, chart::kNoElement);
                const chart::Element& e = canvas.element(id);
                EXPECT_EQ(e.kind, chart::ElementKind::Box);
                EXPECT_EQ(e.tag, (*list)[k]);
                EXPECT_TRUE(e.attached);
                EXPECT_NE(canvas.viewWithTag((*list)[k]), chart::kNoElement);
            }
            listed += list->size();
        }

        // Each row list matches the names it is labelled from.
        EXPECT_EQ(s.davevuveZezoLevel1.size(), static_cast<std::size_t>(s.level1));
        EXPECT_EQ(s.davevuveZezoLevel3.size(), s.kinvorraSibling.size());
        EXPECT_EQ(s.davevuveZezoLevel4.size(), s.kinvorraChild.size());
        if (s.level2 > 0) {
            EXPECT_EQ(s.davevuveZezoLevel2.size(),
                      static_cast<std::size_t>(s.level2) + s.FatherlevelSibling.size());
            EXPECT_EQ(s.davevuveZezoLevel3left.size(), s.Fatherleftchild.size());
            EXPECT_EQ(s.davevuveZezoLevel3right.size(), s.FatherRightChild.size());
        } else {
            EXPECT_TRUE(s.davevuveZezoLevel2.empty());
            EXPECT_TRUE(s.davevuveZezoLevel3left.empty());
            EXPECT_TRUE(s.davevuveZezoLevel3right.empty());
        }

        // One box, one photo button and one plate per person; everyone inside the fitted chart.
        const chart::Rect shown{m.scene.scrollViewFrame.x, m.scene.scrollViewFrame.y, m.scene.scrollviewwidth,
                                m.scene.scrollviewHeight};
        std::size_t boxes = 0, buttons = 0, plates = 0;
        for (const chart::ElementId id : canvas.drawingOrder()) {
            const chart::Element& e = canvas.element(id);
            boxes += e.kind == chart::ElementKind::Box;
            buttons += e.kind == chart::ElementKind::PhotoButton;
            plates += e.kind == chart::ElementKind::NamePlate;
            if (e.kind != chart::ElementKind::Line) {
                EXPECT_TRUE(inside(shown, e.frame))
                    << "element tag " << e.tag << " at (" << e.frame.x << ", " << e.frame.y << ") outside ("
                    << shown.x << ", " << shown.y << ", " << shown.width << ", " << shown.height << ")";
            }
        }
        EXPECT_EQ(boxes, listed);
        EXPECT_EQ(buttons, listed);
        EXPECT_EQ(plates, listed);

        // The same family dumps to the same bytes.
        EXPECT_EQ(chartdump::dumpChart(m), chartdump::dumpChart(chart::buildChart(in)));

        if (HasFailure()) return;  // one failing family is enough to read
    }
}

}  // namespace
