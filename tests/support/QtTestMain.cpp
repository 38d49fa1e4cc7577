// Entry point for widget tests: one QApplication for the whole run, on the offscreen
// platform unless the caller chose another one.
//
// The offscreen platform's own display is 800 x 600, shorter than the phone's screen. Tests
// run on a display of 1280 x 1024 instead, where the window has the phone's full size, as on
// the virtual X server of the screenshot walk; DZ_TEST_SCREEN=<width>x<height> names another
// size (a laptop's short screen, say).
#include "platform/ClickGuard.h"

#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QTemporaryFile>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

// The offscreen platform with one display of the test's size, described in a file that
// lives as long as the process.
void configureOffscreenDisplay()
{
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (!platform.isEmpty() && platform != "offscreen") return;  // the caller's own choice
    QByteArray size = qgetenv("DZ_TEST_SCREEN");
    if (size.isEmpty()) size = "1280x1024";
    const QList<QByteArray> parts = size.split('x');
    bool okWidth = false;
    bool okHeight = false;
    const int width = parts.value(0).toInt(&okWidth);
    const int height = parts.value(1).toInt(&okHeight);
    if (parts.size() != 2 || !okWidth || !okHeight || width <= 0 || height <= 0) {
        std::fprintf(stderr, "DZ_TEST_SCREEN must read <width>x<height>, not %s\n", size.constData());
        std::exit(2);
    }
    static std::unique_ptr<QTemporaryFile> config;
    config =
        std::make_unique<QTemporaryFile>(QDir::tempPath() + QStringLiteral("/dz-test-screen-XXXXXX.json"));
    if (!config->open()) {
        std::fprintf(stderr, "could not write the offscreen display's description\n");
        std::exit(2);
    }
    config->write(QStringLiteral(R"({"screens": [{"name": "test", "x": 0, "y": 0, "width": %1, "height": %2,)"
                                 R"( "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})")
                      .arg(width)
                      .arg(height)
                      .toUtf8());
    config->flush();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config->fileName().toUtf8());
}

}  // namespace

int main(int argc, char** argv)
{
    configureOffscreenDisplay();
    // As the application's main names it, so that what the platform names after it (titles,
    // files, questions) reads as in the application.
    QCoreApplication::setApplicationName(QStringLiteral("DavevuveZezo"));
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    // Clicks reach the widgets as they do in the application.
    ui::installClickGuard();
    return RUN_ALL_TESTS();
}
