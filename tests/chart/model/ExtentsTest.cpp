// The chart's extents and the scroll fit: the extreme boxes, the fitted frames and constants,
// the widening that keeps every person in the picture, and the background choice.

#include <gtest/gtest.h>

#include <optional>

#include "RandomFamilies.h"
#include "StagedBuild.h"

namespace chart::testing {
namespace {

struct Extremes {
    std::int64_t left, right, top, bottom;  // box tags
    friend bool operator==(const Extremes&, const Extremes&) = default;
};

Extremes tags(const ChartModel& m)
{
    const Canvas& c = m.scene.scrollSubview;
    return {c.element(m.extremes.left).tag, c.element(m.extremes.right).tag, c.element(m.extremes.top).tag,
            c.element(m.extremes.bottom).tag};
}

void PrintTo(const Extremes& e, std::ostream* os)
{
    *os << "{left " << e.left << ", right " << e.right << ", top " << e.top << ", bottom " << e.bottom << "}";
}

// Names of the people whose box, photo button or plate is not wholly inside the area that is
// shown and rendered.
std::vector<std::string> cutOff(const ChartModel& m)
{
    const Canvas& c = m.scene.scrollSubview;
    const Rect a = pictureArea(m);
    std::vector<std::string> out;
    for (ElementId id : c.drawingOrder()) {
        const Element& e = c.element(id);
        if (e.kind == ElementKind::Line) continue;
        const Rect& f = e.frame;
        constexpr double eps = 1e-6;  // rounding of the fractional anchor, far below a point
        if (f.x < a.x - eps || f.y < a.y - eps || f.x + f.width > a.x + a.width + eps ||
            f.y + f.height > a.y + a.height + eps)
            out.push_back(e.kind == ElementKind::NamePlate ? e.text : "tag " + std::to_string(e.tag));
    }
    return out;
}

struct FitCase {
    const char* name;
    Family family;
    Extremes extremes;
    Rect scrollViewFrame;
    double height;
    double width;
};

void PrintTo(const FitCase& c, std::ostream* os)
{
    *os << c.name;
}

Family with(std::function<void(Family&)> edit)
{
    Family f;
    edit(f);
    return f;
}

std::vector<FitCase> fitCases()
{
    return {
        {"OnlyTheUserIsASingleColumn", Family{}, {1, 1, 1, 1}, {X - 75, Y - 150, 450, 300}, 230, 450},
        {"ParentsAndGrandparents",
         with([](Family& f) {
             f.father = "Dad";
             f.mother = "Mum";
             f.grandfather = "Grandad";
             f.grandmother = "Gran";
         }),
         {4, 3, 4, 1},
         {X - 275, Y - 550, 450, 700},
         630,
         450},
        {"FatherOnly",
         with([](Family& f) { f.father = "Dad"; }),
         {2, 1, 2, 1},
         {X - 175, Y - 350, 250, 500},
         430,
         250},
        // Rule 2 keeps the user at both ends, so the width comes from the top box's offset.
        {"BothParentsNoGrandparents",
         with([](Family& f) {
             f.father = "Dad";
             f.mother = "Mum";
         }),
         {1, 1, 2, 1},
         {X - 175, Y - 350, 350, 500},
         430,
         550},
        {"ChildrenBoundTheBottomAndTheLastChildTheRight",
         with([](Family& f) {
             f.siblings = {"Bro"};
             f.married = true;
             f.spouse = "Wife";
             f.children = {"K1", "K2", "K3"};
         }),
         {1, 11, 1, 9},
         {X - 275, Y - 150, 650, 500},
         430,
         650},
        // The rules pick the spouse (200 left of the user) as the left end, but the first child
        // stands 300 left of the user: the left end moves out to that child.
        {"FirstChildBeyondTheSpouseWidensTheLeftEnd",
         with([](Family& f) {
             f.married = true;
             f.spouse = "Wife";
             f.children = {"K1", "K2"};
         }),
         {9, 8, 1, 9},
         {X - 375, Y - 150, 450, 500},
         430,
         450},
    };
}

class ScrollFit : public ::testing::TestWithParam<FitCase> {};

TEST_P(ScrollFit, ExtremesFramesAndConstants)
{
    const FitCase& c = GetParam();
    const ChartModel m = c.family.build();
    EXPECT_EQ(tags(m), c.extremes);
    EXPECT_EQ(m.scene.scrollViewFrame, c.scrollViewFrame);
    EXPECT_EQ(m.scene.scrollSubview.frame, c.scrollViewFrame);
    EXPECT_EQ(m.scene.scrollSubview.bounds, c.scrollViewFrame);
    EXPECT_EQ(m.scene.scrollviewHeight, c.height);
    EXPECT_EQ(m.scene.scrollviewwidth, c.width);
    EXPECT_EQ(cutOff(m), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Cases, ScrollFit, ::testing::ValuesIn(fitCases()),
                         [](const auto& info) { return std::string(info.param.name); });

std::vector<std::string> kids(const std::string& prefix, int n)
{
    std::vector<std::string> out;
    for (int i = 1; i <= n; ++i) out.push_back(prefix + std::to_string(i));
    return out;
}

// Families whose chart reaches past the boxes the rules name: wide cousin groups, father's
// siblings without parents, children wider than the user's row.
TEST(ScrollFit, EveryPersonIsInsideTheShownArea)
{
    const std::vector<Family> families = {
        with([](Family& f) {
            f.father = "Dad";
            f.mother = "Mum";
            f.siblings = {"S1", "S2", "S3"};
            f.married = true;
            f.spouse = "Wife";
            f.children = kids("K", 4);
            f.fatherSiblings = {marriedRecord("A", "a", kids("a", 4)), marriedRecord("B", "b", kids("b", 4)),
                                marriedRecord("C", "c", kids("c", 4)), marriedRecord("D", "d", kids("d", 4))};
        }),
        with([](Family& f) {
            f.mother = "Mum";
            f.fatherSiblings = {marriedRecord("A", "a", kids("a", 3)), unmarriedRecord("B"),
                                marriedRecord("C", "c", kids("c", 4))};
        }),
        with([](Family& f) {
            f.married = true;
            f.spouse = "Wife";
            f.children = kids("K", 4);
            f.fatherSiblings = {marriedRecord("A", "a", kids("a", 2)), marriedRecord("B", "b", kids("b", 1))};
        }),
        with([](Family& f) {
            f.father = "Dad";
            f.grandmother = "Gran";
            f.siblings = {"S1", "", "S3"};
            f.fatherSiblings = {unmarriedRecord("A"), marriedRecord("B", "b", kids("b", 3))};
        }),
    };
    for (std::size_t i = 0; i < families.size(); ++i) {
        SCOPED_TRACE(i);
        const ChartModel m = families[i].build();
        EXPECT_EQ(cutOff(m), std::vector<std::string>{});
    }
}

// Random families the forms can hand over, in the application's own scene (whose anchor is
// fractional): the fitted chart shows every person.
TEST(ScrollFit, RandomFamiliesShowEveryPerson)
{
    RandomFamilies families(4242);
    for (int run = 0; run < 300; ++run) {
        const ChartInput in = families.next();
        SCOPED_TRACE(describeFamily(in));
        expectSoundChart(buildChart(in));
        if (::testing::Test::HasFailure()) break;
    }
}

// A rule that points at an entry its list does not have is skipped; the others still decide.
TEST(ScrollFit, RulesReadingMissingEntriesAreSkipped)
{
    Family f;
    f.father = "Dad";
    f.mother = "Mum";
    StagedBuild plain(f.input());
    plain.runTo(20);

    StagedBuild b(f.input());
    b.runTo(18);
    // Counts that promise boxes the parents' row and the cousin lists do not hold.
    b.state.fatherSib = 3;
    b.state.fatherleft = 2;
    b.state.fatherSibLeftChild = 7;
    b.state.fatherSibRightChild = 7;
    ASSERT_NO_THROW(b.runTo(20));
    const ExtremeBoxes& got = b.builder.extremes();
    const ExtremeBoxes& want = plain.builder.extremes();
    EXPECT_EQ(got.left, want.left);
    EXPECT_EQ(got.right, want.right);
    EXPECT_EQ(got.top, want.top);
    EXPECT_EQ(got.bottom, want.bottom);
    EXPECT_EQ(b.scene.scrollViewFrame, plain.scene.scrollViewFrame);
}

struct BackgroundCase {
    const char* name;
    std::string choice;
    std::string picture;  // the paper image's picture, "" for none
    std::optional<Rgba> rootBackground;
};

void PrintTo(const BackgroundCase& c, std::ostream* os)
{
    *os << c.name;
}

std::vector<BackgroundCase> backgroundCases()
{
    const auto rgb = [](int r, int g, int b) { return Rgba{r / 255.0, g / 255.0, b / 255.0, 1.0}; };
    return {
        {"DefaultIsTheFirstListColour", "90A4AE", "", rgb(144, 164, 174)},
        {"ListColourWithHash", "#FF8A65", "", rgb(255, 138, 101)},
        {"BlanksAroundAndLowerCase", " \n#ff8a65\t", "", rgb(255, 138, 101)},
        {"TwoHashesGiveBlack", "##123456", "", rgb(0, 0, 0)},
        {"SevenDigitsKeepTheLowestSix", "#1234567", "", rgb(0x23, 0x45, 0x67)},
        {"BackgroundPicture", "background_three.png", "background_three.png", std::nullopt},
    };
}

class Background : public ::testing::TestWithParam<BackgroundCase> {};

TEST_P(Background, PictureOrColourBehindTheChart)
{
    const BackgroundCase& c = GetParam();
    // A chart far larger than the screen in one direction, so the paper takes the larger size.
    Family f;
    f.siblings = {"S1", "S2", "S3", "S4"};
    StagedBuild b(f.input());
    b.state.selectimageName = c.choice;
    b.runTo(20);

    EXPECT_EQ(b.state.paperImageView.image.name, c.picture);
    EXPECT_EQ(b.scene.rootViewBackground, c.rootBackground);
    EXPECT_EQ(b.state.paperImageView.contentMode, 2);
    EXPECT_TRUE(b.scene.paperImageViewInScrollView);
    EXPECT_TRUE(b.scene.scrollViewBackgroundClear);
    EXPECT_TRUE(b.scene.scrollSubview.backgroundClear);
    const Rect& sv = b.scene.scrollViewFrame;
    ASSERT_GT(sv.width, kDefaultRootViewSize.width);
    ASSERT_LT(sv.height, kDefaultRootViewSize.height);
    EXPECT_EQ(b.state.paperImageView.frame, (Rect{0, 0, sv.width, kDefaultRootViewSize.height}));
}

INSTANTIATE_TEST_SUITE_P(Cases, Background, ::testing::ValuesIn(backgroundCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Background, TheScreensResourceCheckDecidesWhatIsAPicture)
{
    StagedBuild b(Family{}.input());
    b.scene.pictureNamed = [](const std::string& name) { return name == "paper.png"; };
    b.state.selectimageName = "paper.png";
    b.runTo(20);
    EXPECT_EQ(b.state.paperImageView.image.name, "paper.png");
    EXPECT_FALSE(b.scene.rootViewBackground.has_value());
    // The single-column chart is 450 wide, wider than the screen.
    EXPECT_EQ(b.state.paperImageView.frame, (Rect{0, 0, 450, 896}));
}

}  // namespace
}  // namespace chart::testing
