// muparser on the formulas of formula_bench, side by side with Nubo: the text
// is parsed and evaluated at each evaluation, as Nubo evaluates a formula. A
// plot: one formula at 1112 values of x through a variable. Typed formulas:
// a new text at every evaluation, x written out as a number.
#include <benchmark/benchmark.h>
#include <muParser.h>

#include <cstdio>
#include <string>
#include <vector>

#include "formula_bench_formulas.h"

namespace {

void plot(benchmark::State& state, const std::string& formula) {
    mu::Parser parser;
    double x = 0;
    parser.DefineVar("x", &x);
    double sum = 0;
    for (auto _ : state) {
        for (int i = 0; i < bench::points; ++i) {
            x = bench::xAt(i);
            parser.SetExpr(formula);
            sum += parser.Eval();
        }
    }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations() * bench::points);
}

void typed(benchmark::State& state, const std::string& formula) {
    std::vector<std::string> texts;
    for (int i = 0; i < bench::points; ++i) {
        char number[32];
        std::snprintf(number, sizeof number, "%.15g", bench::xAt(i));
        texts.push_back(bench::withNumber(formula, number));
    }
    mu::Parser parser;
    double sum = 0;
    for (auto _ : state) {
        for (const std::string& text : texts) {
            parser.SetExpr(text);
            sum += parser.Eval();
        }
    }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations() * bench::points);
}

void BM_MuparserPlotCubic(benchmark::State& state) { plot(state, bench::cubic.muparser); }
void BM_MuparserPlotSquaresOfSineAndCosine(benchmark::State& state) { plot(state, bench::squares.muparser); }
void BM_MuparserPlotLongFormula(benchmark::State& state) { plot(state, bench::longFormula.muparser); }
void BM_MuparserTypedCubic(benchmark::State& state) { typed(state, bench::cubic.muparser); }
void BM_MuparserTypedSquaresOfSineAndCosine(benchmark::State& state) { typed(state, bench::squares.muparser); }
void BM_MuparserTypedLongFormula(benchmark::State& state) { typed(state, bench::longFormula.muparser); }

}  // namespace

BENCHMARK(BM_MuparserPlotCubic)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MuparserPlotSquaresOfSineAndCosine)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MuparserPlotLongFormula)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MuparserTypedCubic)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MuparserTypedSquaresOfSineAndCosine)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MuparserTypedLongFormula)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
