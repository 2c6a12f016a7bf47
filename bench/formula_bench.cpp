// The formula evaluator the way Nubo uses it. A plot: one formula at 1112
// values of x, each written into box x as text before the evaluation (the
// graph window, integrals and derivatives). Typed formulas: a new text at
// every evaluation, x written out as a number, as "=" evaluates what the user
// typed. Each case runs through the evaluator as it ships and through the
// text-rewriting reference alone.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "formula/evaluator.h"
#include "formula/value_text.h"
#include "formula_bench_formulas.h"

namespace {

class QuietHost : public nubo::FormulaHost {
public:
    double X = 0;
    double stackValue(char) override { return 0; }
    double memoryValue(int) override { return 0; }
    void setResult(double value) override { X = value; }
    void reportError(int, int) override {}
    void checkMessage(const std::string&) override {}
    std::string text(int) override { return {}; }
    double seconds() override { return 0; }
    void showProgress() override {}
    void hideProgress() override {}
    void setProgressBars(double, double) override {}
    void processEvents() override {}
};

void plot(benchmark::State& state, const std::string& formula) {
    QuietHost host;
    nubo::FormulaEvaluator evaluator(host);
    evaluator.setAngleUnit(true);
    evaluator.setFormula(formula);
    evaluator.externalX = true;
    double sum = 0;
    for (auto _ : state) {
        evaluator.beginLongWork();  // as the graph window runs its points
        for (int i = 0; i < bench::points; ++i) {
            evaluator.boxWork[0] = nubo::valueText(bench::xAt(i));
            evaluator.evaluateFormula(formula);
            sum += host.X;
        }
        evaluator.endLongWork();
    }
    benchmark::DoNotOptimize(sum);
    if (evaluator.errorSeen || evaluator.evaluationAborted) state.SkipWithError("the formula failed");
    state.SetItemsProcessed(state.iterations() * bench::points);
}

void typed(benchmark::State& state, const std::string& formula) {
    std::vector<std::string> texts;
    for (int i = 0; i < bench::points; ++i) texts.push_back(bench::withNumber(formula, nubo::valueText(bench::xAt(i))));
    QuietHost host;
    nubo::FormulaEvaluator evaluator(host);
    evaluator.setAngleUnit(true);
    double sum = 0;
    for (auto _ : state) {
        for (const std::string& text : texts) {
            evaluator.setFormula(text);
            evaluator.evaluateFormula(text);
            sum += host.X;
        }
    }
    benchmark::DoNotOptimize(sum);
    if (evaluator.errorSeen || evaluator.evaluationAborted) state.SkipWithError("the formula failed");
    state.SetItemsProcessed(state.iterations() * bench::points);
}

void BM_PlotCubic(benchmark::State& state) { plot(state, bench::cubic.nubo); }
void BM_PlotSquaresOfSineAndCosine(benchmark::State& state) { plot(state, bench::squares.nubo); }
void BM_PlotLongFormula(benchmark::State& state) { plot(state, bench::longFormula.nubo); }
void BM_TypedCubic(benchmark::State& state) { typed(state, bench::cubic.nubo); }
void BM_TypedSquaresOfSineAndCosine(benchmark::State& state) { typed(state, bench::squares.nubo); }
void BM_TypedLongFormula(benchmark::State& state) { typed(state, bench::longFormula.nubo); }

}  // namespace

BENCHMARK(BM_PlotCubic)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlotSquaresOfSineAndCosine)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlotLongFormula)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TypedCubic)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TypedSquaresOfSineAndCosine)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TypedLongFormula)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
