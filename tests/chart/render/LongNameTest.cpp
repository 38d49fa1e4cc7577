// Long names on name plates: only the start of a name is laid out, and what it shows is exactly
// what laying out all of it would show. What a long name costs against a short one is measured
// by chart_png_bench (its long-name row), where a loaded machine cannot fail the build.
#include "chart/render/PlateText.h"

#include <QFontMetricsF>

#include <gtest/gtest.h>

namespace chart {
namespace {

const QSizeF kPlate(100, 20);

QString repeated(const QString& piece, int times)
{
    QString out;
    for (int i = 0; i < times; ++i) out += piece;
    return out;
}

// The longest name a form field takes (32,766 UTF-16 units), of "a😀".
QString longestName()
{
    return repeated(QString::fromUtf8("a\xF0\x9F\x98\x80"), 10922);
}

// What Qt shows when it shortens the whole name, laid out on one line.
QString shortenedWhole(QString name)
{
    for (QChar& c : name)
        if (c == u'\n' || c == u'\t') c = u' ';
    return QFontMetricsF(plateFont()).elidedText(name, Qt::ElideRight, kPlate.width() - 2 * kPlateTextInset);
}

TEST(LongNames, ShowWhatShorteningTheWholeNameShows)
{
    const QString alef = QString::fromUtf8("\xD7\x90");
    const QString names[] = {
        repeated(QString::fromUtf8("a\xF0\x9F\x98\x80"), 400),
        repeated(QStringLiteral("Bartholomew "), 60),
        repeated(QString::fromUtf8("\xD9\x85\xD8\xAD\xD9\x85\xD8\xAF "), 150),  // Arabic, joined letters
        repeated(QStringLiteral("1 "), 300) + alef,  // its direction is set far past the plate
        repeated(QStringLiteral("Ann "), 100) + QChar(0x202B) + alef + QChar(0x202C) + QChar(0x2067) +
            QChar(0x200F),
        repeated(QString::fromUtf8("\xE7\x8E\x8B\xE5\xB0\x8F\xE6\x98\x8E"), 200),  // Chinese
        repeated(QString::fromUtf8("\xE0\xA4\x85\xE0\xA4\xB0\xE0\xA5\x8D\xE0\xA4\x9C\xE0\xA5\x81"), 150),
        repeated(
            QString::fromUtf8("\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7"),
            200),
        repeated(QStringLiteral("Line\nBreak\t"), 80),
        repeated(QStringLiteral("i"), 62) + QString::fromUtf8("\xF0\x9F\x98\x80") +
            repeated(QStringLiteral("W"), 300),
    };
    for (const QString& name : names) {
        SCOPED_TRACE(name.left(40).toStdString());
        const PlateText text = layoutPlateText(name, kPlate);
        EXPECT_EQ(text.shown, shortenedWhole(name));
        EXPECT_EQ(text.rightToLeft, name.isRightToLeft());
    }
}

// Names of characters that draw nothing of their own: a letter with as many marks as a field
// takes or more, joiners, direction controls. A long run of them keeps only its start, so a
// plate lays out no more of such a name than of a plain name as long (it laid out all of it,
// for seconds). The work is counted in units handed to the text engine, which a busy machine
// cannot change.
TEST(LongNames, NamesOfMarksJoinersAndDirectionControlsCostWhatPlainNamesCost)
{
    const QString acute(QChar(0x0301));
    const QString embedded = QString(QChar(0x202B)) + QChar(0x202C);  // opened and closed again
    const QString zwsp(QChar(0x200B));
    struct Case {
        const char* what;
        QString name;
        QString shown;
    };
    const Case cases[] = {
        {"a letter with 32,765 marks", "a" + repeated(acute, 32765), "a" + repeated(acute, 32)},
        {"a letter with 100,000 marks", "a" + repeated(acute, 100000), "a" + repeated(acute, 32)},
        {"32,766 joiners", repeated(QChar(0x200D), 32766), repeated(QChar(0x200D), 32)},
        {"100,000 direction controls", repeated(QChar(0x202B), 100000), repeated(QChar(0x202B), 32)},
        {"50,000 empty embeddings", repeated(embedded, 50000), repeated(embedded, 16)},
        {"marks between zero-width spaces", "a" + repeated(acute + zwsp, 16383),
         "a" + repeated(acute + zwsp, 16)},
        {"a name among direction controls", "Ann" + repeated(embedded, 50000) + " Bob",
         "Ann" + repeated(embedded, 16) + " Bob"},
    };
    auto unitsLaidOut = [](const QString& name) {
        const qsizetype before = detail::unitsLaidOut();
        layoutPlateText(name, kPlate);
        return detail::unitsLaidOut() - before;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const qsizetype plain = unitsLaidOut(QString(c.name.size(), u'a'));
        const qsizetype units = unitsLaidOut(c.name);
        EXPECT_LE(units, 4 * plain) << "plain " << plain;
        EXPECT_EQ(layoutPlateText(c.name, kPlate).shown, c.shown);
        std::printf("%s: %lld units laid out, %lld for a plain name as long\n", c.what, (long long)units,
                    (long long)plain);
    }
}

TEST(LongNames, PaintingRemembersWhatANameShortensTo)
{
    for (const QString& name :
         {longestName(), QStringLiteral("Me"), QString::fromUtf8("\xD7\x93\xD7\x95\xD7\x93")}) {
        SCOPED_TRACE(name.left(20).toStdString());
        const std::string utf8 = name.toStdString();
        const PlateText direct = layoutPlateText(name, kPlate);
        for (int pass = 0; pass < 2; ++pass) {
            const PlateText painted = cachedPlateText(utf8, kPlate);
            EXPECT_EQ(painted.shown, direct.shown);
            EXPECT_EQ(painted.rightToLeft, direct.rightToLeft);
            ASSERT_EQ(painted.runs.size(), direct.runs.size());
            for (qsizetype i = 0; i < painted.runs.size(); ++i) {
                EXPECT_EQ(painted.runs[i].glyphIndexes(), direct.runs[i].glyphIndexes());
                EXPECT_EQ(painted.runs[i].positions(), direct.runs[i].positions());
            }
        }
        // Another plate size is another entry.
        EXPECT_LE(cachedPlateText(utf8, QSizeF(200, 20)).shown.size(), name.size());
    }
}

}  // namespace
}  // namespace chart
