// Time of what chartpng does for one family, apart from process start-up: build the chart,
// paint the chart picture and encode it as PNG (into memory). Families as in BenchFamily.h.
// The PNG's size is reported as a counter.

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QIODevice>

#include "BenchFamily.h"
#include "chart/png/ChartPng.h"
#include "resources/Resources.h"

namespace {

// Takes every byte and keeps only their count.
class ByteCounter : public QIODevice {
public:
    ByteCounter() { open(QIODevice::WriteOnly); }
    qint64 count = 0;

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char*, qint64 n) override
    {
        count += n;
        return n;
    }
};

// Builds the family's chart and writes its PNG, again and again; the last PNG's size and
// dimensions are reported.
void timeChartPng(benchmark::State& state, const chart::ChartInput& in)
{
    qint64 bytes = 0;
    QSize size;
    for (auto _ : state) {
        const chart::ChartModel model = chart::buildChart(in);
        const QSizeF content(model.scene.scrollviewwidth, model.scene.scrollviewHeight);
        ByteCounter sink;
        if (!chart::writeChartPng(sink, model.scene.scrollSubview, content))
            state.SkipWithError("no picture");
        bytes = sink.count;
        size = chart::chartPictureSize(content);
    }
    state.counters["png_bytes"] = double(bytes);
    state.counters["width"] = size.width();
    state.counters["height"] = size.height();
}

void BM_ChartPng(benchmark::State& state)
{
    timeChartPng(state, bench::benchFamily(state.range(0)));
}

// Five people whose names are as long as a form field takes (32,766 UTF-16 units of "a😀"):
// a name costs what it shows on its plate, so this stays close to the family of 16.
void BM_ChartPngLongNames(benchmark::State& state)
{
    std::string name;
    for (int i = 0; i < 10922; ++i) name += "a\xF0\x9F\x98\x80";
    chart::ChartInput in;
    in.sibling = 1;
    in.child = 0;
    in.kinvorraArr = {name, name, "", name, name, name, "", "", ""};
    timeChartPng(state, in);
}

// Five people whose names are made of characters that draw nothing of their own: a letter with
// the marks of a full form field, the same with 100,000 marks, 32,766 joiners, and 100,000
// direction controls (embeddings opened and closed again). A plate keeps the start of each long
// run of them, so these rows stay close to the long names above (they took seconds).
void timeChartPngNamed(benchmark::State& state, const std::string& name)
{
    chart::ChartInput in;
    in.sibling = 1;
    in.child = 0;
    in.kinvorraArr = {name, name, "", name, name, name, "", "", ""};
    timeChartPng(state, in);
}

std::string repeatedText(const std::string& piece, int times)
{
    std::string out;
    for (int i = 0; i < times; ++i) out += piece;
    return out;
}

void BM_ChartPngMarkNames(benchmark::State& state)
{
    timeChartPngNamed(state, "a" + repeatedText("\xCC\x81", int(state.range(0))));
}

void BM_ChartPngJoinerNames(benchmark::State& state)
{
    timeChartPngNamed(state, repeatedText("\xE2\x80\x8D", 32766));
}

void BM_ChartPngDirectionControlNames(benchmark::State& state)
{
    timeChartPngNamed(state, repeatedText("\xE2\x80\xAB\xE2\x80\xAC", 50000));
}

// The chart picture that "Preview" makes, for comparison: painted whole, not encoded.
void BM_ChartPicture(benchmark::State& state)
{
    const auto in = bench::benchFamily(state.range(0));
    for (auto _ : state) {
        const chart::ChartModel model = chart::buildChart(in);
        const QImage picture = chart::renderChartPicture(
            model.scene.scrollSubview, QSizeF(model.scene.scrollviewwidth, model.scene.scrollviewHeight));
        benchmark::DoNotOptimize(picture.constBits());
    }
}

}  // namespace

BENCHMARK(BM_ChartPng)->Arg(16)->Arg(110)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ChartPngLongNames)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ChartPngMarkNames)->Arg(32765)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ChartPngJoinerNames)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ChartPngDirectionControlNames)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ChartPicture)->Arg(16)->Arg(110)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv)
{
    // Names need a GUI application for their fonts.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    int qtArgc = 1;
    QGuiApplication app(qtArgc, argv);
    initApplicationResources();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
