// The chart's spine (user's row, parents, grandparents) and its lower half (rows moved for the
// cousins, the user's row lines, spouse and children).

#include <gtest/gtest.h>

#include "ChartFixtures.h"

namespace chart {
namespace {

using namespace chart::testing;

// Takes the family by value and sets only the father and mother, so any fields given in the braced
// argument are kept alongside the two parent names.
Family withParents(Family f)
{
    f.father = "F";
    f.mother = "M";
    return f;
}

// One row of a parameter table: the expected centres of chosen boxes and the exact list of line
// rectangles for one family.
struct PlacementCase {
    // Also becomes the test's name through the instantiations' name generator, so it must be
    // unique within a suite and contain only characters that test names allow.
    const char* name;
    Family family;
    // Each entry gives a row, a position in that row and the expected centre; only the listed
    // positions are checked, so FiveBoxes can name positions 0, 2 and 4 and skip the rest.
    std::vector<Placed> boxes;
    std::vector<Rect> lines;  // in the order they are drawn
};

// Test parameters are printed through this overload in failure messages; printing only the name
// keeps the Family and both vectors out of the report.
void PrintTo(const PlacementCase& c, std::ostream* os)
{
    *os << c.name;
}

// Boxes are compared one by one. The lines from index firstLine onward must equal c.lines exactly,
// including their count and order, so an extra or missing line fails the case.
void expectPlacement(const ChartModel& m, const PlacementCase& c, std::size_t firstLine)
{
    for (const Placed& p : c.boxes) {
        // Guards the call to at() below; an ASSERT in this void helper returns from the helper
        // alone, so the remaining boxes and the line comparison are skipped for this case.
        ASSERT_LT(p.position, row(m.state, p.row).size()) << "row " << p.row;
        EXPECT_EQ(at(m, p.row, p.position), p.center) << "row " << p.row << " position " << p.position;
    }
    const std::vector<Rect> all = lines(m);
    // The offset is clamped so that a model with fewer lines than firstLine gives an empty tail
    // instead of an iterator past the end; with firstLine 5 and three lines, drawn is empty.
    const std::vector<Rect> drawn(all.begin() + static_cast<std::ptrdiff_t>(std::min(firstLine, all.size())),
                                  all.end());
    EXPECT_EQ(drawn, c.lines);
}

// ---- steps 5 to 7

class Spine : public ::testing::TestWithParam<PlacementCase> {};

// Runs steps 2 to 7 in the listed order. Step 4 is included because the father's siblings change
// the trunk's length; FatherSiblingsLengthenTheTrunk expects a trunk 300 long instead of 100.
TEST_P(Spine, PlacesTheUsersRowParentsAndGrandparents)
{
    const PlacementCase& c = GetParam();
    const ChartModel m =
        runSteps(c.family,
                 {&ChartBuilder::step2ClassifySlots, &ChartBuilder::step3MakeRowBoxes,
                  &ChartBuilder::step4SummariseFatherSiblings, &ChartBuilder::step5PlaceUserRow,
                  &ChartBuilder::step6PlaceParents, &ChartBuilder::step7PlaceGrandparents});
    // Passing 0 checks every line the steps drew, since no earlier steps ran before them.
    expectPlacement(m, c, 0);
}

// The user's centre X sits at index count / 2 of row 3: index 1 of two boxes, 2 of four, and 2 of
// five. The other boxes sit 200 apart on either side, for example X - 400 to X + 200 for four
// boxes.
INSTANTIATE_TEST_SUITE_P(
    Steps5To7, Spine,
    ::testing::Values(
        PlacementCase{"UserAlone", Family{}, {{3, 0, {X, Y}}}, {}},
        // The middle position is the user's place whatever tag stands there.
        PlacementCase{
            "UserAndOneBrother", Family{.siblings = {"B"}}, {{3, 1, {X, Y}}, {3, 0, {X - 200, Y}}}, {}},
        PlacementCase{"FourBoxes",
                      Family{.siblings = {"a", "b", "c"}},
                      {{3, 0, {X - 400, Y}}, {3, 1, {X - 200, Y}}, {3, 2, {X, Y}}, {3, 3, {X + 200, Y}}},
                      {}},
        PlacementCase{"FiveBoxes",
                      Family{.siblings = {"a", "b", "c", "d"}},
                      {{3, 0, {X - 400, Y}}, {3, 2, {X, Y}}, {3, 4, {X + 400, Y}}},
                      {}},
        PlacementCase{"BothParents",
                      withParents({}),
                      {{2, 0, {X - 100, Y - 200}}, {2, 1, {X + 100, Y - 200}}},
                      {{X - 100, Y - 200, 200, 3}, {X, Y - 200, 3, 100}}},
        PlacementCase{"MotherOnly",
                      Family{.mother = "M"},
                      {{2, 0, {X - 100, Y - 200}}},
                      {{X - 100, Y - 200, 100, 3}, {X, Y - 200, 3, 100}}},
        // The long trunk reaches the user's row after it has moved down for the cousins.
        PlacementCase{"FatherSiblingsLengthenTheTrunk",
                      withParents({.fatherSiblings = {{"A", ""}}}),
                      {{3, 0, {X, Y}}},
                      {{X - 100, Y - 200, 200, 3}, {X, Y - 200, 3, 300}}},
        PlacementCase{"BothGrandparents",
                      withParents({.grandfather = "G", .grandmother = "H"}),
                      {{1, 0, {X - 200, Y - 400}}, {1, 1, {X, Y - 400}}},
                      {{X - 100, Y - 200, 200, 3},
                       {X, Y - 200, 3, 100},
                       {X - 200, Y - 400, 200, 3},
                       {X - 100, Y - 400, 3, 200}}},
        PlacementCase{"GrandmotherOnly",
                      Family{.father = "F", .grandmother = "H"},
                      {{1, 0, {X - 200, Y - 400}}},
                      {{X - 100, Y - 200, 100, 3},
                       {X, Y - 200, 3, 100},
                       {X - 200, Y - 400, 100, 3},
                       {X - 100, Y - 400, 3, 200}}}),
    [](const auto& info) { return std::string(info.param.name); });

// Three child entries, one of them with an empty name, should leave the state counting two child
// boxes after step 5.
TEST(Spine, ChildCountBecomesTheNumberOfChildBoxes)
{
    const Family f{.married = true, .spouse = "W", .children = {"c1", "", "c3"}};
    // Confirms that the input still counts the empty entry, so the drop to 2 can only come from
    // steps 2, 3 and 5.
    ASSERT_EQ(f.input().child, 3);
    const ChartModel m = runSteps(f,
                                  {&ChartBuilder::step2ClassifySlots, &ChartBuilder::step3MakeRowBoxes,
                                   &ChartBuilder::step5PlaceUserRow});
    EXPECT_EQ(m.state.child, 2);
}

// Step 4 is left out on purpose, because this family has no father's siblings. The check covers
// only the order in which elements are drawn, not their places.
TEST(Spine, BoxesEndAboveTheLinesThatJoinThem)
{
    const ChartModel m = runSteps(withParents({.grandfather = "G", .grandmother = "H"}),
                                  {&ChartBuilder::step2ClassifySlots, &ChartBuilder::step3MakeRowBoxes,
                                   &ChartBuilder::step5PlaceUserRow, &ChartBuilder::step6PlaceParents,
                                   &ChartBuilder::step7PlaceGrandparents});
    const Canvas& c = m.scene.scrollSubview;
    std::vector<std::string> order;
    for (ElementId id : c.drawingOrder()) {
        const Element& e = c.element(id);
        // Every line appears as "line" and every other element as its tag. The expected list
        // therefore shows each pair of joining lines placed before the boxes they connect, which
        // leaves the boxes drawn over the line ends.
        order.push_back(e.kind == ElementKind::Line ? "line" : std::to_string(e.tag));
    }
    // Parents: line, F U M, trunk, F U M; grandparents: two lines, then A, B, F.
    EXPECT_EQ(order, (std::vector<std::string>{"line", "line", "1", "3", "line", "line", "4", "5", "2"}));
}

// ---- steps 15 to 17

class LowerHalf : public ::testing::TestWithParam<PlacementCase> {};

// Builds the same family twice, once through step 8 and once through step 17. Only the lines added
// by steps 15 to 17 are compared, which relies on both runs producing the same lines up to step 8.
TEST_P(LowerHalf, DrawsTheUsersRowAndTheChildren)
{
    const PlacementCase& c = GetParam();
    const ChartModel before =
        runSteps(c.family,
                 {&ChartBuilder::step2ClassifySlots, &ChartBuilder::step3MakeRowBoxes,
                  &ChartBuilder::step4SummariseFatherSiblings, &ChartBuilder::step5PlaceUserRow,
                  &ChartBuilder::step6PlaceParents, &ChartBuilder::step7PlaceGrandparents,
                  &ChartBuilder::step8SplitFatherSiblingGroups});
    const ChartModel m =
        runSteps(c.family,
                 {&ChartBuilder::step2ClassifySlots, &ChartBuilder::step3MakeRowBoxes,
                  &ChartBuilder::step4SummariseFatherSiblings, &ChartBuilder::step5PlaceUserRow,
                  &ChartBuilder::step6PlaceParents, &ChartBuilder::step7PlaceGrandparents,
                  &ChartBuilder::step8SplitFatherSiblingGroups, &ChartBuilder::step15MakeRoomForCousins,
                  &ChartBuilder::step16PlaceSpouseAndChildren, &ChartBuilder::step17SpreadChildren});
    // The line count after step 8 becomes the offset, so lines from the spine and the father's
    // sibling groups are not part of c.lines.
    expectPlacement(m, c, lines(before).size());
}

// In MarriedOneBrotherThreeChildren the couple stands at X and X + 200. The drop line starts at
// their midpoint X + 100 and runs 200 down to the children's row at Y + 200. The bar at Y + 100
// spans the three children, from X - 100 to X + 300, a width of 400. In
// FatherSiblingsMoveTheLowerRowsDown every one of these rows is 200 lower.
INSTANTIATE_TEST_SUITE_P(
    Steps15To17, LowerHalf,
    ::testing::Values(
        PlacementCase{"UserAloneNoParents", Family{}, {{3, 0, {X, Y}}}, {}},
        PlacementCase{"UserAloneWithParents", withParents({}), {}, {{X, Y - 100, 3, 100}}},
        PlacementCase{"UnmarriedTwoBrothers",
                      Family{.siblings = {"a", "b"}},
                      {{3, 0, {X - 200, Y}}, {3, 2, {X + 200, Y}}},
                      {{X - 200, Y - 100, 3, 100},
                       {X, Y - 100, 3, 100},
                       {X + 200, Y - 100, 3, 100},
                       {X - 200, Y - 100, 400, 3}}},
        PlacementCase{"MarriedAloneNoParents",
                      Family{.married = true, .spouse = "W", .children = {""}},
                      {{3, 0, {X - 200, Y}}, {3, 1, {X, Y}}},
                      {{X - 200, Y, 200, 3}}},
        PlacementCase{"MarriedAloneWithParents",
                      withParents({.married = true, .spouse = "W", .children = {""}}),
                      {},
                      {{X, Y - 100, 3, 100}, {X - 200, Y, 200, 3}}},
        PlacementCase{
            "MarriedOneBrother",
            Family{.siblings = {"a"}, .married = true, .spouse = "W", .children = {""}},
            {{3, 0, {X - 200, Y}}, {3, 1, {X, Y}}, {3, 2, {X + 200, Y}}},
            {{X, Y, 200, 3}, {X - 200, Y - 100, 3, 100}, {X, Y - 100, 3, 100}, {X - 200, Y - 100, 200, 3}}},
        PlacementCase{"MarriedTwoBrothers",
                      Family{.siblings = {"a", "b"}, .married = true, .spouse = "W", .children = {""}},
                      {{3, 0, {X - 400, Y}}, {3, 3, {X + 200, Y}}},
                      {{X, Y, 200, 3},
                       {X - 400, Y - 100, 3, 100},
                       {X - 200, Y - 100, 3, 100},
                       {X, Y - 100, 3, 100},
                       {X - 400, Y - 100, 400, 3}}},
        // The row line runs over the spouse to the sibling right of the couple.
        PlacementCase{"MarriedThreeSiblings",
                      Family{.siblings = {"a", "b", "c"}, .married = true, .spouse = "W", .children = {""}},
                      {{3, 4, {X + 400, Y}}},
                      {{X, Y, 200, 3},
                       {X - 400, Y - 100, 3, 100},
                       {X - 200, Y - 100, 3, 100},
                       {X, Y - 100, 3, 100},
                       {X + 400, Y - 100, 3, 100},
                       {X - 400, Y - 100, 800, 3}}},
        // The row's end is chosen by the counted rows, not by the boxes: with an empty third row
        // the count stays above four, so the line runs on to the spouse although nobody stands
        // right of the couple.
        PlacementCase{"MarriedTwoSiblingsOfThreeRows",
                      Family{.siblings = {"a", "b", ""}, .married = true, .spouse = "W", .children = {""}},
                      {{3, 0, {X - 400, Y}}, {3, 3, {X + 200, Y}}},
                      {{X, Y, 200, 3},
                       {X - 400, Y - 100, 3, 100},
                       {X - 200, Y - 100, 3, 100},
                       {X, Y - 100, 3, 100},
                       {X - 400, Y - 100, 600, 3}}},
        PlacementCase{
            "MarriedOneBrotherThreeChildren",
            Family{.siblings = {"a"}, .married = true, .spouse = "W", .children = {"c1", "c2", "c3"}},
            {{4, 0, {X - 100, Y + 200}}, {4, 1, {X + 100, Y + 200}}, {4, 2, {X + 300, Y + 200}}},
            {{X, Y, 200, 3},
             {X - 200, Y - 100, 3, 100},
             {X, Y - 100, 3, 100},
             {X - 200, Y - 100, 200, 3},
             {X + 100, Y, 3, 200},
             {X - 100, Y + 100, 3, 100},
             {X + 100, Y + 100, 3, 100},
             {X + 300, Y + 100, 3, 100},
             {X - 100, Y + 100, 400, 3}}},
        PlacementCase{"MarriedNoSiblingsTwoChildren",
                      Family{.married = true, .spouse = "W", .children = {"c1", "c2"}},
                      {{4, 0, {X - 300, Y + 200}}, {4, 1, {X - 100, Y + 200}}},
                      {{X - 200, Y, 200, 3},
                       {X - 100, Y, 3, 200},
                       {X - 300, Y + 100, 3, 100},
                       {X - 100, Y + 100, 3, 100},
                       {X - 300, Y + 100, 200, 3}}},
        PlacementCase{"OneChild",
                      Family{.married = true, .spouse = "W", .children = {"c1"}},
                      {{4, 0, {X - 100, Y + 200}}},
                      {{X - 200, Y, 200, 3}, {X - 100, Y, 3, 200}}},
        PlacementCase{"FatherSiblingsMoveTheLowerRowsDown",
                      withParents({.siblings = {"a"},
                                   .married = true,
                                   .spouse = "W",
                                   .children = {"c1", "c2"},
                                   .fatherSiblings = {{"A", ""}}}),
                      {{3, 1, {X, Y + 200}},
                       {3, 0, {X - 200, Y + 200}},
                       {4, 0, {X - 100, Y + 400}},
                       {4, 1, {X + 100, Y + 400}}},
                      {{X, Y + 200, 200, 3},
                       {X - 200, Y + 100, 3, 100},
                       {X, Y + 100, 3, 100},
                       {X - 200, Y + 100, 200, 3},
                       {X + 100, Y + 200, 3, 200},
                       {X - 100, Y + 300, 3, 100},
                       {X + 100, Y + 300, 3, 100},
                       {X - 100, Y + 300, 200, 3}}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace chart
