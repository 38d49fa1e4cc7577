// chartpng: reads one family as JSON on standard input (chartdump's input), builds its chart as
// the chart screen does, and writes the chart picture that "Preview" makes of it as a PNG.

#include <QGuiApplication>
#include <QImageWriter>
#include <QSaveFile>

#include <cstdio>
#include <iostream>
#include <string>

#include "chart/render/ChartPainter.h"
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

    chartdump::Family family;
    chart::ChartModel model;
    try {
        const std::string all{std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>()};
        family = chartdump::parseFamily(all);
        model = chart::buildChart(family.input, family.rootViewSize, family.contentViewFrame);
    } catch (const std::exception& e) {
        return fail(2, e.what());
    }

    // Text needs a GUI application; without a display of its own choosing the tool draws
    // off screen.
    qInstallMessageHandler(quiet);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    int qtArgc = 1;
    char* qtArgv[] = {argv[0], nullptr};
    QGuiApplication app(qtArgc, qtArgv);
    initApplicationResources();

    const chart::Canvas& canvas = model.scene.scrollSubview;
    const QSizeF content(model.scene.scrollviewwidth, model.scene.scrollviewHeight);
    const QImage picture = chart::renderChartPicture(canvas, content);
    if (picture.isNull()) return fail(1, "the chart has no area to draw");

    QSaveFile file(QString::fromStdString(output));
    if (!file.open(QIODevice::WriteOnly))
        return fail(1, "cannot write " + output + ": " + file.errorString().toStdString());
    QImageWriter writer(&file, "png");
    writer.setCompression(1);
    if (!writer.write(picture) || !file.commit())
        return fail(1, "cannot write " + output + ": " + file.errorString().toStdString());
    return 0;
}
