/*
 * Checks how a picture is placed in a view for each content mode, then how ImageView and
 * renderViewInContext turn that placement into pixels. The placement cases work on bare sizes. The
 * render tests draw a real widget tree into an image and sample single pixels, checking colours
 * and the alpha left where nothing was painted. They also check what renderViewInContext returns
 * for a zero size and for an oversized one.
 */
#include "platform/GraphicsContext.h"
#include "platform/ImageView.h"
#include "platform/View.h"

#include <QImage>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

struct PlacementCase {
    ui::ContentMode mode;
    QRectF expected;
};

// Runs once for each content mode, with the same picture and the same view.
class ContentPlacement : public ::testing::TestWithParam<PlacementCase> {};

// A 200 x 100 picture in a 100 x 100 view.
TEST_P(ContentPlacement, WideImageInSquareView)
{
    const PlacementCase c = GetParam();
    EXPECT_EQ(ui::contentRect(QSizeF(200, 100), QRectF(0, 0, 100, 100), c.mode), c.expected);
}

// For the wide 200 x 100 picture in the 100 x 100 view, keeping the ratio to fit scales by 0.5 to
// 100 x 50, centred at y = 25. Keeping it to fill scales by 1 to 200 x 100, centred at x = -50.
// Center keeps the native size, so it lands in the same place as fill.
INSTANTIATE_TEST_SUITE_P(
    Modes, ContentPlacement,
    ::testing::Values(PlacementCase{ui::ContentMode::ScaleToFill, QRectF(0, 0, 100, 100)},
                      PlacementCase{ui::ContentMode::ScaleToFitKeepingRatio, QRectF(0, 25, 100, 50)},
                      PlacementCase{ui::ContentMode::ScaleToFillKeepingRatio, QRectF(-50, 0, 200, 100)},
                      PlacementCase{ui::ContentMode::Center, QRectF(-50, 0, 200, 100)}));

QImage halves()
{
    // Left half red, right half blue.
    QImage img(200, 100, QImage::Format_ARGB32);
    // The picture starts red, and then columns 100 to 199 are painted blue.
    img.fill(Qt::red);
    for (int y = 0; y < 100; ++y)
        for (int x = 100; x < 200; ++x) img.setPixelColor(x, y, Qt::blue);
    return img;
}

TEST(ImageView, AspectFitLeavesBandsTransparentAndAspectFillCutsTheSides)
{
    ui::ImageView view;
    view.resize(100, 100);
    view.setImage(ui::Image(halves()));

    view.setContentMode(ui::ContentMode::ScaleToFitKeepingRatio);
    QImage fit = ui::renderViewInContext(&view, QSizeF(100, 100), 1, false).qimage();
    // (50, 5) lies in the empty 25-pixel band above the fitted picture, and that band stays
    // transparent.
    EXPECT_EQ(fit.pixelColor(50, 5).alpha(), 0);
    EXPECT_EQ(fit.pixelColor(10, 50), QColor(Qt::red));
    EXPECT_EQ(fit.pixelColor(90, 50), QColor(Qt::blue));

    view.setContentMode(ui::ContentMode::ScaleToFillKeepingRatio);
    QImage fill = ui::renderViewInContext(&view, QSizeF(100, 100), 1, false).qimage();
    // Filling leaves no band: the middle 100 picture columns, 50 to 149, cover the view. View x 10
    // shows picture x 60 (red), and view x 90 shows picture x 140 (blue).
    EXPECT_EQ(fill.pixelColor(50, 2).alpha(), 255);
    EXPECT_EQ(fill.pixelColor(10, 50), QColor(Qt::red));
    EXPECT_EQ(fill.pixelColor(90, 50), QColor(Qt::blue));
}

TEST(RenderView, ScaleSetsPixelsAndBackgroundOnlyWhenTheViewFillsIt)
{
    QWidget root;
    root.resize(40, 30);
    auto* child = new QWidget(&root);
    child->setGeometry(10, 10, 10, 10);
    ui::setBackgroundColor(child, ui::Color::whiteColor());

    // At scale 2 the image is 80 x 60 pixels with devicePixelRatio 2. Pixel (30, 30) is logical
    // (15, 15), inside the white child at 10..20. Pixel (1, 1) stays transparent because the root
    // has no background and the last argument is false.
    const QImage clear = ui::renderViewInContext(&root, QSizeF(40, 30), 2, false).qimage();
    EXPECT_EQ(clear.size(), QSize(80, 60));
    EXPECT_EQ(clear.devicePixelRatio(), 2.0);
    EXPECT_EQ(clear.pixelColor(1, 1).alpha(), 0);
    EXPECT_EQ(clear.pixelColor(30, 30), QColor(Qt::white));

    ui::setBackgroundColor(&root, ui::Color::initWithRed(0, 1, 0, 1));
    // With the last argument true, the root's green background fills everything the child does not
    // cover.
    const QImage filled = ui::renderViewInContext(&root, QSizeF(40, 30), 1, true).qimage();
    EXPECT_EQ(filled.pixelColor(1, 1), QColor(Qt::green));
    EXPECT_EQ(filled.pixelColor(15, 15), QColor(Qt::white));

    // A zero width and a 40000 width both give a null image.
    EXPECT_TRUE(ui::renderViewInContext(&root, QSizeF(0, 30), 1, false).isNull());
    EXPECT_TRUE(ui::renderViewInContext(&root, QSizeF(40000, 30), 1, false).isNull());
}

}  // namespace
