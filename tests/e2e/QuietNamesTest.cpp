// Names as long as a field takes, made of characters that draw nothing of their own (a letter
// with its marks, joiners, direction controls), cost the window what plain names as long do:
// filling the five fields of the user and the parents and grandparents, building the chart,
// dragging it, "Preview". They froze it for seconds at each step. Each step is timed against the
// same step with plain names, the fastest of a few rounds each, taken in turn so that other
// work on the machine slows both alike; the figures are printed for the record.
#include "tests/e2e/Road.h"

#include <QClipboard>
#include <QElapsedTimer>

#include <algorithm>
#include <array>
#include <cstdio>

namespace road {
namespace {

QString repeated(const QString& piece, int times)
{
    QString out;
    for (int i = 0; i < times; ++i) out += piece;
    return out;
}

constexpr std::array<const char*, 4> kSteps{"filling the fields", "Build", "a drag of the chart", "Preview"};
using Times = std::array<double, kSteps.size()>;

class QuietNames : public Road {
protected:
    static double since(QElapsedTimer& clock) { return double(clock.nsecsElapsed()) / 1e6; }

    // The road from the filled form to "Preview" and back to the form, each step timed in ms.
    Times road(const QString& name)
    {
        Times times{};
        QElapsedTimer clock;
        clock.start();
        // Each name pasted over what the field held, and its editing ended with Return.
        for (std::int64_t row : {0, 1, 3, 4, 5}) {
            ui::TextField* f = field(formTable(), 0, row);
            QTest::mouseClick(f, Qt::LeftButton, {}, QPoint(6, f->height() / 2));
            f->selectAll();
            QGuiApplication::clipboard()->setText(name);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::ControlModifier);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            settle();
        }
        times[0] = since(clock);

        clock.restart();
        buildTree();
        EXPECT_NE(chart(), nullptr);
        if (!chart()) return times;
        chart()->scrollSubview()->repaint();
        times[1] = since(clock);

        // Dragged by a press, two moves and a release on the chart; each move paints it.
        times[2] = 1e9;
        QWidget* viewport = chart()->ScrollView()->viewport();
        for (int i = 0; i < 3; ++i) {
            const QPoint at = viewport->rect().center();
            QWidget* under = viewport->childAt(at) ? viewport->childAt(at) : viewport;
            const QPoint p = under->mapFrom(viewport, at);
            const QPoint way = i % 2 ? QPoint(-40, -30) : QPoint(40, 30);
            clock.restart();
            QTest::mousePress(under, Qt::LeftButton, {}, p);
            QTest::mouseMove(under, p + way / 2);
            chart()->scrollSubview()->repaint();
            QTest::mouseMove(under, p + way);
            chart()->scrollSubview()->repaint();
            QTest::mouseRelease(under, Qt::LeftButton, {}, p + way);
            times[2] = std::min(times[2], since(clock));
        }

        clock.restart();
        chooseMenuRow(2);
        EXPECT_NE(exportScreen(), nullptr);
        if (!exportScreen()) return times;
        times[3] = since(clock);

        tap(exportScreen()->backButton());
        tap(chart()->view()->findChild<ui::Button*>("backBtn"));
        EXPECT_EQ(nav()->topViewController(), form());
        return times;
    }
};

TEST_F(QuietNames, CostWhatPlainNamesAsLongCostOnTheWholeRoad)
{
    const QString embedded = QString(QChar(0x202B)) + QChar(0x202C);  // opened and closed again
    struct Kind {
        const char* what;
        QString name;
    };
    // As long as a field takes: 32,766 UTF-16 units.
    const Kind kinds[] = {
        {"plain", QString(32766, u'a')},
        {"a letter and its marks", "a" + QString(32765, QChar(0x0301))},
        {"joiners", QString(32766, QChar(0x200D))},
        {"direction controls", repeated(embedded, 16383)},
    };
    constexpr int kRounds = 2;
    std::array<Times, std::size(kinds)> fastest;
    for (Times& t : fastest) t.fill(1e9);
    for (int round = 0; round < kRounds; ++round)
        for (std::size_t k = 0; k < std::size(kinds); ++k) {
            const Times t = road(kinds[k].name);
            if (HasFailure()) return;
            for (std::size_t s = 0; s < kSteps.size(); ++s) fastest[k][s] = std::min(fastest[k][s], t[s]);
        }
    for (std::size_t k = 0; k < std::size(kinds); ++k) {
        std::printf("%-24s", kinds[k].what);
        for (std::size_t s = 0; s < kSteps.size(); ++s) std::printf("  %s %.0f ms", kSteps[s], fastest[k][s]);
        std::printf("\n");
    }
    // Each step took seconds with names of marks; a few times plain, and a tenth of a second
    // for what a busy machine adds, holds.
    for (std::size_t k = 1; k < std::size(kinds); ++k)
        for (std::size_t s = 0; s < kSteps.size(); ++s)
            EXPECT_LT(fastest[k][s], 4 * fastest[0][s] + 100) << kinds[k].what << ", " << kSteps[s];
}

}  // namespace
}  // namespace road
