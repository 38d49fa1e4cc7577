// chartpng: reads one family as JSON on standard input (chartdump's input), builds its chart as
// the chart screen does, and writes the chart picture that "Preview" makes of it as a PNG.
//
// Exit status: 0 done, 1 the input could not be read or the picture not written (or memory ran
// out), 2 the input is not a family. Every failure is one line on standard error.

#include <QGuiApplication>

#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <new>
#include <string>

#include "chart/png/ChartPng.h"
#include "resources/Resources.h"
#include "tools/chartdump/ChartDump.h"
#include "tools/chartpng/OutputFile.h"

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

// Reads, builds, paints and writes; failures return their status. Out of memory throws.
int run(const std::string& output, char* program)
{
    // The whole input is read and the chart built before anything else, so that bad input
    // costs no start-up and leaves no file behind.
    chart::ChartModel model;
    {
        std::string all;
        if (const int error = chartdump::readAll(STDIN_FILENO, all))
            return fail(1, std::string("cannot read the input: ") + std::strerror(error));
        try {
            const chartdump::Family family = chartdump::parseFamily(all);
            model = chart::buildChart(family.input, family.rootViewSize, family.contentViewFrame);
        } catch (const std::bad_alloc&) {
            throw;
        } catch (const std::exception& e) {
            return fail(2, e.what());
        }
    }

    // The output is looked at and opened before the painting, which a path that cannot be
    // written would waste.
    chartpng::OutputFile file;
    std::string why;
    if (!file.open(output, why)) return fail(1, "cannot write " + output + ": " + why);

    // Names need a GUI application for their fonts; unless told otherwise it draws off screen.
    qInstallMessageHandler(quiet);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // No event loop runs here, so the plain dispatcher does, and it starts faster than GLib's.
    if (!qEnvironmentVariableIsSet("QT_NO_GLIB")) qputenv("QT_NO_GLIB", "1");
    int qtArgc = 1;
    char* qtArgv[] = {program, nullptr};
    QGuiApplication app(qtArgc, qtArgv);
    // The platform plugin is loaded; nothing else here needs a plugin (PNG is built in), so
    // reading pictures need not search the plugin folders first.
    QCoreApplication::setLibraryPaths({});
    initApplicationResources();

    const chart::Canvas& canvas = model.scene.scrollSubview;
    const QSizeF content(model.scene.scrollviewwidth, model.scene.scrollviewHeight);
    // Unlike QSaveFile this does not wait for the disk to confirm the bytes: that wait costs
    // more than the whole drawing, and a picture lost to a power cut can simply be made again.
    QString error;
    if (!chart::writeChartPng(file.device(), canvas, content, {}, {}, &error))
        return fail(1, "cannot write " + output + ": " + error.toStdString());
    if (!file.commit(why)) return fail(1, "cannot write " + output + ": " + why);
    // Done: leave without tearing down the fonts and the application, which takes longer than
    // the drawing did and frees nothing the system does not free anyway.
    std::cout.flush();
    std::cerr.flush();
    std::_Exit(0);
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

    // A reader that goes away, or a file size limit, is a failed write with its reason, not a
    // signal that ends the program without a word.
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGXFSZ, SIG_IGN);
    try {
        return run(output, argv[0]);
    } catch (const std::bad_alloc&) {
        return fail(1, "out of memory");
    }
}
