// "Preview": the chart picture and the background choice handed to the export screen.
#include "ScreenFixture.h"

#include "chart/render/ChartPainter.h"

#include <QScrollBar>

namespace chartscreen {
namespace {

// The picture the chart makes on its own, from the screen's canvas and photos.
QImage expectedPicture(const TreeFrameViewController* screen)
{
    const chart::ChartScene& scene = screen->scene();
    return chart::renderChartPicture(scene.scrollSubview,
                                     QSizeF(scene.scrollviewwidth, scene.scrollviewHeight),
                                     screen->scrollSubview()->photoLookup());
}

bool samePixels(const QImage& a, const QImage& b)
{
    return a.size() == b.size() &&
        a.convertToFormat(QImage::Format_ARGB32_Premultiplied) ==
        b.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

struct ChoiceCase {
    int menuRow;  // -1: the choice is left as it is
    int item;
    const char* imageName;
};

class PreviewChoice : public ChartScreenTest, public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(PreviewChoice, HandsOverTheWholeChartWithoutTheBackgroundAndTheChoice)
{
    open(fullFamily());
    const ChoiceCase c = GetParam();
    if (c.menuRow >= 0) {
        chooseMenuRow(c.menuRow);
        chooseBackground(c.item);
    }
    // A photo in one box is part of the picture.
    const chart::ElementId user = buttonTagged(71);
    putPhoto(user, QColor(200, 30, 30));
    const QImage expected = expectedPicture(screen);

    StubCapture* capture = preview();
    ASSERT_NE(capture, nullptr);
    EXPECT_EQ(capture->imageName(), c.imageName);
    const QImage picture = capture->imageC().qimage();
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.size(),
              QSize(int(screen->scene().scrollviewwidth), int(screen->scene().scrollviewHeight)));
    EXPECT_TRUE(samePixels(picture, expected));
    // Nothing is drawn at the chart's top-left corner, 25 points left of the leftmost box;
    // the photo shows in its button.
    EXPECT_EQ(picture.pixelColor(2, 2).alpha(), 0);
    const QRectF photoAt = screen->scrollSubview()->widgetRect(canvas().frameOf(user));
    EXPECT_EQ(picture.pixelColor(photoAt.center().toPoint()), QColor(200, 30, 30));
    // The background picture is back on the paper afterwards.
    EXPECT_EQ(screen->paperImageView()->image().qimage(), ui::Image::imageNamed(c.imageName).qimage());
}

INSTANTIATE_TEST_SUITE_P(Choices, PreviewChoice,
                         ::testing::Values(ChoiceCase{-1, 0, "90A4AE"}, ChoiceCase{1, 5, "#9C27B0"},
                                           ChoiceCase{0, 1, "background_two.png"}));

TEST_F(ChartScreenTest, PreviewIsTheSameWhereverTheChartIsScrolledAndPutsTheViewBack)
{
    open(fullFamily());
    ui::ScrollView* scroll = screen->ScrollView();
    ASSERT_GT(scroll->contentSize().width(), 414);
    QImage first;
    for (const QPointF offset : {QPointF(0, 0), QPointF(500, 300), QPointF(1e6, 1e6)}) {
        scroll->setContentOffset(offset);
        const QPointF shown = scroll->contentOffset();
        const QRect frame = scroll->geometry();
        StubCapture* capture = preview();
        ASSERT_NE(capture, nullptr);
        EXPECT_EQ(scroll->contentOffset(), shown);
        EXPECT_EQ(scroll->geometry(), frame);
        EXPECT_EQ(scroll->contentMode(), ui::ContentMode::ScaleToFill);
        const QImage picture = capture->imageC().qimage();
        if (first.isNull())
            first = picture;
        else
            EXPECT_TRUE(samePixels(picture, first));
        back();
        // Still the same chart after coming back, and the view still fills the screen.
        EXPECT_EQ(scroll->geometry(), QRect(0, 0, 414, 896));
    }
    EXPECT_FALSE(first.isNull());
}

TEST_F(ChartScreenTest, BackFromTheLandscapeExportScreenShowsTheChartAsItWasLeft)
{
    useRealExportScreen();
    // Both parents, both grandparents and six brothers and sisters: wider than the landscape
    // window, so that a landscape view would clamp the offset at the right end.
    open(familyOfRecords(13));
    chooseMenuRow(0);
    chooseBackground(4);
    QTest::mouseClick(screen->captureviewBtn(), Qt::LeftButton);
    ui::ScrollView* scroll = screen->ScrollView();
    ASSERT_GT(scroll->contentSize().width(), 896 + 414 / 2);
    scroll->setContentOffset(QPointF(1e6, 1e6));
    settle();
    const QPointF left = scroll->contentOffset();
    const chart::ElementId user = buttonTagged(71);
    ASSERT_NE(user, chart::kNoElement);
    const auto placeOf = [&](chart::ElementId id) {
        return content()->mapTo(window(), content()->widgetRect(canvas().frameOf(id)).center().toPoint());
    };
    const QPoint place = placeOf(user);
    render("back-before-preview");

    chooseMenuRow(2);
    auto* capture = dynamic_cast<CaptureViewController*>(nav()->topViewController());
    ASSERT_NE(capture, nullptr);
    settle();
    EXPECT_EQ(window()->size(), QSize(896, 414));
    render("back-export-screen");
    QTest::mouseClick(capture->backButton(), Qt::LeftButton);
    settle();
    ASSERT_EQ(nav()->topViewController(), screen);
    EXPECT_EQ(window()->size(), QSize(414, 896));
    EXPECT_EQ(scroll->contentOffset(), left);
    EXPECT_EQ(placeOf(user), place);
    EXPECT_EQ(screen->paperImageView()->mapTo(window(), QPoint(0, 0)), QPoint(0, 0));
    // The scroll indicator shows the portrait view's share of the chart again, at the right end.
    const auto* indicator = scroll->findChild<QScrollBar*>(QStringLiteral("horizontalIndicator"));
    ASSERT_NE(indicator, nullptr);
    EXPECT_EQ(indicator->pageStep(), scroll->viewport()->width());
    EXPECT_EQ(indicator->maximum(), scroll->horizontalScrollBar()->maximum());
    EXPECT_EQ(indicator->value(), indicator->maximum());
    render("back-after-preview");
}

TEST_F(ChartScreenTest, PreviewOfAFamilyTooLargeForOnePixelPerPointIsScaledToFit)
{
    // Some 200 brothers and sisters side by side: about 40,000 points wide.
    open(familyOfRecords(207));
    const QSizeF content = screen->ScrollView()->contentSize();
    ASSERT_GT(content.width(), chart::kMaxPictureSide);
    StubCapture* capture = preview();
    ASSERT_NE(capture, nullptr);
    const QImage picture = capture->imageC().qimage();
    ASSERT_FALSE(picture.isNull());
    EXPECT_LE(picture.width(), chart::kMaxPictureSide);
    EXPECT_LE(qint64(picture.width()) * picture.height() * 4, chart::kMaxPictureBytes);
    const double scale = chart::chartPictureScale(content);
    EXPECT_LT(scale, 1.0);
    EXPECT_NEAR(picture.width(), content.width() * scale, 1.0);
    EXPECT_NEAR(picture.height(), content.height() * scale, 1.0);
}

TEST_F(ChartScreenTest, PreviewWithNothingToDrawHandsOverNoPictureAndStillOpensTheExportScreen)
{
    open(chart::ChartInput{});
    EXPECT_TRUE(screen->ScrollView()->contentSize().isEmpty());
    StubCapture* capture = preview();
    ASSERT_NE(capture, nullptr);
    EXPECT_TRUE(capture->imageC().isNull());
    EXPECT_EQ(capture->imageName(), "90A4AE");
}

TEST_F(ChartScreenTest, AfterPreviewPhotosCanStillBePutIntoAnyBox)
{
    open(fullFamily());
    ASSERT_NE(preview(), nullptr);
    back();
    const chart::ElementId cousin = buttonTagged(2000);
    putPhoto(cousin, Qt::green);
    ASSERT_NE(content()->photo(cousin), nullptr);
    StubCapture* capture = preview();
    ASSERT_NE(capture, nullptr);
    EXPECT_TRUE(samePixels(capture->imageC().qimage(), expectedPicture(screen)));
}

}  // namespace
}  // namespace chartscreen
