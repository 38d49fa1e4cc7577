// Photo buttons and name plates of rows 1 to 4.

#include <gtest/gtest.h>

#include "ChartFixtures.h"

namespace chart {
namespace {

using namespace chart::testing;

struct DecorationsCase {
    const char* name;
    Family family;
    // row: the number handed to row() to pick the TagList under test; rows 2 and 3 also mean the
    // buttons are expected black.
    int row;
    std::vector<std::string> names;  // plate text by position
    std::vector<std::int64_t> buttonTags;  // button tag by position
};

// Lets gtest print a failing case by its name rather than as raw bytes.
void PrintTo(const DecorationsCase& c, std::ostream* os)
{
    *os << c.name;
}

// Finds the photo button over a box by frame alone: the first PhotoButton in elements() order
// whose frame equals the box's frame, or nullptr when none matches.
const Element* buttonOn(const ChartModel& m, ElementId box)
{
    for (const Element& e : m.scene.scrollSubview.elements())
        if (e.kind == ElementKind::PhotoButton && e.frame == m.scene.scrollSubview.frameOf(box)) return &e;
    return nullptr;
}

class Decorations : public ::testing::TestWithParam<DecorationsCase> {};

TEST_P(Decorations, NamesFollowPositionsAndButtonsFollowTags)
{
    const DecorationsCase& c = GetParam();
    const ChartModel m = c.family.build();
    const TagList& list = row(m.state, c.row);
    ASSERT_EQ(list.size(), c.names.size());
    // Rows 2 and 3 expect black buttons and rows 1 and 4 unfilled ones; e.g. the "Children" case
    // (row 4) expects Fill::None.
    const Fill fill = (c.row == 2 || c.row == 3) ? Fill::Black : Fill::None;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const ElementId box = list.element(i);
        const Element* plate = plateUnder(m, box);
        const Element* button = buttonOn(m, box);
        ASSERT_NE(plate, nullptr) << i;
        ASSERT_NE(button, nullptr) << i;
        EXPECT_EQ(plate->text, c.names[i]) << i;
        // Tags do not follow the index: "MarriedThreeSiblings" gives s3, at position 4, tag 80,
        // while "UnmarriedFourSiblings" gives position 4 tag 79.
        EXPECT_EQ(button->tag, c.buttonTags[i]) << i;
        EXPECT_EQ(button->background, fill);
        EXPECT_EQ(button->borderWidth, 2.0);
    }
}

// In each row 3 case the first position's button carries 71 whoever stands there, and the rest
// take tags from 76 up; e.g. "MarriedNoSiblings" shows the spouse first with 71 and the user
// second with 78.
INSTANTIATE_TEST_SUITE_P(
    Step18, Decorations,
    ::testing::Values(
        DecorationsCase{"OnlyTheUser", Family{.user = "Ann"}, 3, {"Ann"}, {71}},
        DecorationsCase{
            "UserAndBrother", Family{.user = "Ann", .siblings = {"Bob"}}, 3, {"Bob", "Ann"}, {71, 76}},
        DecorationsCase{"UnmarriedFourSiblings",
                        Family{.user = "U", .siblings = {"s1", "s2", "s3", "s4"}},
                        3,
                        {"s1", "s2", "U", "s3", "s4"},
                        {71, 76, 77, 78, 79}},
        DecorationsCase{"MarriedThreeSiblings",
                        Family{.user = "U",
                               .siblings = {"s1", "s2", "s3"},
                               .married = true,
                               .spouse = "W",
                               .children = {""}},
                        3,
                        {"s1", "s2", "U", "W", "s3"},
                        {71, 76, 77, 78, 80}},
        DecorationsCase{"MarriedNoSiblings",
                        Family{.user = "U", .married = true, .spouse = "W", .children = {""}},
                        3,
                        {"W", "U"},
                        {71, 78}},
        DecorationsCase{
            "ParentsAndOneMarriedFatherSibling",
            Family{.father = "F", .mother = "M", .fatherSiblings = {marriedRecord("A", "As", {})}},
            2,
            {"F", "M", "A", "As"},
            {52, 53, 152, 153}},
        DecorationsCase{"MotherAndOneFatherSibling",
                        Family{.mother = "M", .fatherSiblings = {unmarriedRecord("A")}},
                        2,
                        {"M", "A"},
                        {53, 153}},
        DecorationsCase{"GrandmotherOnly", Family{.father = "F", .grandmother = "H"}, 1, {"H"}, {30}},
        DecorationsCase{"Children",
                        Family{.married = true, .spouse = "W", .children = {"c1", "c2", "c3"}},
                        4,
                        {"c1", "c2", "c3"},
                        {129, 130, 131}}),
    [](const auto& info) { return std::string(info.param.name); });

// A lone user must give exactly three drawn elements, box, button and plate in that order, so no
// lines at all; the button takes the box's frame and the plate is centred 60 points below (X, Y).
TEST(Decorations, ButtonCoversItsBoxAndThePlateLiesAboveTheButton)
{
    const ChartModel m = Family{.user = "Ann"}.build();
    const Canvas& c = m.scene.scrollSubview;
    const std::vector<ElementId> order = c.drawingOrder();
    ASSERT_EQ(order.size(), 3u);
    EXPECT_EQ(c.element(order[0]).kind, ElementKind::Box);
    EXPECT_EQ(c.element(order[1]).kind, ElementKind::PhotoButton);
    EXPECT_EQ(c.element(order[2]).kind, ElementKind::NamePlate);
    EXPECT_EQ(c.frameOf(order[1]), c.frameOf(order[0]));
    EXPECT_EQ(c.center(order[2]), (Point{X, Y + 60}));
}

}  // namespace
}  // namespace chart
