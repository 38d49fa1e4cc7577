// Time of one edit of the family form on screen (offscreen): one add of a brother or sister
// followed by one more reload of the table, in families of 10, 100 and 1,000 rows. Both
// reloads should cost the rows in view, not the whole family.

#include <benchmark/benchmark.h>

#include "entry/FirstViewController.h"
#include "platform/Application.h"
#include "platform/Storyboard.h"
#include "platform/View.h"
#include "resources/Resources.h"

#include <QApplication>
#include <QObject>

#include <cstdlib>
#include <memory>

namespace {

void BM_FamilyFormAddAndReload(benchmark::State& state)
{
    const auto rows = static_cast<std::size_t>(state.range(0));
    initApplicationResources();
    ui::Storyboard board("Bench");
    board.registerScene("FirstViewController", [] { return std::make_unique<FirstViewController>(); });
    ui::Window window;
    window.setRootViewController(ui::NavigationController::initWithRootViewController(
        board.instantiateViewControllerWithIdentifier("FirstViewController")));
    window.makeKeyAndVisible();
    QApplication::processEvents();
    auto* nav = dynamic_cast<ui::NavigationController*>(window.rootViewController());
    auto* form = dynamic_cast<FirstViewController*>(nav->topViewController());
    while (form->kinvorraVal().size() < rows) form->addSiblingCell();
    QApplication::processEvents();

    QObject lastSibling;
    for (auto _ : state) {
        form->addSiblingCell();
        form->tableView()->reloadData();

        state.PauseTiming();
        ui::setTag(&lastSibling, form->sibling() + 5);
        form->removeCellWithSender(&lastSibling);
        QApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["rows"] = static_cast<double>(form->kinvorraVal().size());
    state.counters["cells_made"] = static_cast<double>(form->tableView()->numberOfCellsMade());
}

}  // namespace

BENCHMARK(BM_FamilyFormAddAndReload)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
