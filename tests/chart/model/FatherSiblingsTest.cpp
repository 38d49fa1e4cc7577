// The father's-siblings row: boxes beside the parents, each record's lines, the row line above
// the parents' row, and a family whose parents' row is empty.

#include <gtest/gtest.h>

#include "StagedBuild.h"

namespace chart::testing {
namespace {

std::vector<std::string> childrenOnly(const std::string& name, std::vector<std::string> children)
{
    // Spouse and first child left empty: the form lets this through, and it counts as unmarried.
    std::vector<std::string> r = {name, "", "", ""};
    // Moving out is harmless because children is a by-value copy, so the caller's vector is
    // untouched.
    for (auto& c : children) r.push_back(std::move(c));
    return r;
}

// Expected results after running from a mark set after step 8 through step 11, so only what those
// steps add is compared.
struct RowCase {
    const char* name;
    Family family;
    // Parent tags come first (father 2, mother 3, a lone mother still 3), then sibling boxes: in
    // the shown cases left ones from 102 and right ones from 203, e.g. 102..105 and 203..206 for
    // four married records.
    std::vector<std::int64_t> row;  // davevuveZezoLevel2 after the boxes
    std::vector<double> siblingBoxX;  // x - X of each father's-sibling box, in row order
    // Rects are x, y, width, height, and a negative height rises from y: {X - 300, P, 3, -80}
    // climbs 80 points from the parents' row to L.
    std::vector<Rect> lines;  // lines of the three steps, in drawing order
    std::int64_t married;  // TMarried
    std::int64_t unmarried;  // TUnmaried
    // With no row line drawn, start and end stay {0, 0}, as in "NoRecords".
    Point start;  // connectionStartCor
    Point end;  // connectionEndCor
};

void PrintTo(const RowCase& c, std::ostream* os)
{
    *os << c.name;
}

// The flags only decide which parent boxes exist; every record goes to fatherSiblings.
Family parents(bool father, bool mother, std::vector<std::vector<std::string>> records)
{
    Family f;
    if (father) f.father = "Dad";
    if (mother) f.mother = "Mum";
    f.fatherSiblings = std::move(records);
    return f;
}

const double P = Y - 200;  // the parents' row
// 80 above P, so each record's up-line of height -80 from P and the 80-high line at X - 100 from L
// meet the row line.
const double L = Y - 280;  // the line above it

// A married record's marriage line runs 200 from its outer box inward (A at -300 and -500 gives {X
// - 500, P, 200, 3}), and a drop line of 100 hangs from its middle only when it has children. The
// row line spans from its start to its end up-line; e.g. "ThreeRecordsRowLineStartsAtRecordOne"
// starts it at B's box (X - 500), not A's (X - 300), giving width 800 to X + 300.
std::vector<RowCase> rowCases()
{
    return {
        {"NoRecords", parents(true, true, {}), {2, 3}, {}, {}, 0, 0, {0, 0}, {0, 0}},
        {"OneUnmarriedBothParents",
         parents(true, true, {unmarriedRecord("A")}),
         {2, 3, 102},
         {-300},
         {{X - 300, P, 3, -80}, {X - 100, L, 3, 80}, {X - 300, L, 200, 3}},
         0,
         1,
         {X - 300, L},
         {X - 100, L}},
        {"FourMarriedWithChildrenBothParents",
         parents(true, true,
                 {marriedRecord("A", "a", {"a1"}), marriedRecord("B", "b", {"b1"}),
                  marriedRecord("C", "c", {"c1"}), marriedRecord("D", "d", {"d1"})}),
         {2, 3, 102, 103, 104, 105, 203, 204, 205, 206},
         {-300, -500, -700, -900, 300, 500, 700, 900},
         {{X - 500, P, 200, 3},
          {X - 400, P, 3, 100},
          {X - 300, P, 3, -80},
          {X - 900, P, 200, 3},
          {X - 800, P, 3, 100},
          {X - 700, P, 3, -80},
          {X + 300, P, 200, 3},
          {X + 400, P, 3, 100},
          {X + 300, P, 3, -80},
          {X + 700, P, 200, 3},
          {X + 800, P, 3, 100},
          {X + 700, P, 3, -80},
          {X - 100, L, 3, 80},
          {X - 700, L, 1400, 3}},
         4,
         0,
         {X - 700, L},
         {X + 700, L}},
        {"OneMarriedWithChildFatherAlone",
         parents(true, false, {marriedRecord("A", "a", {"a1"})}),
         {2, 102, 103},
         {-300, -500},
         {{X - 500, P, 200, 3},
          {X - 400, P, 3, 100},
          {X - 300, P, 3, -80},
          {X - 100, L, 3, 80},
          {X - 300, L, 200, 3}},
         1,
         0,
         {X - 300, L},
         {X - 100, L}},
        {"MarriedWithoutChildrenHasNoDropLine",
         parents(true, false, {marriedRecord("A", "a", {})}),
         {2, 102, 103},
         {-300, -500},
         {{X - 500, P, 200, 3}, {X - 300, P, 3, -80}, {X - 100, L, 3, 80}, {X - 300, L, 200, 3}},
         1,
         0,
         {X - 300, L},
         {X - 100, L}},
        {"ChildrenWithoutSpouseGetOneBoxAndNoMarriageLine",
         parents(true, true, {childrenOnly("A", {"a1", "a2"})}),
         {2, 3, 102},
         {-300},
         {{X - 300, P, 3, -80}, {X - 100, L, 3, 80}, {X - 300, L, 200, 3}},
         0,
         1,
         {X - 300, L},
         {X - 100, L}},
        {"TwoRecordsBothParents",
         parents(true, true, {marriedRecord("A", "a", {}), marriedRecord("B", "b", {})}),
         {2, 3, 102, 103, 203, 204},
         {-300, -500, 300, 500},
         {{X - 500, P, 200, 3},
          {X - 300, P, 3, -80},
          {X + 300, P, 200, 3},
          {X + 300, P, 3, -80},
          {X - 100, L, 3, 80},
          {X - 300, L, 600, 3}},
         2,
         0,
         {X - 300, L},
         {X + 300, L}},
        {"TwoRecordsFatherAlone",
         parents(true, false, {unmarriedRecord("A"), unmarriedRecord("B")}),
         {2, 102, 202},
         {-300, 100},
         {{X - 300, P, 3, -80}, {X + 100, P, 3, -80}, {X - 100, L, 3, 80}, {X - 300, L, 400, 3}},
         0,
         2,
         {X - 300, L},
         {X + 100, L}},
        {"MotherAloneTakesTheFirstParentsPlace",
         parents(false, true, {unmarriedRecord("A"), unmarriedRecord("B")}),
         {3, 103, 203},
         {-300, 100},
         {{X - 300, P, 3, -80}, {X + 100, P, 3, -80}, {X - 100, L, 3, 80}, {X - 300, L, 400, 3}},
         0,
         2,
         {X - 300, L},
         {X + 100, L}},
        {"ThreeRecordsRowLineStartsAtRecordOne",
         parents(true, true, {unmarriedRecord("A"), marriedRecord("B", "b", {}), unmarriedRecord("C")}),
         {2, 3, 102, 103, 104, 203},
         {-300, -500, -700, 300},
         {{X - 300, P, 3, -80},
          {X - 700, P, 200, 3},
          {X - 500, P, 3, -80},
          {X + 300, P, 3, -80},
          {X - 100, L, 3, 80},
          {X - 500, L, 800, 3}},
         1,
         2,
         {X - 500, L},
         {X + 300, L}},
    };
}

class FatherSiblingRow : public ::testing::TestWithParam<RowCase> {};

TEST_P(FatherSiblingRow, BoxesLinesAndRowLine)
{
    const RowCase& c = GetParam();
    StagedBuild b(c.family.input());
    b.runTo(8);
    b.mark();
    b.runTo(11);

    EXPECT_EQ(tagsOf(b.state.davevuveZezoLevel2), c.row);
    // Entries before level2 are parent boxes; sibling boxes are read from that index on, and the
    // size check rules out any extra box.
    const auto level2 = static_cast<std::size_t>(b.state.level2);
    ASSERT_EQ(b.state.davevuveZezoLevel2.size(), level2 + c.siblingBoxX.size());
    for (std::size_t i = 0; i < c.siblingBoxX.size(); ++i) {
        const ElementId box = b.state.davevuveZezoLevel2.element(level2 + i);
        EXPECT_EQ(b.canvas().center(box), (Point{X + c.siblingBoxX[i], P})) << "box " << i;
        EXPECT_EQ(b.canvas().element(box).background, Fill::Black);
        EXPECT_TRUE(b.canvas().element(box).attached);
    }
    // Exact comparison makes drawing order part of the expectation: each record's lines first,
    // then the parent's line and the row line last.
    EXPECT_EQ(b.newLines(), c.lines);
    EXPECT_EQ(b.state.TMarried, c.married);
    EXPECT_EQ(b.state.TUnmaried, c.unmarried);
    EXPECT_EQ(b.state.connectionStartCor, c.start);
    EXPECT_EQ(b.state.connectionEndCor, c.end);
}

INSTANTIATE_TEST_SUITE_P(Cases, FatherSiblingRow, ::testing::ValuesIn(rowCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// After step 11 the last four drawn elements must be the parent's line, the row line, then the
// sibling box and the father's box raised above them; the mother only has to lie somewhere before
// those four.
TEST(FatherSiblingRow, RowLineEndsAreBroughtAboveItButTheMotherIsNot)
{
    StagedBuild b(parents(true, true, {unmarriedRecord("A")}).input());
    b.runTo(11);
    const std::vector<ElementId> order = b.canvas().drawingOrder();
    ASSERT_GE(order.size(), 4u);
    const ElementId father = b.state.davevuveZezoLevel2.element(0);
    const ElementId mother = b.state.davevuveZezoLevel2.element(1);
    const ElementId sibling = b.state.davevuveZezoLevel2.element(2);
    const std::vector<ElementId> tail(order.end() - 4, order.end());
    EXPECT_EQ(b.canvas().element(tail[0]).frame, (Rect{X - 100, L, 3, 80}));
    EXPECT_EQ(b.canvas().element(tail[1]).frame, (Rect{X - 300, L, 200, 3}));
    EXPECT_EQ(tail[2], sibling);
    EXPECT_EQ(tail[3], father);
    EXPECT_LT(std::find(order.begin(), order.end(), mother), order.end() - 4);
}

// Married records on both sides: each record's boxes come back above the lines drawn through
// them, and the row line's two ends finish on top of everything the three steps added.
TEST(FatherSiblingRow, MarriedRecordsStackBoxesAboveTheirLines)
{
    StagedBuild b(
        parents(true, true, {marriedRecord("A", "a", {"a1"}), marriedRecord("B", "b", {"b1"})}).input());
    b.runTo(8);
    b.mark();
    b.runTo(11);

    // Boxes and lines added since the mark are pooled, then walked in drawing order, so added
    // records their relative stacking only.
    std::vector<ElementId> fresh = b.newElements(ElementKind::Box);
    for (ElementId id : b.newElements(ElementKind::Line)) fresh.push_back(id);
    std::vector<std::string> added;
    for (ElementId id : b.canvas().drawingOrder()) {
        if (std::find(fresh.begin(), fresh.end(), id) == fresh.end()) continue;
        const Element& e = b.canvas().element(id);
        if (e.kind == ElementKind::Box) {
            added.push_back("box" + std::to_string(e.tag));
        } else {
            const Rect& r = e.frame;
            // Each line is written as offsets from (X, Y) plus size, truncated to int; the row
            // line {X - 300, L, 600, 3} prints as "line -300,-280,600,3".
            added.push_back("line " + std::to_string(static_cast<int>(r.x - X)) + "," +
                            std::to_string(static_cast<int>(r.y - Y)) + "," +
                            std::to_string(static_cast<int>(r.width)) + "," +
                            std::to_string(static_cast<int>(r.height)));
        }
    }
    // Each side shows marriage line, drop line, up-line, then the record's outer box (103 left,
    // 204 right) over them; the inner boxes 102 and 203 arrive after the row line, so they end on
    // top.
    EXPECT_EQ(added,
              (std::vector<std::string>{"line -500,-200,200,3", "line -400,-200,3,100",
                                        "line -300,-200,3,-80", "box103", "line 300,-200,200,3",
                                        "line 400,-200,3,100", "line 300,-200,3,-80", "box204",
                                        "line -100,-280,3,80", "line -300,-280,600,3", "box102", "box203"}));
}

// The parents' names were cleared after the father's siblings were entered: the records are
// counted, but nothing hangs from an empty parents' row, and the chart is still built.
TEST(FatherSiblingRow, RecordsWithoutAParentBoxDrawNothingButAreCounted)
{
    // No father or mother is set, so the parents' row is empty while three records are still
    // given.
    Family f;
    f.married = true;
    f.spouse = "Wife";
    f.children = {"Kid"};
    f.fatherSiblings = {marriedRecord("A", "a", {"a1", "a2"}), unmarriedRecord("B"),
                        marriedRecord("C", "c", {"c1"})};
    StagedBuild b(f.input());
    b.runTo(8);
    b.mark();
    b.runTo(14);

    EXPECT_TRUE(b.state.davevuveZezoLevel2.empty());
    EXPECT_TRUE(b.newLines().empty());
    EXPECT_TRUE(b.newElements(ElementKind::Box).empty());
    EXPECT_TRUE(b.newElements(ElementKind::PhotoButton).empty());
    EXPECT_TRUE(b.newElements(ElementKind::NamePlate).empty());
    EXPECT_TRUE(b.state.davevuveZezoLevel3left.empty());
    EXPECT_TRUE(b.state.davevuveZezoLevel3right.empty());
    // A and C are married and B is not; fatherleft 3 and fatherright 2 match A's two boxes plus
    // B's one on the left and C's two on the right.
    EXPECT_EQ(b.state.TMarried, 2);
    EXPECT_EQ(b.state.TUnmaried, 1);
    EXPECT_EQ(b.state.connectionStartCor, (Point{0, 0}));
    EXPECT_EQ(b.state.connectionEndCor, (Point{0, 0}));
    EXPECT_EQ(b.state.fatherleft, 3);
    EXPECT_EQ(b.state.fatherright, 2);
    // These equal A's two children and C's one child, though no cousin box is made from them.
    EXPECT_EQ(b.state.fatherSibLeftChild, 2);
    EXPECT_EQ(b.state.fatherSibRightChild, 1);

    // Running on to step 20 must still find left and top extremes and give the scroll view a
    // positive size.
    b.runTo(20);
    EXPECT_NE(b.builder.extremes().left, kNoElement);
    EXPECT_NE(b.builder.extremes().top, kNoElement);
    EXPECT_GT(b.scene.scrollviewwidth, 0);
    EXPECT_GT(b.scene.scrollviewHeight, 0);
}

}  // namespace
}  // namespace chart::testing
