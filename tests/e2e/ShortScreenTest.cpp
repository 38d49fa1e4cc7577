// The application on a laptop's short screen (1280 x 720, set by the test's registration): the
// window keeps the phone's width and point sizes and takes the height there is; every screen
// stays usable.
#include "tests/e2e/Keys.h"

#include "chart/model/ChartBuilder.h"
#include "platform/ImageView.h"

#include <QScrollBar>
#include <QWindow>

#include <cmath>

namespace road {
namespace {

// Whether the whole of `w` shows: inside its window, and inside the display's free area.
bool insideWindow(const QWidget* w)
{
    const QRect inWindow(w->mapTo(w->window(), QPoint(0, 0)), w->size());
    const QRect onDisplay(w->mapToGlobal(QPoint(0, 0)), w->size());
    return w->window()->rect().contains(inWindow) && w->screen()->availableGeometry().contains(onDisplay);
}

// The chart scrolls up and down on the short screen: a box the arrow keys reach comes into
// view whole, clear of the buttons floating over the chart's top.
TEST_F(Keys, ABoxReachedWithTheArrowKeysShowsClearOfTheFloatingButtons)
{
    typeTallFamily();
    buildTree();
    ASSERT_NE(chart(), nullptr);
    ASSERT_GT(chart()->ScrollView()->verticalScrollBar()->maximum(), 0) << "the chart scrolls up and down";
    ChartContentView* content = chart()->scrollSubview();
    ASSERT_TRUE(tabTo([&](QWidget* w) { return w == content; }));
    const chart::Canvas& canvas = chart()->scene().scrollSubview;
    // Down to the lowest row, then back up to the top one: each box shows whole, clear of
    // the back and menu buttons floating over the chart.
    for (Qt::Key key : {Qt::Key_Down, Qt::Key_Up}) {
        for (int i = 0; i < 8; ++i) {
            press(key);
            const QRect box =
                content->widgetRect(canvas.frameOf(content->focusedPhotoButton())).toAlignedRect();
            const QRect inWindow(content->mapTo(window(), box.topLeft()), box.size());
            const QRect view(chart()->ScrollView()->viewport()->mapTo(window(), QPoint()),
                             chart()->ScrollView()->viewport()->size());
            EXPECT_TRUE(view.contains(inWindow)) << i;
            for (const char* name : {"backBtn", "optionBtn"}) {
                auto* floating = chart()->view()->findChild<QWidget*>(QString::fromLatin1(name));
                ASSERT_NE(floating, nullptr);
                const QRect over(floating->mapTo(window(), QPoint()), floating->size());
                EXPECT_FALSE(over.intersects(inWindow)) << i;
            }
        }
    }
    screenshot("12b-short-screen-chart-box-keyboard");
}

TEST_F(Road, TwelveSiblingsOnAShortScreenReachTheButtonRowTheChartAndTheExportScreen)
{
    ASSERT_EQ(window()->screen()->availableGeometry().height(), 720) << "run with DZ_TEST_SCREEN=1280x720";
    // The phone's width, and the height the display has left inside the window's frame.
    const QMargins frame = window()->windowHandle()->frameMargins();
    EXPECT_EQ(window()->size(), QSize(414, 720 - frame.top() - frame.bottom()));
    EXPECT_TRUE(window()->screen()->availableGeometry().contains(window()->frameGeometry()));

    typeTallFamily();
    const std::int64_t last = formTable()->numberOfRowsInSection(0) - 1;
    ui::Button* build = rowButton(formTable(), 0, last);
    ASSERT_NE(build, nullptr);
    EXPECT_TRUE(insideWindow(build));
    screenshot("11-short-screen-form");
    tap(build);
    ASSERT_NE(chart(), nullptr);

    // The chart is the tall screen's chart, and the scroll view reaches all of it.
    chart::ChartInput input{form()->kinvorraVal(), form()->finalArraySibling(), form()->sibling(),
                            form()->child()};
    const chart::ChartModel tall = chart::buildChart(input);
    const auto& shown = chart()->scene().scrollSubview.elements();
    ASSERT_EQ(shown.size(), tall.scene.scrollSubview.elements().size());
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const chart::Rect a = tall.scene.scrollSubview.elements()[i].frame;
        const chart::Rect b = shown[i].frame;
        EXPECT_EQ(b, a) << i;
    }
    ui::ScrollView* scroll = chart()->ScrollView();
    EXPECT_TRUE(insideWindow(scroll));
    const QSize view = scroll->viewport()->size();
    const QSizeF content = scroll->contentSize();
    EXPECT_GT(content.height(), view.height());
    EXPECT_EQ(scroll->verticalScrollBar()->maximum(), std::lround(content.height()) - view.height());
    EXPECT_EQ(scroll->horizontalScrollBar()->maximum(), std::lround(content.width()) - view.width());
    screenshot("12-short-screen-chart");

    // The options menu shows whole under its control, and its "Preview" opens the export
    // screen, landscape, with the whole picture in view.
    tap(chart()->captureviewBtn());
    EXPECT_TRUE(insideWindow(chart()->Hidetable()));
    EXPECT_GT(chart()->Hidetable()->y(), chart()->captureviewBtn()->geometry().bottom());
    chooseMenuRow(2);
    CaptureViewController* exporting = exportScreen();
    ASSERT_NE(exporting, nullptr);
    EXPECT_EQ(window()->size(), QSize(896, 414));
    const ui::ImageView* picture = exporting->captureImage();
    EXPECT_TRUE(insideWindow(picture));
    const QRectF fitted = ui::contentRect(picture->image().size(), QRectF(picture->rect()),
                                          ui::ContentMode::ScaleToFitKeepingRatio);
    EXPECT_TRUE(QRectF(picture->rect()).adjusted(-0.5, -0.5, 0.5, 0.5).contains(fitted));
    screenshot("13-short-screen-export");
}

}  // namespace
}  // namespace road
