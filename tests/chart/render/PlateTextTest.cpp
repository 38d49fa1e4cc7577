#include "chart/render/PlateText.h"
#include "tests/support/InstalledFonts.h"

#include <QImage>
#include <QPainter>
#include <QRawFont>

#include <gtest/gtest.h>

namespace chart {
namespace {

const QSizeF kPlate(100, 20);

// Glyphs that no installed font had for their character: the fonts' "missing glyph" (glyph
// 0), which draws as an empty box.
int missingGlyphs(const PlateText& text)
{
    int missing = 0;
    for (const QGlyphRun& run : text.runs)
        for (quint32 glyph : run.glyphIndexes()) missing += glyph == 0;
    return missing;
}

// The plate as painted: grey, the name in white.
QImage paintPlate(const PlateText& text)
{
    QImage image(kPlate.toSize(), QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(64, 64, 64));
    QPainter p(&image);
    p.setPen(Qt::white);
    for (const QGlyphRun& run : text.runs) p.drawGlyphRun(QPointF(0, 0), run);
    return image;
}

int inkedPixels(const QImage& image)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) n += image.pixel(x, y) != qRgb(64, 64, 64);
    return n;
}

TEST(PlateText, NamesInEveryCommonScriptFindGlyphs)
{
    ASSERT_TRUE(testsupport::fontsInstalled());
    struct Case {
        const char* script;
        const char16_t* name;
    };
    const Case cases[] = {
        {"Latin", u"Zoë Ångström"}, {"Greek", u"Αλέξανδρος"},     {"Cyrillic", u"Александр"},
        {"Arabic", u"محمد علي"},    {"Hebrew", u"דוד לוי"},       {"Devanagari", u"अर्जुन"},
        {"Chinese", u"王小明"},     {"Japanese", u"さくら 山田"}, {"Korean", u"김민준"},
        {"Thai", u"สมชาย"},         {"Emoji", u"Ana 😀🌳"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.script);
        const PlateText text = layoutPlateText(QString::fromUtf16(k.name), kPlate);
        ASSERT_FALSE(text.runs.isEmpty());
        EXPECT_EQ(missingGlyphs(text), 0);
        EXPECT_GT(inkedPixels(paintPlate(text)), 20);
    }
}

TEST(PlateText, MissingGlyphsAreDetected)
{
    // Noncharacters: Unicode never assigns them, so no font has them. This keeps the check above
    // honest.
    const PlateText text = layoutPlateText(QString::fromUtf16(u"\uFDD0\U0010FFFF"), kPlate);
    EXPECT_GT(missingGlyphs(text), 0);
}

// Where the glyph of `character` is, left to right, or -1.
double glyphX(const PlateText& text, const QString& character)
{
    for (const QGlyphRun& run : text.runs) {
        const QList<quint32> wanted = run.rawFont().glyphIndexesForString(character);
        if (wanted.isEmpty() || wanted[0] == 0) continue;
        const QList<quint32> glyphs = run.glyphIndexes();
        for (qsizetype i = 0; i < glyphs.size(); ++i)
            if (glyphs[i] == wanted[0]) return run.positions()[i].x();
    }
    return -1;
}

TEST(PlateText, RightToLeftNamesReadFromTheRight)
{
    ASSERT_TRUE(testsupport::fontsInstalled());
    const PlateText text = layoutPlateText(QString::fromUtf16(u"אבג"), kPlate);
    EXPECT_TRUE(text.rightToLeft);
    const double alef = glyphX(text, QString::fromUtf16(u"א"));
    const double bet = glyphX(text, QString::fromUtf16(u"ב"));
    const double gimel = glyphX(text, QString::fromUtf16(u"ג"));
    ASSERT_GE(alef, 0);
    EXPECT_GT(alef, bet);
    EXPECT_GT(bet, gimel);

    // Shortened, a right-to-left name loses its end, which is on its left.
    const PlateText longName =
        layoutPlateText(QString::fromUtf16(u"אברהם בן יצחק בן יעקב הכהן מירושלים"), kPlate);
    ASSERT_TRUE(longName.shown.endsWith(QChar(0x2026)));
    const double ellipsis = glyphX(longName, QString(QChar(0x2026)));
    ASSERT_GE(ellipsis, 0);
    EXPECT_LT(ellipsis, glyphX(longName, QString::fromUtf16(u"א")));

    EXPECT_FALSE(layoutPlateText(QStringLiteral("Ann"), kPlate).rightToLeft);
}

TEST(PlateText, FitsOnOneCentredLine)
{
    ASSERT_TRUE(testsupport::fontsInstalled());
    for (const QString& name :
         {QStringLiteral("Al"), QStringLiteral("Maximilian Alexander Long"), QStringLiteral("Two\nLines")}) {
        SCOPED_TRACE(name.toStdString());
        const PlateText text = layoutPlateText(name, kPlate);
        double left = 1e9, right = -1e9, top = 1e9;
        for (const QGlyphRun& run : text.runs) {
            const QRectF box = run.boundingRect();
            left = std::min(left, box.left());
            right = std::max(right, box.right());
            top = std::min(top, box.top());
        }
        EXPECT_GE(left, kPlateTextInset - 1);
        EXPECT_LE(right, kPlate.width() - kPlateTextInset + 1);
        // Centred: about as much room on either side.
        EXPECT_NEAR(left, kPlate.width() - right, 3);
        EXPECT_FALSE(text.shown.contains(u'\n'));
    }
}

// A plate keeps the first 32 marks of a letter: a font stacks them over or under it, and from
// the fourth on they lie beyond the plate's edges, so a letter with all the marks a field takes
// looks as it does with eight.
TEST(PlateText, ALetterWithThousandsOfMarksLooksAsWithEight)
{
    ASSERT_TRUE(testsupport::fontsInstalled());
    for (char16_t mark : {u'\u0301', u'\u0316', u'\u0308'}) {
        SCOPED_TRACE(int(mark));
        const QImage eight = paintPlate(layoutPlateText("a" + QString(8, QChar(mark)), kPlate));
        EXPECT_GT(inkedPixels(eight), inkedPixels(paintPlate(layoutPlateText("a", kPlate))));
        EXPECT_EQ(paintPlate(layoutPlateText("a" + QString(32765, QChar(mark)), kPlate)), eight);
    }
}

}  // namespace
}  // namespace chart
