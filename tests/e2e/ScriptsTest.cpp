// Names in many scripts, from one character to five hundred, through the real form and chart:
// the form stores them as typed (capitalised where the script has case), the plates shorten the
// long ones with "…", and the chart picture draws every character with a real glyph — checked
// by glyph and by pixels: no character may render like a character that no font has.
#include "tests/e2e/Road.h"

#include "chart/render/PlateText.h"
#include "tests/support/InstalledFonts.h"

#include <QPainter>

#include <algorithm>
#include <set>

namespace road {
namespace {

struct Script {
    const char* name;
    const char16_t* sample;  // as typed
    const char16_t* stored;  // as the form stores it
};

void PrintTo(const Script& s, std::ostream* os)
{
    *os << s.name;
}

// `sample` repeated, with blanks between, cut to exactly `count` code points.
QString nameOf(const QString& sample, int count)
{
    QString text;
    while (text.toUcs4().size() < count) text += (text.isEmpty() ? QString() : QStringLiteral(" ")) + sample;
    const QList<uint> points = text.toUcs4().mid(0, count);
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(points.data()), points.size());
}

// One character drawn alone in the plates' font, white on black.
QImage drawn(char32_t character)
{
    const chart::PlateText text = chart::layoutPlateText(QString::fromUcs4(&character, 1), QSizeF(100, 20));
    QImage image(100, 20, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    QPainter p(&image);
    p.setPen(Qt::white);
    for (const QGlyphRun& run : text.runs) p.drawGlyphRun(QPointF(0, 0), run);
    return image;
}

// Whether the character has no glyph in any font (the font's glyph 0, the "missing glyph"),
// or draws exactly as a character that no font can have: a noncharacter, which Unicode never
// assigns. Both draw as an empty box, or as nothing at all.
bool drawsAsMissing(char32_t character)
{
    const chart::PlateText text = chart::layoutPlateText(QString::fromUcs4(&character, 1), QSizeF(100, 20));
    for (const QGlyphRun& run : text.runs)
        for (quint32 glyph : run.glyphIndexes())
            if (glyph == 0) return true;
    static const QImage missing = drawn(U'\uFDD0');
    return drawn(character) == missing;
}

class Scripts : public Road, public ::testing::WithParamInterface<Script> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(testsupport::fontsInstalled());
        Road::SetUp();
    }
};

TEST_F(Road, PixelCheckFindsACharacterThatNoFontHas)
{
    ASSERT_TRUE(testsupport::fontsInstalled());
    EXPECT_TRUE(drawsAsMissing(U'\uFDEF'));
    EXPECT_TRUE(drawsAsMissing(U'\U0010FFFF'));
    EXPECT_FALSE(drawsAsMissing(U'A'));
    // The pixels alone tell them apart too.
    EXPECT_TRUE(drawn(U'\uFDEF') == drawn(U'\uFDD0'));
    EXPECT_FALSE(drawn(U'A') == drawn(U'\uFDD0'));
}

// How many pixels of the plate's rectangle in the picture are lighter than the plate: the name
// is drawn white (or in colour) on grey.
int inkUnder(const QImage& picture, double scale, const chart::Canvas& canvas, const chart::Element& plate)
{
    const QRect r(QPoint(int((plate.frame.x - canvas.bounds.x) * scale),
                         int((plate.frame.y - canvas.bounds.y) * scale)),
                  QSize(int(plate.frame.width * scale), int(plate.frame.height * scale)));
    int ink = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const QRgb p = picture.pixel(x, y);
            ink += std::max({qRed(p), qGreen(p), qBlue(p)}) > 128;
        }
    return ink;
}

TEST_P(Scripts, NamesOfOneToFiveHundredCharactersAreStoredShortenedAndDrawn)
{
    const QString sample = QString::fromUtf16(GetParam().sample);
    const QString longName = nameOf(sample, 500);
    const QString shortName = nameOf(sample, 1);

    // Text outside Latin-1 cannot be typed with keys here: it is set and its editing ended.
    auto enter = [&](std::int64_t row, const QString& text) {
        ui::TextField* f = field(formTable(), 0, row);
        ASSERT_NE(f, nullptr);
        f->becomeFirstResponder();
        f->setText(text);
        QTest::keyClick(f, Qt::Key_Return);
        settle();
    };
    enter(0, longName);
    enter(1, shortName);
    enter(3, sample);
    const QString stored = QString::fromUtf16(GetParam().stored);
    const std::string storedLong = nameOf(stored, 500).toStdString();
    EXPECT_EQ(form()->kinvorraVal()[0], storedLong);
    EXPECT_EQ(form()->kinvorraVal()[1], nameOf(stored, 1).toStdString());
    EXPECT_EQ(form()->kinvorraVal()[3], stored.toStdString());

    buildTree();
    ASSERT_NE(chart(), nullptr);
    EXPECT_EQ(chart()->state().kinvorraSibling.front(), storedLong);

    // Every plate shows its whole name, or its start and "…"; and every character on the chart
    // draws with a glyph.
    std::set<char32_t> characters;
    bool shortened = false;
    for (const chart::Element& e : chart()->scene().scrollSubview.elements()) {
        if (e.kind != chart::ElementKind::NamePlate) continue;
        const QString text = QString::fromStdString(e.text);
        const chart::PlateText plate = chart::layoutPlateText(text, QSizeF(e.frame.width, e.frame.height));
        if (plate.shown != text) {
            EXPECT_TRUE(plate.shown.endsWith(QChar(0x2026))) << plate.shown.toStdString();
            shortened = true;
        }
        for (char32_t c : text.toUcs4())
            if (!QChar::isSpace(c) && QChar::category(c) != QChar::Other_Format) characters.insert(c);
    }
    EXPECT_TRUE(shortened);
    for (char32_t c : characters) EXPECT_FALSE(drawsAsMissing(c)) << "U+" << std::hex << std::uint32_t(c);

    // The chart picture that "Preview" hands on has the names drawn on their plates.
    const chart::Canvas& canvas = chart()->scene().scrollSubview;
    const double contentWidth = chart()->scene().scrollviewwidth;
    chooseMenuRow(2);
    ASSERT_NE(exportScreen(), nullptr);
    const QImage picture =
        exportScreen()->imageC().qimage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    ASSERT_FALSE(picture.isNull());
    const double scale = picture.width() / contentWidth;
    int named = 0;
    for (const chart::Element& e : canvas.elements()) {
        if (!e.attached || e.kind != chart::ElementKind::NamePlate || e.text.empty()) continue;
        ++named;
        EXPECT_GT(inkUnder(picture, scale, canvas, e), 20) << e.text;
    }
    EXPECT_EQ(named, 3);
}

INSTANTIATE_TEST_SUITE_P(
    Names, Scripts,
    ::testing::Values(
        Script{"LatinDiacritics", u"élodie ñúñez-łukasiewicz", u"Élodie Ñúñez-łukasiewicz"},
        Script{"Cyrillic", u"мария иванова", u"Мария Иванова"},
        Script{"Greek", u"ελένη παπαδοπούλου", u"Ελένη Παπαδοπούλου"},
        Script{"Arabic", u"فاطمة الزهراء", u"فاطمة الزهراء"}, Script{"Hebrew", u"שרה כהן", u"שרה כהן"},
        Script{"Devanagari", u"प्रिया शर्मा", u"प्रिया शर्मा"}, Script{"Chinese", u"王小明", u"王小明"},
        Script{"Japanese", u"さくら 田中", u"さくら 田中"},
        Script{"Emoji", u"👨‍👩‍👧 ana 🌳😀", u"👨‍👩‍👧 Ana 🌳😀"}),
    [](const ::testing::TestParamInfo<Script>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace road
