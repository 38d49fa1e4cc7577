#include "chart/render/ChartPainter.h"
#include "chart/render/PictureMemory.h"
#include "chart/render/PlateText.h"
#include "resources/Resources.h"
#include "tests/chart/model/ChartFixtures.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>

namespace chart {
namespace {

using testing::Family;
using testing::marriedRecord;

Family marriedFamily()
{
    Family f;
    f.user = "Me";
    f.father = "Father";
    f.mother = "Mother";
    f.grandfather = "Grandfather";
    f.grandmother = "Grandmother";
    f.siblings = {"Sister"};
    f.married = true;
    f.spouse = "Spouse";
    f.children = {"Child One", "Child Two"};
    f.fatherSiblings = {marriedRecord("Uncle", "Aunt", {"Cousin One", "Cousin Two"})};
    return f;
}

// Families of the benchmark's shape: both parents and grandparents, four married father's
// siblings with four children each, the rest split between brothers and sisters and children.
QSizeF contentSize(const ChartModel& m)
{
    return {m.scene.scrollviewwidth, m.scene.scrollviewHeight};
}

const Canvas& canvasOf(const ChartModel& m)
{
    return m.scene.scrollSubview;
}

// The picture pixel at content point (x, y) of a picture made at one pixel per point.
QRgb at(const QImage& picture, const Canvas& c, double x, double y)
{
    return picture.pixel(int(std::floor(x - c.bounds.x)), int(std::floor(y - c.bounds.y)));
}

// The first attached element of a kind, in creation order.
const Element& first(const Canvas& c, ElementKind kind, const std::string& text = {})
{
    for (const Element& e : c.elements())
        if (e.attached && e.kind == kind && (text.empty() || e.text == text)) return e;
    throw std::runtime_error("no such element");
}

// A vertical connector line and a height along it where nothing else lies within 6 points of
// the line, so that the pixels around it show the line alone.
struct LineSpot {
    Rect line;
    double y;
};
LineSpot verticalLineSpot(const Canvas& c)
{
    for (const Element& e : c.elements()) {
        if (!e.attached || e.kind != ElementKind::Line || e.frame.width != 3) continue;
        const Rect r = e.frame.normalized();
        for (double y = r.y + 2; y < r.y + r.height - 2; y += 1) {
            bool alone = true;
            for (const Element& o : c.elements()) {
                if (!o.attached || &o == &e) continue;
                const Rect q = o.frame.normalized();
                if (q.x - 1 < r.x + 9 && r.x - 6 < q.x + q.width + 1 && q.y - 1 <= y &&
                    y <= q.y + q.height + 1)
                    alone = false;
            }
            if (alone) return {r, y + 0.5};
        }
    }
    throw std::runtime_error("no free vertical line");
}

// The placeholder picture as a 100-point button shows it at one pixel per point, over black.
QImage placeholderOverBlack()
{
    const QImage add2 = QImage(QStringLiteral(":/images/add2.png"))
                            .convertToFormat(QImage::Format_ARGB32_Premultiplied)
                            .scaled(100, 100, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QImage out(100, 100, QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::black);
    QPainter(&out).drawImage(0, 0, add2);
    return out;
}

class ChartPicture : public ::testing::Test {
protected:
    static void SetUpTestSuite() { initApplicationResources(); }
};

TEST_F(ChartPicture, ShowsEveryElementAtOnePixelPerPointOverTransparency)
{
    const ChartModel m = marriedFamily().build();
    const Canvas& c = canvasOf(m);
    const QImage picture = renderChartPicture(c, contentSize(m));
    ASSERT_EQ(picture.size(), QSize(int(m.scene.scrollviewwidth), int(m.scene.scrollviewHeight)));
    ASSERT_EQ(picture.format(), QImage::Format_ARGB32_Premultiplied);

    // Outside the chart: transparent.
    EXPECT_EQ(picture.pixel(0, 0), 0u);
    EXPECT_EQ(picture.pixel(picture.width() - 1, picture.height() - 1), 0u);

    // A line between two rows: white in its middle, transparent a few points beside it.
    const LineSpot spot = verticalLineSpot(c);
    EXPECT_EQ(at(picture, c, spot.line.x + 1.5, spot.y), 0xffffffffu);
    EXPECT_EQ(at(picture, c, spot.line.x - 4, spot.y), 0u);
    EXPECT_EQ(at(picture, c, spot.line.x + spot.line.width + 4, spot.y), 0u);

    // A photo button: white border inside its frame, the placeholder over black inside it.
    const Element& button = first(c, ElementKind::PhotoButton);
    const Rect f = button.frame;
    const QImage add2 = placeholderOverBlack();
    ASSERT_NE(add2.pixel(50, 30), add2.pixel(5, 5));  // a picture, not a plain square
    EXPECT_EQ(at(picture, c, f.x + 0.5, f.y + 50), 0xffffffffu);
    EXPECT_EQ(at(picture, c, f.x + 1.5, f.y + 50), 0xffffffffu);
    EXPECT_EQ(at(picture, c, f.x + 50, f.y + f.height - 0.5), 0xffffffffu);
    for (QPoint p : {QPoint(10, 10), QPoint(50, 30), QPoint(50, 70), QPoint(75, 75), QPoint(97, 3)})
        EXPECT_EQ(at(picture, c, f.x + p.x() + 0.5, f.y + p.y() + 0.5), add2.pixel(p))
            << p.x() << "," << p.y();

    // A name plate: the plate grey (alpha 0.7) where the name does not reach.
    const Element& plate = first(c, ElementKind::NamePlate, "Me");
    const QRgb grey = at(picture, c, plate.frame.x + 1, plate.frame.y + 1);
    EXPECT_NEAR(qAlpha(grey), 179, 1);
    EXPECT_NEAR(qRed(grey), 45, 1);  // 64 premultiplied by 0.7
    EXPECT_EQ(qRed(grey), qGreen(grey));
    EXPECT_EQ(qRed(grey), qBlue(grey));
    // The name itself: some white in the middle of the plate.
    bool white = false;
    for (double x = plate.frame.x + 35; x < plate.frame.x + 65; ++x)
        white = white || qRed(at(picture, c, x, plate.frame.y + 10)) > 200;
    EXPECT_TRUE(white);
}

TEST_F(ChartPicture, CousinBoxesStayTransparentUnderTheirButtons)
{
    // A chart where nothing but the cousin's box lies under a point: its box has no fill, so a
    // missing picture would show the background; here the black button and placeholder cover it.
    const ChartModel m = marriedFamily().build();
    const Canvas& c = canvasOf(m);
    const QImage picture = renderChartPicture(c, contentSize(m));
    for (const Element& e : c.elements()) {
        if (!e.attached || e.kind != ElementKind::Box || e.background != Fill::None) continue;
        EXPECT_EQ(qAlpha(at(picture, c, e.frame.x + 50, e.frame.y + 20)), 255);
    }
}

// Every pixel across a line or a box edge is either fully covered or not at all, at the
// scales the chart is shown and exported at and at a reduced scale.
TEST_F(ChartPicture, LinesAndBoxEdgesAreCrispAtEveryScale)
{
    const ChartModel m = marriedFamily().build();
    const Canvas& c = canvasOf(m);
    const LineSpot spot = verticalLineSpot(c);
    const Element& box = first(c, ElementKind::Box);
    for (double scale : {1.0, 2.0, 0.37}) {
        SCOPED_TRACE(scale);
        const QSize size(int(std::ceil(contentSize(m).width() * scale)),
                         int(std::ceil(contentSize(m).height() * scale)));
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            QPainter p(&image);
            p.scale(scale, scale);
            p.translate(-c.bounds.x, -c.bounds.y);
            paintChart(p, c, QRectF(c.bounds.x, c.bounds.y, contentSize(m).width(), contentSize(m).height()));
        }
        const int y = int((spot.y - c.bounds.y) * scale);
        int covered = 0;
        for (int x = int((spot.line.x - 5 - c.bounds.x) * scale);
             x < int((spot.line.x + 8 - c.bounds.x) * scale); ++x) {
            const int a = qAlpha(image.pixel(x, y));
            EXPECT_TRUE(a == 0 || a == 255) << "x " << x << " alpha " << a;
            covered += a == 255;
        }
        // The bar is 4 points wide (3 plus half a point each side), at least one pixel.
        EXPECT_NEAR(covered, std::max(1.0, 4 * scale), 1.0);
        const int row = int((box.frame.y + 50 - c.bounds.y) * scale);
        for (int x = int((box.frame.x - 5 - c.bounds.x) * scale);
             x < int((box.frame.x + 5 - c.bounds.x) * scale); ++x) {
            const int a = qAlpha(image.pixel(x, row));
            EXPECT_TRUE(a == 0 || a == 255) << "box edge x " << x << " alpha " << a;
        }
    }
}

TEST(ChartPictureScale, KeepsWithinBothLimitsWithTheSameProportions)
{
    struct Case {
        QSizeF content;
        QSize expected;
    };
    const Case cases[] = {
        {{2180, 1030}, {2180, 1030}},
        {{450.5, 300.2}, {451, 301}},  // one pixel per point, rounded up
        {{32767, 4096}, {32767, 4096}},  // exactly at both limits
        {{100350, 1030}, {32767, 336}},  // too wide: scaled to the side limit
        {{1030, 100350}, {336, 32767}},
        {{20000, 20000}, {11585, 11585}},  // too many pixels: scaled to 512 MiB
        {{1e9, 10}, {32767, 1}},  // never less than a pixel a side
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.content.width());
        const double scale = chartPictureScale(k.content);
        const QSize size = chartPictureSize(k.content);
        EXPECT_EQ(size, k.expected);
        EXPECT_LE(size.width(), kMaxPictureSide);
        EXPECT_LE(size.height(), kMaxPictureSide);
        EXPECT_LE(qint64(size.width()) * size.height() * 4, kMaxPictureBytes);
        EXPECT_LE(scale, 1.0);
        if (scale < 1) {
            // Both sides shrink by the same factor: each within a pixel of content × scale.
            EXPECT_NEAR(size.width(), k.content.width() * scale, 1.0);
            EXPECT_NEAR(size.height(), std::max(1.0, k.content.height() * scale), 1.0);
        }
    }
    for (QSizeF empty : {QSizeF(0, 100), QSizeF(100, -1), QSizeF(qQNaN(), 10), QSizeF(qInf(), 10)}) {
        EXPECT_TRUE(chartPictureSize(empty).isEmpty());
        EXPECT_EQ(chartPictureScale(empty), 1.0);
    }
}

TEST_F(ChartPicture, LargeFamilyIsScaledToFitAndStillShowsEveryone)
{
    const ChartModel m = testing::buildBenchFamily(1000);
    const Canvas& c = canvasOf(m);
    const QSizeF content = contentSize(m);
    ASSERT_GT(content.width(), kMaxPictureSide);
    const QImage picture = renderChartPicture(c, content);
    ASSERT_FALSE(picture.isNull());
    const double scale = chartPictureScale(content);
    EXPECT_EQ(picture.size(), chartPictureSize(content));
    EXPECT_EQ(picture.width(), kMaxPictureSide);
    EXPECT_NEAR(double(picture.width()) / picture.height(), content.width() / content.height(),
                content.width() / content.height() / picture.height());
    // The leftmost and rightmost boxes both made it into the picture, at their scaled places.
    double left = 1e300, right = -1e300;
    for (const Element& e : c.elements()) {
        if (!e.attached || e.kind != ElementKind::PhotoButton) continue;
        left = std::min(left, e.frame.x);
        right = std::max(right, e.frame.x);
    }
    for (double x : {left, right}) {
        bool found = false;
        for (int y = 0; y < picture.height() && !found; ++y)
            found = qAlpha(picture.pixel(int((x + 50 - c.bounds.x) * scale), y)) == 255;
        EXPECT_TRUE(found) << "no box at x " << x;
    }
}

// When the pixels cannot be had at the picture's scale, the scale is halved until they can:
// a smaller picture of the whole chart, with the same proportions.
TEST_F(ChartPicture, ShortOfMemoryTheScaleIsHalvedUntilThePictureFits)
{
    const ChartModel m = marriedFamily().build();
    const Canvas& c = canvasOf(m);
    const QSizeF content = contentSize(m);
    ASSERT_EQ(chartPictureScale(content), 1.0);
    struct Restore {
        ~Restore() { setPictureMemoryLimit(0); }
    } restore;
    // Room for the picture at a quarter of its scale, not at half of it.
    const QSize quarter(int(std::floor(content.width() / 4)), int(std::floor(content.height() / 4)));
    setPictureMemoryLimit(std::size_t(quarter.width()) * std::size_t(quarter.height()) * 4);
    const QImage picture = renderChartPicture(c, content);
    ASSERT_EQ(picture.size(), quarter);
    EXPECT_NEAR(double(picture.width()) / picture.height(), content.width() / content.height(), 0.02);
    // The whole chart at that scale: every box's middle is painted.
    for (const Element& e : c.elements()) {
        if (!e.attached || e.kind != ElementKind::Box) continue;
        const Point mid = e.frame.center();
        EXPECT_EQ(qAlpha(picture.pixel(int((mid.x - c.bounds.x) / 4), int((mid.y - c.bounds.y) / 4))), 255)
            << "box " << e.tag;
    }

    // Not even a pixel: no picture.
    setPictureMemoryLimit(1);
    EXPECT_TRUE(renderChartPicture(c, content).isNull());
}

TEST_F(ChartPicture, PhotoIsAspectFilledAndClippedToItsButton)
{
    const ChartModel m = marriedFamily().build();
    const Canvas& c = canvasOf(m);
    const Element& button = first(c, ElementKind::PhotoButton);
    const ElementId buttonId = ElementId(&button - c.elements().data());
    // 300 × 100: green, red, blue thirds. Aspect-fill shows the red middle third only.
    QImage photo(300, 100, QImage::Format_RGB32);
    photo.fill(Qt::green);
    {
        QPainter p(&photo);
        p.fillRect(100, 0, 100, 100, Qt::red);
        p.fillRect(200, 0, 100, 100, Qt::blue);
    }
    const PhotoLookup photos = [&](ElementId id) { return id == buttonId ? &photo : nullptr; };
    const QImage picture = renderChartPicture(c, contentSize(m), photos);
    const Rect f = button.frame;
    EXPECT_EQ(at(picture, c, f.x + 50, f.y + 50), qRgb(255, 0, 0));
    EXPECT_EQ(at(picture, c, f.x + 5, f.y + 5), qRgb(255, 0, 0));
    EXPECT_EQ(at(picture, c, f.x + 95, f.y + 95), qRgb(255, 0, 0));
    EXPECT_EQ(at(picture, c, f.x + 0.5, f.y + 50), 0xffffffffu);  // the border lies over the photo
    int spilled = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb p = picture.pixel(x, y);
            spilled += p == qRgb(0, 255, 0) || p == qRgb(0, 0, 255);
        }
    EXPECT_EQ(spilled, 0);
}

TEST_F(ChartPicture, LongNamesAreShortenedInsideTheirPlate)
{
    Family f = marriedFamily();
    f.user = "Bartholomew Maximilian Fitzgerald-Worthington";
    const ChartModel m = f.build();
    const Canvas& c = canvasOf(m);
    const Element& plate = first(c, ElementKind::NamePlate, f.user);
    const PlateText text = layoutPlateText(QString::fromStdString(f.user), QSizeF(100, 20));
    EXPECT_TRUE(text.shown.endsWith(QChar(0x2026))) << text.shown.toStdString();
    EXPECT_LT(text.shown.size(), QString::fromStdString(f.user).size());
    EXPECT_FALSE(layoutPlateText(QStringLiteral("Me"), QSizeF(100, 20)).shown.endsWith(QChar(0x2026)));

    // Nothing of the name in the plate's last points before its right edge, nor beyond it.
    const QImage picture = renderChartPicture(c, contentSize(m));
    const QRgb grey = at(picture, c, plate.frame.x + 1, plate.frame.y + 1);
    for (double y = plate.frame.y + 0.5; y < plate.frame.y + plate.frame.height; ++y) {
        EXPECT_EQ(at(picture, c, plate.frame.x + 98.5, y), grey);
        EXPECT_EQ(at(picture, c, plate.frame.x + 99.5, y), grey);
        EXPECT_EQ(at(picture, c, plate.frame.x + 0.5, y), grey);
    }
}

TEST(PhotoButtonAt, FindsTheTopmostButtonUnderThePoint)
{
    Canvas c;
    c.bounds = {0, 0, 600, 200};
    auto addBoxWithButton = [&](std::int64_t tag, Point centre) {
        const ElementId box = c.createBox(tag, Fill::Black);
        c.setCenter(box, centre);
        c.addSubview(box);
        const ElementId button = c.createPhotoButton(tag + 70, Fill::Black);
        c.setCenter(button, centre);
        c.addSubview(button);
        return button;
    };
    const ElementId a = addBoxWithButton(1, {50, 50});
    const ElementId b = addBoxWithButton(2, {250, 50});
    // A third button half over the first one, added last: it is on top.
    const ElementId over = addBoxWithButton(3, {100, 150});
    const ElementId plate = c.createNamePlate("A");
    c.setCenter(plate, {250, 110});
    c.addSubview(plate);

    struct Case {
        QPointF point;
        ElementId expected;
    };
    const Case cases[] = {
        {{10, 10}, a},           {{0, 0}, a},  // a frame holds its top-left corner...
        {{100, 50}, kNoElement},  // ...but not its right edge
        {{150, 50}, kNoElement},  // between boxes
        {{250, 99.9}, b},        {{75, 125}, over},  // where two buttons overlap, the later one
        {{75, 99}, a},           {{250, 110}, kNoElement},  // a plate is not a button
        {{-1, 50}, kNoElement},
    };
    const CanvasIndex index(c);
    for (const Case& k : cases) {
        EXPECT_EQ(photoButtonAt(c, k.point), k.expected) << k.point.x() << "," << k.point.y();
        EXPECT_EQ(photoButtonAt(c, index, k.point), k.expected) << k.point.x() << "," << k.point.y();
    }
    // Bringing the first button to the front puts it on top where they overlap.
    c.bringSubviewToFront(a);
    EXPECT_EQ(photoButtonAt(c, {75, 99}), a);
}

TEST(PhotoButtonAt, FindsButtonsInLargeChartsAndNothingBetweenThem)
{
    const ChartModel m = testing::buildBenchFamily(1000);
    const Canvas& c = canvasOf(m);
    ASSERT_GT(c.attachedCount(), 1000u);
    int checked = 0;
    for (std::size_t i = 0; i < c.elements().size(); i += 37) {
        const Element& e = c.elements()[i];
        if (!e.attached || e.kind != ElementKind::PhotoButton) continue;
        const Point centre = e.frame.center();
        EXPECT_EQ(photoButtonAt(c, {centre.x, centre.y}), ElementId(i));
        // Between two boxes of a row (boxes are 100 wide and at least 120 apart).
        EXPECT_EQ(photoButtonAt(c, {e.frame.x + 100 + 5, centre.y}), kNoElement);
        ++checked;
    }
    EXPECT_GT(checked, 10);
}

// Painting through the signature without an index must never use the index of a canvas that
// used to live at the same address.
TEST_F(ChartPicture, PaintingAReplacedCanvasUsesItsOwnElements)
{
    // The same window of content coordinates, around the middle of the chart, as a screen
    // would show it.
    auto paintWindow = [](const Canvas& c, const CanvasIndex* index) {
        QImage image(1500, 1030, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter p(&image);
        const QRectF window(-750, c.bounds.y, 1500, 1030);
        p.translate(-window.x(), -window.y());
        if (index)
            paintChart(p, c, *index, window);
        else
            paintChart(p, c, window);
        return image;
    };
    ChartModel m = testing::buildBenchFamily(200);
    ASSERT_GT(canvasOf(m).attachedCount(), 600u);
    const QImage before = paintWindow(canvasOf(m), nullptr);
    m = testing::buildBenchFamily(203);
    const Canvas& c = canvasOf(m);
    const CanvasIndex fresh(c);
    const QImage after = paintWindow(c, nullptr);
    EXPECT_EQ(after, paintWindow(c, &fresh));
    EXPECT_NE(after, before);
}

}  // namespace
}  // namespace chart
