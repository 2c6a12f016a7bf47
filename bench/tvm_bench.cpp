// Time-value-of-money computations: the direct formulas, the two searches on
// everyday data, and the longest search (a rate climbing to one million per cent).
#include <benchmark/benchmark.h>

#include "finance/tvm.h"

namespace {

using nubo::TvmOutcome;
using nubo::TvmRegisters;

// Only the five fields named here are set. Any other field of TvmRegisters keeps its default
// value.
TvmRegisters regs(double n, double i, double pv, double pmt, double fv) {
    TvmRegisters r;
    r.n = n;
    r.i = i;
    r.PV = pv;
    r.PMT = pmt;
    r.FV = fv;
    return r;
}

// The timed loop only calls compute. One more untimed call checks ok() against expectOk and
// reports that call's evaluation count as the "evaluations" counter.
template <typename Compute>
void run(benchmark::State& state, const TvmRegisters& r, Compute compute, bool expectOk = true) {
    for (auto _ : state) {
        TvmOutcome o = compute(r);
        benchmark::DoNotOptimize(o);
    }
    const TvmOutcome o = compute(r);
    if (o.ok() != expectOk) state.SkipWithError("unexpected outcome");
    state.counters["evaluations"] = o.evaluations;
}

void BM_PresentValue(benchmark::State& state) {
    // The period count is fractional: n = 12.5.
    run(state, regs(12.5, 1, 0, -100, 0), nubo::presentValue);
}

void BM_Payment(benchmark::State& state) {
    run(state, regs(12, 1, 1000, 0, 0), nubo::payment);
}

void BM_FutureValue(benchmark::State& state) {
    run(state, regs(10, 5, -1000, 0, 0), nubo::futureValue);
}

void BM_SolvePeriods(benchmark::State& state) {
    // n is passed as 0 because solvePeriods computes it from i, PV and PMT.
    run(state, regs(0, 1, 1000, -88.85, 0), [](const TvmRegisters& r) { return nubo::solvePeriods(r, 2); });
}

void BM_SolveRate(benchmark::State& state) {
    run(state, regs(12, 0, 1000, -88.85, 0), [](const TvmRegisters& r) { return nubo::solveRate(r, 2); });
}

// The zero lies at 10^7 %: about 100000 upward steps before error 19.
void BM_SolveRateTowardOneMillion(benchmark::State& state) {
    // expectOk is false here, so a run counts as correct only when the search ends in failure.
    run(
        state, regs(1, 0, -1, 0, 1e5), [](const TvmRegisters& r) { return nubo::solveRate(r, 2); }, false);
}

}  // namespace

BENCHMARK(BM_PresentValue);
BENCHMARK(BM_Payment);
BENCHMARK(BM_FutureValue);
BENCHMARK(BM_SolvePeriods)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SolveRate)->Unit(benchmark::kMicrosecond);
// Milliseconds are used because this search takes far longer than the direct formulas.
BENCHMARK(BM_SolveRateTowardOneMillion)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
