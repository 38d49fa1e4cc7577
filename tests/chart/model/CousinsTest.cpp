// The cousins: their places from each group's first and second record, the row lines over
// them, and the order in which each cousin's elements reach the content view.

#include <gtest/gtest.h>

#include "StagedBuild.h"

namespace chart::testing {
namespace {

std::vector<std::string> names(const std::string& prefix, int n)
{
    std::vector<std::string> out;
    for (int i = 1; i <= n; ++i) out.push_back(prefix + std::to_string(i));
    return out;
}

std::vector<std::string> married(const std::string& name, int children)
{
    return marriedRecord(name, name + "'s spouse", names(name, children));
}

Family family(bool mother, std::vector<std::vector<std::string>> records)
{
    Family f;
    f.father = "Dad";
    if (mother) f.mother = "Mum";
    f.fatherSiblings = std::move(records);
    return f;
}

struct CousinCase {
    const char* name;
    Family family;
    std::vector<double> leftX;  // x - X of each left cousin, in placement order
    std::vector<double> rightX;  // the same for the right group
    std::vector<Rect> rowLines;  // the row lines of both groups, in drawing order
    std::vector<std::string> leftNames;  // the plates under the left cousins, in placement order
    std::vector<std::string> rightNames;  // the same for the right group
};

void PrintTo(const CousinCase& c, std::ostream* os)
{
    *os << c.name;
}

std::vector<CousinCase> cousinCases()
{
    const double R = Y - 100;  // the cousins' row lines
    return {
        {"NoChildren", family(true, {married("A", 0), unmarriedRecord("B")}), {}, {}, {}, {}, {}},
        {"OneChildUnderTheDropLine", family(true, {married("A", 1)}), {-400}, {}, {}, {"A1"}, {}},
        {"TwoChildren",
         family(true, {married("A", 2)}),
         {-300, -500},
         {},
         {{X - 300, R, -200, 3}},
         {"A1", "A2"},
         {}},
        {"ThreeChildren",
         family(true, {married("A", 3)}),
         {-70, -250, -430},
         {},
         {{X - 70, R, -360, 3}},
         {"A1", "A2", "A3"},
         {}},
        {"FourChildren",
         family(true, {married("A", 4)}),
         {-70, -190, -310, -430},
         {},
         {{X - 70, R, -360, 3}},
         {"A1", "A2", "A3", "A4"},
         {}},
        {"RightGroupTwoChildren",
         family(true, {married("A", 0), married("B", 2)}),
         {},
         {300, 500},
         {{X + 300, R, 200, 3}},
         {},
         {"B1", "B2"}},
        {"RightGroupThreeChildrenFatherAlone",
         family(false, {married("A", 0), married("B", 3)}),
         {},
         {60, 170, 280},
         {{X + 60, R, 220, 3}},
         {},
         {"B1", "B2", "B3"}},
        {"RightGroupThreeChildrenBothParents",
         family(true, {married("A", 0), married("B", 3)}),
         {},
         {80, 240, 400},
         {{X + 80, R, 320, 3}},
         {},
         {"B1", "B2", "B3"}},
        {"SecondLeftRecordOneChildEach",
         family(true, {married("A", 1), married("B", 1), unmarriedRecord("C")}),
         {-400, -800},
         {},
         {},
         {"A1", "B1"},
         {}},
        {"FourRecordsTwoThreeOneFour",
         family(true, {married("A", 2), married("B", 3), married("C", 1), married("D", 4)}),
         {-300, -500, -610, -720, -830},
         {400, 700, 810, 920, 1030},
         {{X - 300, R, -200, 3}, {X - 610, R, -220, 3}, {X + 700, R, 330, 3}},
         {"A1", "A2", "B1", "B2", "B3"},
         {"C1", "D1", "D2", "D3", "D4"}},
        {"SecondLeftRecordTwoChildren",
         family(true, {unmarriedRecord("A"), married("B", 2), unmarriedRecord("C")}),
         {-500, -700},
         {},
         {{X - 500, R, -200, 3}},
         {"B1", "B2"},
         {}},
        {"SecondRightRecordOneChildUnderItsDropLine",
         family(true, {unmarriedRecord("A"), unmarriedRecord("B"), unmarriedRecord("C"), married("D", 1)}),
         {},
         {600},
         {},
         {},
         {"D1"}},
        {"FirstLeftRecordWithoutChildren",
         family(false, {unmarriedRecord("A"), married("B", 3), unmarriedRecord("C")}),
         {-410, -520, -630},
         {},
         {{X - 410, R, -220, 3}},
         {"B1", "B2", "B3"},
         {}},
        // Children named without a spouse: the record takes one box, which is the last of the
        // row, and its cousins hang from it.
        {"LastRecordWithChildrenButNoSpouse",
         family(true,
                {unmarriedRecord("A"),
                 unmarriedRecord("B"),
                 unmarriedRecord("C"),
                 {"D", "", "", "", "d1", "d2"}}),
         {},
         {500, 700},
         {{X + 500, R, 200, 3}},
         {},
         {"d1", "d2"}},
        // A first record with children but no spouse has one box where a married one has two, so
        // the second record's cousins would stand 200 points nearer, over its cousins: they keep
        // 110 points outward of them instead and follow at their own steps.
        {"SecondRecordsCousinsKeepClearOfAFirstRecordWithoutSpouse",
         family(true,
                {{"Uncle0", "", "", "", "Cousin01"},
                 marriedRecord("Uncle1", "Aunt1", {"Cousin10", "Cousin11", "Cousin12"}),
                 unmarriedRecord("Uncle2"),
                 marriedRecord("Uncle3", "Aunt3", {"Cousin30", "Cousin31"})}),
         {-400, -510, -620, -730},
         {500, 700},
         {{X - 510, R, -220, 3}, {X + 500, R, 200, 3}},
         {"Cousin01", "Cousin10", "Cousin11", "Cousin12"},
         {"Cousin30", "Cousin31"}},
        // Moved outward past their drop line (at X + 600), they keep hanging from it: the row line
        // starts there.
        {"MovedCousinsRowLineReachesBackToTheDropLine",
         family(true,
                {unmarriedRecord("A"),
                 unmarriedRecord("B"),
                 {"C", "", "", "", "c1", "c2"},
                 marriedRecord("D", "Ds", {"d1", "d2"})}),
         {},
         {300, 500, 610, 810},
         {{X + 300, R, 200, 3}, {X + 600, R, 210, 3}},
         {},
         {"c1", "c2", "d1", "d2"}},
        // A single cousin moved from under its drop line (at X - 600) is joined to it by a row line.
        {"MovedSingleCousinIsJoinedToItsDropLine",
         family(true, {{"A", "", "", "", "a1", "a2"}, married("B", 1), unmarriedRecord("C")}),
         {-300, -500, -610},
         {},
         {{X - 300, R, -200, 3}, {X - 600, R, -10, 3}},
         {"a1", "a2", "B1"},
         {}},
    };
}

class Cousins : public ::testing::TestWithParam<CousinCase> {};

TEST_P(Cousins, PlacesRowLinesTagsAndNames)
{
    const CousinCase& c = GetParam();
    StagedBuild b(c.family.input());
    b.runTo(12);
    b.mark();
    b.runTo(14);

    const auto check = [&](const TagList& list, const std::vector<double>& xs, std::int64_t boxBase,
                           std::int64_t buttonBase, const std::vector<std::string>& groupNames) {
        ASSERT_EQ(list.size(), xs.size());
        for (std::size_t i = 0; i < xs.size(); ++i) {
            SCOPED_TRACE(i);
            const ElementId box = list.element(i);
            const Element& e = b.canvas().element(box);
            EXPECT_EQ(list[i], boxBase + static_cast<std::int64_t>(i));
            EXPECT_EQ(e.tag, list[i]);
            EXPECT_EQ(e.background, Fill::None);
            EXPECT_EQ(b.canvas().center(box), (Point{X + xs[i], Y}));
            const ElementId button = b.canvas().viewWithTag(buttonBase + static_cast<std::int64_t>(i));
            ASSERT_NE(button, kNoElement);
            EXPECT_EQ(b.canvas().element(button).frame, e.frame);
            EXPECT_EQ(b.canvas().element(button).background, Fill::Black);
            EXPECT_EQ(b.canvas().element(button).borderWidth, 2.0);
        }
        // Plates in placement order, each under its cousin, with the group's names in order.
        std::vector<std::string> shown;
        for (ElementId id : b.newElements(ElementKind::NamePlate)) {
            const Element& p = b.canvas().element(id);
            for (std::size_t i = 0; i < list.size(); ++i)
                if (p.frame.center() == Point{X + xs[i], Y + 60}) shown.push_back(p.text);
        }
        EXPECT_EQ(shown, groupNames);
    };
    check(b.state.davevuveZezoLevel3left, c.leftX, 501, 2000, c.leftNames);
    check(b.state.davevuveZezoLevel3right, c.rightX, 601, 3000, c.rightNames);
    EXPECT_EQ(b.state.Fatherleftchild, c.leftNames);
    EXPECT_EQ(b.state.FatherRightChild, c.rightNames);

    // Every other line of the step is a cousin's up-line, rising 100 points from its centre.
    std::vector<Rect> rowLines;
    std::size_t upLines = 0;
    for (const Rect& r : b.newLines()) {
        if (r.height == 3)
            rowLines.push_back(r);
        else if (r.width == 3 && r.height == -100 && r.y == Y)
            ++upLines;
        else
            ADD_FAILURE() << "unexpected line";
    }
    EXPECT_EQ(rowLines, c.rowLines);
    EXPECT_EQ(upLines, c.leftX.size() + c.rightX.size());
}

INSTANTIATE_TEST_SUITE_P(Cases, Cousins, ::testing::ValuesIn(cousinCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// Each cousin reaches the content view as: its row line (when one is drawn for it), the name
// plate, the up-line, the box, the photo button; so the button lies on top and takes the taps.
TEST(Cousins, EachCousinsElementsArriveInDecorationOrder)
{
    StagedBuild b(family(true, {married("A", 2)}).input());
    b.runTo(12);
    b.mark();
    b.runTo(13);

    const auto order = b.canvas().drawingOrder();
    const std::vector<ElementId> tail(order.end() - 9, order.end());
    const ElementId first = b.state.davevuveZezoLevel3left.element(0);
    const ElementId second = b.state.davevuveZezoLevel3left.element(1);
    const auto kind = [&](ElementId id) { return b.canvas().element(id).kind; };
    using K = ElementKind;
    const std::vector<K> expected = {K::NamePlate,  K::Line,      K::Box,  K::PhotoButton,  // first cousin
                                     K::Line,       K::NamePlate, K::Line, K::Box,
                                     K::PhotoButton};  // second, row line first
    std::vector<K> actual;
    for (ElementId id : tail) actual.push_back(kind(id));
    EXPECT_EQ(actual, expected);
    EXPECT_EQ(tail[2], first);
    EXPECT_EQ(tail[7], second);
    EXPECT_EQ(b.canvas().element(tail[3]).tag, 2000);
    EXPECT_EQ(b.canvas().element(tail[8]).tag, 2001);
    EXPECT_EQ(b.canvas().element(tail[4]).frame, (Rect{X - 300, Y - 100, -200, 3}));
}

// The later-cousin operations alone: they only centre the box they are given.
TEST(Cousins, LaterCousinOperationLeavesTheBoxWhenTheRecordHasNoChildren)
{
    StagedBuild b(family(true, {married("A", 1), married("B", 0), unmarriedRecord("C")}).input());
    b.runTo(14);
    const ElementId loose = b.builder.canvas().createBox(999, Fill::None);
    const Point before = b.canvas().center(loose);
    b.builder.setSibling2ChildWithKinvorraView(loose, 1);
    EXPECT_EQ(b.canvas().center(loose), before);
    EXPECT_EQ(b.state.davevuveZezoLevel3left.size(), 1u);
}

}  // namespace
}  // namespace chart::testing
