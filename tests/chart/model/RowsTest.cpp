// Classification of the family slot list, the row boxes, and the father's-sibling groups.

#include <gtest/gtest.h>

#include "ChartFixtures.h"

namespace chart {
namespace {

using testing::Family;
using testing::marriedRecord;
using testing::unmarriedRecord;

// Joins the Level of each kinvorraLevel entry in order, so a case can spell the whole
// classification as one string; the expected strings have one character per entry.
std::string levels(const ChartState& s)
{
    std::string out;
    for (const auto& r : s.kinvorraLevel) out += r.Level;
    return out;
}

// One table row: slots and S are the inputs, the remaining fields are what steps 2 and 3 should
// leave behind. sibling is both an input (S) and an expected output, because the steps overwrite
// it.
struct RowsCase {
    const char* name;
    std::vector<std::string> slots;
    std::int64_t S;
    std::string levels;
    std::vector<std::int64_t> row2, row3, row4;
    std::int64_t wife, level1, level2, sibling;
    std::vector<std::string> siblingNames;
};

// gtest prints a parameter with this in failure messages, so only the case name is shown.
void PrintTo(const RowsCase& c, std::ostream* os)
{
    *os << c.name;
}

class Rows : public ::testing::TestWithParam<RowsCase> {};

// Starts from a fresh state holding only the slot list and the sibling count, then runs steps 2
// and 3 in the order the full build uses.
TEST_P(Rows, ClassifiesSlotsAndMakesOneBoxPerNamedPerson)
{
    const RowsCase& c = GetParam();
    ChartState s;
    ChartScene scene;
    s.kinvorraArr = c.slots;
    s.sibling = c.S;
    ChartBuilder b(s, scene);
    b.step2ClassifySlots();
    b.step3MakeRowBoxes();

    // One classification entry fewer than slots: nine slots give eight levels in
    // FreshFormWithOnlyTheUser.
    EXPECT_EQ(s.kinvorraLevel.size(), c.slots.size() - 1);
    EXPECT_EQ(levels(s), c.levels);
    EXPECT_EQ(s.davevuveZezoLevel2.tags(), c.row2);
    EXPECT_EQ(s.davevuveZezoLevel3.tags(), c.row3);
    EXPECT_EQ(s.davevuveZezoLevel4.tags(), c.row4);
    EXPECT_EQ(s.wife, c.wife);
    EXPECT_EQ(s.level1, c.level1);
    EXPECT_EQ(s.level2, c.level2);
    // The resulting count is not simply the number of sibling names: in
    // EmptySiblingAfterTheFirstDoesNotLowerTheCount it is 4 while kinvorraSibling holds 3 names.
    EXPECT_EQ(s.sibling, c.sibling);
    EXPECT_EQ(s.kinvorraSibling, c.siblingNames);
    // One row-3 box per sibling name and one row-4 box per child name, whatever the case.
    EXPECT_EQ(s.kinvorraSibling.size(), s.davevuveZezoLevel3.size());
    EXPECT_EQ(s.kinvorraChild.size(), s.davevuveZezoLevel4.size());
}

// In every case here the row-3 and row-4 tags equal the slot index of the named person, except the
// user, tagged 1: in MarriedTwoChildrenNoSiblings W at index 8 gives tag 8 and c1, c2 at 9, 10
// give 9, 10. Empty slots make no box, as EmptySiblingAfterTheFirstDoesNotLowerTheCount shows with
// row 3 as {1, 6, 8}. The lambda names each instance after its case.
INSTANTIATE_TEST_SUITE_P(Step2And3, Rows,
                         ::testing::Values(RowsCase{"FreshFormWithOnlyTheUser",
                                                    {"U", "", "", "", "", "", "", "", ""},
                                                    1,
                                                    "30000000",
                                                    {},
                                                    {1},
                                                    {},
                                                    0,
                                                    0,
                                                    0,
                                                    1,
                                                    {"U"}},
                                           RowsCase{
                                               "MarriedTwoChildrenNoSiblings",
                                               {"U", "F", "", "M", "GF", "GM", "", "", "W", "c1", "c2", ""},
                                               1,
                                               "32211003440",
                                               {2, 3},
                                               {1, 8},
                                               {9, 10},
                                               1,
                                               2,
                                               2,
                                               2,
                                               {"U", "W"}},
                                           RowsCase{"TwoSiblingRowsFirstEmptyMarried",
                                                    {"U", "", "", "", "", "", "", "B", "", "W", "c1", ""},
                                                    2,
                                                    "30000030340",
                                                    {},
                                                    {1, 7, 9},
                                                    {10},
                                                    1,
                                                    0,
                                                    0,
                                                    3,
                                                    {"U", "B", "W"}},
                                           RowsCase{"ThreeSiblingsUnmarried",
                                                    {"U", "", "", "", "", "", "a", "b", "c", "", ""},
                                                    3,
                                                    "3000033300",
                                                    {},
                                                    {1, 6, 7, 8},
                                                    {},
                                                    0,
                                                    0,
                                                    0,
                                                    4,
                                                    {"U", "a", "b", "c"}},
                                           RowsCase{"MotherOnly",
                                                    {"U", "", "", "M", "", "", "", "", ""},
                                                    1,
                                                    "30200000",
                                                    {3},
                                                    {1},
                                                    {},
                                                    0,
                                                    0,
                                                    1,
                                                    1,
                                                    {"U"}},
                                           RowsCase{"EmptySiblingAfterTheFirstDoesNotLowerTheCount",
                                                    {"U", "", "", "", "", "", "a", "", "c", "", ""},
                                                    3,
                                                    "3000030300",
                                                    {},
                                                    {1, 6, 8},
                                                    {},
                                                    0,
                                                    0,
                                                    0,
                                                    4,
                                                    {"U", "a", "c"}}),
                         [](const auto& info) { return std::string(info.param.name); });

// With a 400 by 1000 root view, every row's first box is centred at x 200, half the width, and at
// y 200, 400, 700 and 1000, that is 0.2, 0.4, 0.7 and 1.0 of the height.
TEST(Rows, ProvisionalCentresFollowTheRootView)
{
    ChartState s;
    ChartScene scene;
    scene.rootViewSize = {400, 1000};
    s.kinvorraArr =
        Family{.father = "F", .grandfather = "G", .married = true, .spouse = "W", .children = {"c"}}.slots();
    s.sibling = 1;
    ChartBuilder b(s, scene);
    b.step2ClassifySlots();
    b.step3MakeRowBoxes();
    // The root view only supplies the size; the boxes themselves are placed on the scroll subview.
    const Canvas& c = scene.scrollSubview;
    EXPECT_EQ(c.center(s.davevuveZezoLevel1.element(0)), (Point{200, 200}));
    EXPECT_EQ(c.center(s.davevuveZezoLevel2.element(0)), (Point{200, 400}));
    EXPECT_EQ(c.center(s.davevuveZezoLevel3.element(0)), (Point{200, 700}));
    EXPECT_EQ(c.center(s.davevuveZezoLevel4.element(0)), (Point{200, 1000}));
    // Steps 2 and 3 leave every element they draw with a black fill.
    for (ElementId id : c.drawingOrder()) EXPECT_EQ(c.element(id).background, Fill::Black);
}

// One table row: records are the father's-sibling records given as input; the remaining fields are
// expected results. married and child hold one expected value per record, in record order.
struct GroupsCase {
    const char* name;
    std::vector<std::vector<std::string>> records;
    std::vector<std::string> levelSiblings, leftChildren, rightChildren;
    std::int64_t fatherleft, fatherright, leftCousins, rightCousins;
    std::vector<std::int64_t> married, child;
};

void PrintTo(const GroupsCase& c, std::ostream* os)
{
    *os << c.name;
}

class Groups : public ::testing::TestWithParam<GroupsCase> {};

// Steps 4, 8 and 12 run alone, without the placing steps in between, so only the summaries and
// group counts are checked, not any boxes.
TEST_P(Groups, SummarisesAndSplitsTheFatherSiblings)
{
    const GroupsCase& c = GetParam();
    ChartState s;
    ChartScene scene;
    s.fatherSibling = c.records;
    ChartBuilder b(s, scene);
    b.step4SummariseFatherSiblings();
    b.step8SplitFatherSiblingGroups();
    b.step12SplitCousinGroups();

    EXPECT_EQ(s.FatherlevelSibling, c.levelSiblings);
    EXPECT_EQ(s.Fatherleftchild, c.leftChildren);
    EXPECT_EQ(s.FatherRightChild, c.rightChildren);
    // fatherSib counts the names in the level row, spouses included: five for
    // ThreeRecordsTwoOnTheLeft.
    EXPECT_EQ(s.fatherSib, static_cast<std::int64_t>(c.levelSiblings.size()));
    EXPECT_EQ(s.fatherleft, c.fatherleft);
    EXPECT_EQ(s.fatherright, c.fatherright);
    EXPECT_EQ(s.fatherSibLeftChild, c.leftCousins);
    EXPECT_EQ(s.fatherSibRightChild, c.rightCousins);
    // Exactly one summary per record, each keeping its record unchanged in SiblingVal.
    ASSERT_EQ(s.finalDictArray.size(), c.records.size());
    for (std::size_t k = 0; k < c.records.size(); ++k) {
        EXPECT_EQ(s.finalDictArray[k].SiblingVal, c.records[k]);
        // The record index is streamed so a failure names the summary that differs.
        EXPECT_EQ(s.finalDictArray[k].Married, c.married[k]) << k;
        EXPECT_EQ(s.finalDictArray[k].Child, c.child[k]) << k;
    }
    // back() on an empty vector is undefined, so the "None" case skips this check.
    if (!c.records.empty()) {
        // After step 4, dictFatherSib holds the summary of the last record.
        EXPECT_EQ(s.dictFatherSib, s.finalDictArray.back());
    }
    // Both running counters end at zero once the steps finish.
    EXPECT_EQ(s.fatherSibMarried, 0);
    EXPECT_EQ(s.fatherSibchild, 0);
}

// In these cases, out of n records the first ceil(n/2) go to the left group: in
// FourRecordsWithGapsBetweenChildren, A and B go left, giving fatherleft 4 (A, As, B, Bs) and
// fatherright 3 (C, D, Ds). Empty names are not counted, so A's children "a1", "", "a3" give Child
// 2 and leftCousins 2, and B's single "" child gives 0. An empty spouse counts as unmarried, as C
// in FiveRecords shows.
INSTANTIATE_TEST_SUITE_P(
    Steps4And8And12, Groups,
    ::testing::Values(GroupsCase{"None", {}, {}, {}, {}, 0, 0, 0, 0, {}, {}},
                      // Marked married but without a spouse: a single box, children kept.
                      GroupsCase{"UnmarriedWithTwoNamedChildren",
                                 {{"A", "", "", "", "a1", "a2"}},
                                 {"A"},
                                 {"a1", "a2"},
                                 {},
                                 1,
                                 0,
                                 2,
                                 0,
                                 {0},
                                 {2}},
                      GroupsCase{"SecondMarriedWithOneChild",
                                 {unmarriedRecord("A"), marriedRecord("B", "Bs", {"b1"})},
                                 {"A", "B", "Bs"},
                                 {},
                                 {"b1"},
                                 1,
                                 2,
                                 0,
                                 1,
                                 {0, 1},
                                 {0, 1}},
                      GroupsCase{"ThreeRecordsTwoOnTheLeft",
                                 {marriedRecord("A", "As", {"a1"}), unmarriedRecord("B"),
                                  marriedRecord("C", "Cs", {"c1", "c2"})},
                                 {"A", "As", "B", "C", "Cs"},
                                 {"a1"},
                                 {"c1", "c2"},
                                 3,
                                 2,
                                 1,
                                 2,
                                 {1, 0, 1},
                                 {1, 0, 2}},
                      GroupsCase{"FourRecordsWithGapsBetweenChildren",
                                 {marriedRecord("A", "As", {"a1", "", "a3"}), marriedRecord("B", "Bs", {""}),
                                  unmarriedRecord("C"), marriedRecord("D", "Ds", {"d1", "d2", "d3", "d4"})},
                                 {"A", "As", "B", "Bs", "C", "D", "Ds"},
                                 {"a1", "a3"},
                                 {"d1", "d2", "d3", "d4"},
                                 4,
                                 3,
                                 2,
                                 4,
                                 {1, 1, 0, 1},
                                 {2, 0, 0, 4}},
                      // More records than the form allows: names and summaries, but no group counts.
                      GroupsCase{"FiveRecords",
                                 {unmarriedRecord("A"), unmarriedRecord("B"), marriedRecord("C", "", {"c1"}),
                                  unmarriedRecord("D"), unmarriedRecord("E")},
                                 {"A", "B", "C", "D", "E"},
                                 {},
                                 {"c1"},
                                 0,
                                 0,
                                 0,
                                 0,
                                 {0, 0, 0, 0, 0},
                                 {0, 0, 1, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace chart
