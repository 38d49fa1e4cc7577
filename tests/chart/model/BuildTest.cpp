// The whole build on small families, large families whose tags repeat, and random families
// that the forms can hand over.

#include <gtest/gtest.h>

#include <set>

#include "ChartFixtures.h"
#include "RandomFamilies.h"

namespace chart {
namespace {

using namespace chart::testing;

std::vector<std::string> layerNames(const ChartModel& m)
{
    const Canvas& c = m.scene.scrollSubview;
    std::vector<std::string> out;
    for (ElementId id : c.drawingOrder()) {
        const Element& e = c.element(id);
        switch (e.kind) {
        case ElementKind::Box:
            out.push_back("box" + std::to_string(e.tag));
            break;
        case ElementKind::Line:
            out.push_back("line");
            break;
        case ElementKind::PhotoButton:
            out.push_back("button" + std::to_string(e.tag));
            break;
        case ElementKind::NamePlate:
            out.push_back("plate:" + e.text);
            break;
        }
    }
    return out;
}

TEST(Build, UserWithParentsLayersEveryElementInOrder)
{
    const ChartModel m = Family{.user = "U", .father = "F", .mother = "M"}.build();
    EXPECT_EQ(layerNames(m),
              (std::vector<std::string>{"line", "line", "box2", "box3", "line", "box1", "button52", "plate:F",
                                        "button53", "plate:M", "button71", "plate:U"}));
    EXPECT_EQ(at(m, 2, 0), (Point{X - 100, Y - 200}));
    EXPECT_EQ(at(m, 2, 1), (Point{X + 100, Y - 200}));
    EXPECT_EQ(at(m, 3, 0), (Point{X, Y}));
}

TEST(Build, MarriedCoupleWithChildAndGrandparents)
{
    const ChartModel m = Family{
        .user = "U",
        .father = "F",
        .grandfather = "G",
        .married = true,
        .spouse = "W",
        .children = {"k"}}.build();
    EXPECT_EQ(layerNames(m),
              (std::vector<std::string>{
                  // parents: half marriage line and trunk; grandparents: half line and drop line
                  "line", "line", "line", "line", "box4", "box2",
                  // the user's row: the user's up-line, the marriage line, the couple, the drop
                  // line to the child, the child
                  "line", "line", "box1", "box8", "line", "box9", "button29", "plate:G", "button52",
                  "plate:F", "button71", "plate:W", "button78", "plate:U", "button129", "plate:k"}));
}

TEST(Build, DefaultSceneAnchorsTheUserAtFourFifthsOfTheContentWidth)
{
    const ChartModel m = buildChart(Family{}.input());
    EXPECT_EQ(m.scene.scrollSubview.center(m.state.davevuveZezoLevel3.element(0)), (Point{0.8 * 414, 896}));
}

TEST(Build, RowEntriesResolveToTheRecordedElementWhenTagsRepeat)
{
    ChartState s;
    ChartScene scene;
    ChartBuilder b(s, scene);
    Canvas& c = scene.scrollSubview;
    // A photo button that carries 29 is drawn before the row box tagged 29.
    const ElementId button = c.createPhotoButton(29, Fill::None);
    c.addSubview(button);
    const ElementId box = b.addRowBox(s.davevuveZezoLevel3, 29, {10, 10});
    ASSERT_EQ(c.viewWithTag(29), button);
    EXPECT_EQ(b.boxAt(s.davevuveZezoLevel3, 0), box);
    // Entries replaced from outside resolve by tag look-up; entries past the end are refused.
    s.davevuveZezoLevel3.assign({29});
    EXPECT_EQ(b.boxAt(s.davevuveZezoLevel3, 0), button);
    EXPECT_THROW(b.boxAt(s.davevuveZezoLevel3, 1), std::out_of_range);
    EXPECT_THROW(b.boxAt(s.davevuveZezoLevel3, -1), std::out_of_range);
}

TEST(Build, LargeFamiliesLayOutAsIfEveryTagWereDistinct)
{
    // 120 brothers and sisters give row boxes with tags up to 125, among them 29 and 30 (also
    // row-1 photo buttons) and 102 to 106 (also father's-sibling boxes).
    Family f{.user = "U",
             .father = "F",
             .mother = "M",
             .grandfather = "G",
             .grandmother = "H",
             .married = true,
             .spouse = "W",
             .children = {"k1", "k2", "k3"},
             .fatherSiblings = {marriedRecord("A", "As", {"a1", "a2"}), marriedRecord("B", "Bs", {"b1"}),
                                marriedRecord("C", "Cs", {"c1"}), unmarriedRecord("D")}};
    for (int i = 0; i < 120; ++i) f.siblings.push_back("s" + std::to_string(i));
    const ChartModel m = f.build();
    int boxesTagged103 = 0;
    for (const Element& e : m.scene.scrollSubview.elements())
        boxesTagged103 += e.kind == ElementKind::Box && e.tag == 103;
    ASSERT_EQ(boxesTagged103, 2) << "the family should repeat a father's-sibling tag";
    expectSoundChart(m);
    // The father's siblings stand in 200-point steps left of the father and right of the mother.
    const TagList& r2 = m.state.davevuveZezoLevel2;
    ASSERT_EQ(r2.size(), 9u);
    const Point father = centerOf(m, r2, 0);
    for (std::size_t k = 2; k < 6; ++k)
        EXPECT_EQ(centerOf(m, r2, k), (Point{father.x - 200.0 * (k - 1), father.y})) << k;
    const Point mother = centerOf(m, r2, 1);
    for (std::size_t k = 6; k < 9; ++k)
        EXPECT_EQ(centerOf(m, r2, k), (Point{mother.x + 200.0 * (k - 5), mother.y})) << k;
}

// A group of cousins whose first record has children but no spouse, and whose second record
// has children too: the first record has one box on the parents' row where a married one has
// two, so the second record, and the cousins the tables hang from it, stand 200 points nearer.
bool secondRecordFollowsOneWithoutSpouse(const ChartState& s)
{
    const auto& d = s.finalDictArray;
    const auto bare = [&](std::size_t k) { return d[k].Married == 0 && d[k].Child > 0; };
    return (d.size() >= 3 && bare(0) && d[1].Child > 0) || (d.size() == 4 && bare(2) && d[3].Child > 0);
}

// Families as two people make them on the forms: one editing at random, and one who often
// names a father's sibling's children but not the spouse.
TEST(Build, RandomFamiliesBuildSoundCharts)
{
    struct Person {
        std::uint32_t seed;
        double childrenWithoutSpouse;
        int families;
    };
    int crowded = 0;
    for (const Person person : {Person{20261214, 0, 400}, Person{20260611, 0.5, 1500}}) {
        RandomFamilies families(person.seed, person.childrenWithoutSpouse);
        for (int i = 0; i < person.families; ++i) {
            const ChartInput in = families.next();
            SCOPED_TRACE(describeFamily(in));
            ChartModel m;
            ASSERT_NO_THROW(m = buildChart(in, kDefaultRootViewSize, kTestContentFrame));
            expectSoundChart(m);
            crowded += secondRecordFollowsOneWithoutSpouse(m.state);
            // Below 29 records the tag scheme keeps every tag on the chart distinct.
            if (m.state.kinvorraLevel.size() < 29) {
                std::set<std::int64_t> seen;
                for (const Element& e : m.scene.scrollSubview.elements())
                    if (e.tag != 0) {
                        EXPECT_TRUE(seen.insert(e.tag).second) << "tag " << e.tag;
                    }
            }
            if (::testing::Test::HasFailure()) return;
        }
    }
    // Enough groups whose second record stands nearer to show that no cousin is hidden there.
    EXPECT_GE(crowded, 50);
}

}  // namespace
}  // namespace chart
