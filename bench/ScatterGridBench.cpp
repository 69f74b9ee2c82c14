#include <benchmark/benchmark.h>

#include <chrono>

#include "mechanisms/ScatterGrid.h"

namespace {

// A board that fills its grid, and one four times its size.
constexpr int kRows = 40;
constexpr int kColumns = 50;
constexpr int kScale = 2;

double secondsToFill(int rows, int columns) {
    const auto start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(ScatterGrid::drawCells(rows * columns, rows, columns).data());
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

// Fills a grid and one of four times its cells alternately, so both see the same machine
// load; the reported time is the small grid's, and "ratio" is the cost per cell of the large
// grid over the small one's: near 1 while the layout stays linear, near 4 were it quadratic.
void BM_ScatterFullGridPerCell(benchmark::State& state) {
    double small = 0;
    double large = 0;
    for (auto _ : state) {
        const double once = secondsToFill(kRows, kColumns);
        large += secondsToFill(kRows * kScale, kColumns * kScale);
        small += once;
        state.SetIterationTime(once);
    }
    state.counters["ratio"] = large / (small * kScale * kScale);
}
BENCHMARK(BM_ScatterFullGridPerCell)->UseManualTime();
