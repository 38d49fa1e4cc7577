// Desktop people double-click. Where the first click opens a screen or takes a row away, the
// second must not act on what then lies under the pointer: each double click below does what
// one click does. The clicks go through the window, as the display server sends them.
#include "tests/e2e/Road.h"
#include "tests/support/Clicks.h"

#include <algorithm>

namespace road {
namespace {

using DoubleClick = Road;

bool holds(const std::vector<std::string>& values, const std::string& wanted)
{
    return std::find(values.begin(), values.end(), wanted) != values.end();
}

// The launcher opens the father's-siblings form; its second click would untick the married
// uncle's "Married ?", which lies under the pointer there.
TEST_F(DoubleClick, OnTheLauncherOpensTheFormAndLeavesItsRecordsAlone)
{
    typeRow(1, "ben");
    FatherSiblingViewController* siblings = openFathersSiblings();
    ASSERT_NE(siblings, nullptr);
    typeMarriedRecord(siblings->SiblingTable(), "lea", "sue", "tim");
    tap(siblings->doneButton());
    ASSERT_EQ(nav()->presentedViewController(), nullptr);

    clicks::doubleClick(rowButton(formTable(), 0, 2));
    settle();
    siblings = dynamic_cast<FatherSiblingViewController*>(nav()->presentedViewController());
    ASSERT_NE(siblings, nullptr);
    EXPECT_TRUE(holds(siblings->siblingVal(), "Sue"));
    EXPECT_TRUE(holds(siblings->siblingVal(), "Tim"));
    tap(siblings->doneButton());
    ASSERT_EQ(form()->finalArraySibling().size(), 1u);
    EXPECT_TRUE(holds(form()->finalArraySibling()[0], "Sue"));
    EXPECT_TRUE(holds(form()->finalArraySibling()[0], "Tim"));
}

// "Build Family Tree" pushes the chart; its second click would ask for a photo of the box
// under the pointer.
TEST_F(DoubleClick, OnBuildFamilyTreeOpensTheChartAndAsksNothing)
{
    typeRow(0, "ada");
    typeRow(1, "ben");
    typeRow(3, "cleo");
    typeRow(4, "dan");
    typeRow(6, "finn");
    const std::int64_t buildRow = formTable()->numberOfRowsInSection(0) - 1;
    // On the button's lower right, where a photo box of the chart will lie.
    ui::Button* build = rowButton(formTable(), 0, buildRow);
    const QPoint at = build->mapTo(window(), QPoint(build->width() * 3 / 5, build->height() - 4));
    clicks::doubleClick(window(), at);
    settle();
    ASSERT_NE(chart(), nullptr);
    const std::vector<chart::ElementId>& boxes = chart()->scrollSubview()->photoButtons();
    ASSERT_TRUE(std::any_of(boxes.begin(), boxes.end(), [&](chart::ElementId box) {
        const QRectF r = chart()->scrollSubview()->widgetRect(chart()->scene().scrollSubview.frameOf(box));
        return r.contains(chart()->scrollSubview()->mapFrom(window(), at));
    })) << "a box lies under the pointer";
    EXPECT_EQ(nav()->viewControllers().size(), 2u);
    EXPECT_EQ(ui::AlertController::visibleAlert(), nullptr);
}

// Removing the extra brother or sister moves "Married ?" up under the pointer; its second click
// would untick it and throw the spouse and the child away.
TEST_F(DoubleClick, OnARemoveButtonRemovesOneRowAndLeavesTheOneThatMovedUpAlone)
{
    typeRow(0, "ada");
    typeRow(6, "finn");
    tapRow(6);  // a second brother or sister
    typeRow(7, "gail");
    tapRow(8);  // married
    typeRow(9, "wife w");
    typeRow(10, "kid k");
    ASSERT_TRUE(holds(form()->kinvorraVal(), "Wife W"));

    clicks::doubleClick(rowButton(formTable(), 0, 7));
    settle();
    EXPECT_EQ(form()->sibling(), 1);
    EXPECT_TRUE(holds(form()->kinvorraVal(), "Wife W"));
    EXPECT_TRUE(holds(form()->kinvorraVal(), "Kid K"));
    EXPECT_FALSE(holds(form()->kinvorraVal(), "Gail"));
}

}  // namespace
}  // namespace road
