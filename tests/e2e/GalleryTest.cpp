// The photo library's own file dialog, opened from the chart: the chart stays in sight behind
// it, dimmed as under an alert, until the dialog is answered.
#include "tests/e2e/Road.h"

#include <QFileDialog>
#include <QTimer>

#include <cstdlib>
#include <functional>

namespace road {
namespace {

class Gallery : public Road {
protected:
    void SetUp() override
    {
        Road::SetUp();
        ui::ImagePickerController::setFileDialog({});
        // The dialog opens on the test's Pictures folder, which holds a photo.
        ASSERT_TRUE(QDir().mkpath(picturesFolder()));
        QFile dirs(m_tmp.filePath("config/user-dirs.dirs"));
        ASSERT_TRUE(QDir().mkpath(m_tmp.filePath("config")) && dirs.open(QIODevice::WriteOnly));
        dirs.write("XDG_PICTURES_DIR=\"" + picturesFolder().toUtf8() + "\"\n");
        preparePortrait(QColor(230, 180, 150));
        ASSERT_TRUE(QFile::copy(m_dialogAnswer, picturesFolder() + "/portrait.png"));
    }

    // Runs `act` with the file dialog once it is on screen. The dialog runs its own event
    // loop, so this waits inside that loop.
    static void whenDialogShows(std::function<void(QFileDialog*)> act)
    {
        auto* poll = new QTimer;
        QObject::connect(poll, &QTimer::timeout, poll, [poll, act = std::move(act)] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* dialog = qobject_cast<QFileDialog*>(w);
                if (!dialog || !dialog->isVisible()) continue;
                poll->stop();
                poll->deleteLater();
                (void)QTest::qWaitForWindowExposed(dialog);
                act(dialog);
                return;
            }
        });
        poll->start(20);
    }

    // A screenshot of the window with the dialog over it, as the display shows them.
    void screenshotWithDialog(const char* name, QWidget* dialog) const
    {
        const QByteArray dir = qgetenv("DZ_SCREENSHOT_DIR");
        if (dir.isEmpty()) return;
        settle();
        QTest::qWait(100);
        const QRect area = window()->frameGeometry().united(dialog->frameGeometry());
        QPixmap shot;
        if (QGuiApplication::platformName() == QLatin1String("xcb"))
            shot = window()->screen()->grabWindow(0, area.x(), area.y(), area.width(), area.height());
        if (shot.isNull()) {
            shot = QPixmap(area.size());
            shot.fill(Qt::black);
            QPainter p(&shot);
            p.drawPixmap(window()->geometry().topLeft() - area.topLeft(), window()->grab());
            p.drawPixmap(dialog->geometry().topLeft() - area.topLeft(), dialog->grab());
        }
        QDir().mkpath(QString::fromUtf8(dir));
        shot.save(QString::fromUtf8(dir) + "/" + name + ".png");
    }
};

// Whether `shown` is `before` at 60 % of its brightness, give or take a little.
bool dimmed(QColor before, QColor shown)
{
    auto near = [](int b, int s) { return std::abs(b * 6 / 10 - s) <= 3; };
    return near(before.red(), shown.red()) && near(before.green(), shown.green()) &&
        near(before.blue(), shown.blue());
}

TEST_F(Gallery, TheDialogOpensOverTheChartStillInSight)
{
    typeRow(0, "ada");
    typeRow(1, "ben");
    buildTree();
    ASSERT_NE(chart(), nullptr);
    ChartContentView* content = chart()->scrollSubview();
    const QRectF button = content->widgetRect(chart()->scene().scrollSubview.frameOf(usersButton()));
    settle();
    const QImage before = window()->grab().toImage();

    int samples = 0;
    int dimmedSamples = 0;
    whenDialogShows([&](QFileDialog* dialog) {
        const QImage during = window()->grab().toImage();
        for (int y = 1; y < 10; ++y) {
            for (int x = 1; x < 10; ++x) {
                const QPoint at(before.width() * x / 10, before.height() * y / 10);
                ++samples;
                if (dimmed(before.pixelColor(at), during.pixelColor(at))) ++dimmedSamples;
            }
        }
        screenshotWithDialog("05-photo-gallery-dialog", dialog);
        dialog->reject();
    });
    QTest::mouseClick(content, Qt::LeftButton, {}, button.center().toPoint());
    ASSERT_EQ(answer({}, "Gallery"), "Choose Media Type");
    ASSERT_TRUE(QTest::qWaitFor([&] { return samples > 0; }));
    // The whole chart, bar the odd pixel that changed meanwhile (the tapped button's look).
    EXPECT_GE(dimmedSamples, samples - 3)
        << dimmedSamples << " of " << samples << " points are the chart dimmed";

    // Cancelled: the chart as it was.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !chart()->picker()->presentingViewController(); }));
    settle();
    EXPECT_EQ(window()->grab().toImage().pixelColor(before.width() / 2, before.height() / 2),
              before.pixelColor(before.width() / 2, before.height() / 2));
}

}  // namespace
}  // namespace road
