// Time of one whole chart build for families of growing size (see BenchFamily.h).

#include <benchmark/benchmark.h>

#include "BenchFamily.h"

namespace {

void BM_BuildChart(benchmark::State& state)
{
    const auto in = bench::benchFamily(state.range(0));
    for (auto _ : state) {
        auto model = chart::buildChart(in);
        benchmark::DoNotOptimize(model);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.counters["time_per_person"] =
        benchmark::Counter(static_cast<double>(state.range(0)),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

}  // namespace

BENCHMARK(BM_BuildChart)->Arg(10)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
