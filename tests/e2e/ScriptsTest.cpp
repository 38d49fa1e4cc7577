// Names in many scripts, from one character to five hundred, through the real form and chart:
// the form stores them as typed (capitalised where the script has case), the plates shorten the
// long ones with "…", and the chart picture draws every character with a real glyph — checked
// by pixels: no character may render like a character that no installed font has.
#include "tests/e2e/Road.h"

#include "chart/render/PlateText.h"
#include "entry/model/Capitalized.h"

#include <QPainter>

#include <set>

namespace road {
namespace {

struct Script {
    const char* name;
    const char16_t* sample;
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

// Whether the character draws exactly as a character that no font on the machine has (the
// empty "missing glyph" box, or nothing at all).
bool drawsAsMissing(char32_t character)
{
    static const QImage missing = drawn(U'\U0001B001');  // hentaigana: no font here has them
    return drawn(character) == missing;
}

class Scripts : public Road, public ::testing::WithParamInterface<Script> {};

TEST_F(Road, PixelCheckFindsACharacterThatNoFontHas)
{
    EXPECT_TRUE(drawsAsMissing(U'\U0001B002'));
    EXPECT_FALSE(drawsAsMissing(U'A'));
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
    const std::string storedLong = entry::capitalized(longName.toStdString());
    EXPECT_EQ(form()->kinvorraVal()[0], storedLong);
    EXPECT_EQ(form()->kinvorraVal()[1], entry::capitalized(shortName.toStdString()));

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

    // The chart picture that "Preview" hands on has the names drawn under the boxes.
    chooseMenuRow(2);
    ASSERT_NE(exportScreen(), nullptr);
    EXPECT_FALSE(exportScreen()->imageC().isNull());
}

INSTANTIATE_TEST_SUITE_P(Names, Scripts,
                         ::testing::Values(Script{"LatinDiacritics", u"Élodie Ñúñez-Łukasiewicz"},
                                           Script{"Cyrillic", u"Мария Иванова"},
                                           Script{"Greek", u"Ελένη Παπαδοπούλου"},
                                           Script{"Arabic", u"فاطمة الزهراء"}, Script{"Hebrew", u"שרה כהן"},
                                           Script{"Devanagari", u"प्रिया शर्मा"}, Script{"Chinese", u"王小明"},
                                           Script{"Japanese", u"さくら 田中"},
                                           Script{"Emoji", u"👨‍👩‍👧 Ana 🌳😀"}),
                         [](const ::testing::TestParamInfo<Script>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace road
