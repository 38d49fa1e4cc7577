// chartpng: reads one family as JSON on standard input (chartdump's input), builds its chart as
// the chart screen does, and writes the chart picture that "Preview" makes of it as a PNG.

#include <QGuiApplication>
#include <QTemporaryFile>

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <iterator>
#include <string>

#include "chart/render/ChartPng.h"
#include "resources/Resources.h"
#include "tools/chartdump/ChartDump.h"

namespace {

int usage()
{
    std::cerr << "usage: chartpng -o FILE < family.json\n";
    return 2;
}

int fail(int status, const std::string& message)
{
    std::cerr << "chartpng: " << message << '\n';
    return status;
}

// Qt's own messages (platform notes, font warnings) are not for the user of this tool.
void quiet(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtFatalMsg) std::cerr << "chartpng: " << message.toStdString() << '\n';
}

}  // namespace

int main(int argc, char** argv)
{
    std::string output;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "-o" && i + 1 < argc && argv[i + 1][0] != '\0') {
            output = argv[++i];
        } else {
            return usage();
        }
    }
    if (output.empty()) return usage();

    // The whole input is read and the chart built before anything else, so that bad input
    // costs no start-up and leaves no file behind.
    chart::ChartModel model;
    try {
        const std::string all{std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>()};
        const chartdump::Family family = chartdump::parseFamily(all);
        model = chart::buildChart(family.input, family.rootViewSize, family.contentViewFrame);
    } catch (const std::exception& e) {
        return fail(2, e.what());
    }

    // Names need a GUI application for their fonts; unless told otherwise it draws off screen.
    qInstallMessageHandler(quiet);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // No event loop runs here, so the plain dispatcher does, and it starts faster than GLib's.
    if (!qEnvironmentVariableIsSet("QT_NO_GLIB")) qputenv("QT_NO_GLIB", "1");
    int qtArgc = 1;
    char* qtArgv[] = {argv[0], nullptr};
    QGuiApplication app(qtArgc, qtArgv);
    // The platform plugin is loaded; nothing else here needs a plugin (PNG is built in), so
    // reading pictures need not search the plugin folders first.
    QCoreApplication::setLibraryPaths({});
    initApplicationResources();

    const chart::Canvas& canvas = model.scene.scrollSubview;
    const QSizeF content(model.scene.scrollviewwidth, model.scene.scrollviewHeight);
    // Written under a temporary name beside the file and renamed over it when complete, so a
    // failure leaves no file and nobody sees half a picture. Unlike QSaveFile this does not
    // wait for the disk to confirm the bytes: that wait costs more than the whole drawing, and
    // a picture lost to a power cut can simply be made again.
    const QString path = QString::fromStdString(output);
    QTemporaryFile file(path + QStringLiteral(".XXXXXX"));
    if (!file.open()) return fail(1, "cannot write " + output + ": " + file.errorString().toStdString());
    QString error;
    if (!chart::writeChartPng(file, canvas, content, {}, {}, &error) || !file.flush())
        return fail(1,
                    "cannot write " + output + ": " +
                        (error.isEmpty() ? file.errorString() : error).toStdString());
    // A temporary file is private to its owner; the picture gets the permissions of a new file.
    const mode_t mask = umask(0);
    umask(mask);
    if (fchmod(file.handle(), 0666 & ~mask) != 0 ||
        std::rename(QFile::encodeName(file.fileName()).constData(), QFile::encodeName(path).constData()) != 0)
        return fail(1, "cannot write " + output + ": " + std::strerror(errno));
    file.setAutoRemove(false);
    // Done: leave without tearing down the fonts and the application, which takes longer than
    // the drawing did and frees nothing the system does not free anyway.
    std::cout.flush();
    std::cerr.flush();
    std::_Exit(0);
}
