// The formula evaluator the way the graph window uses it: one formula at
// 1112 values of x, each written into box x as text before the evaluation.
#include <benchmark/benchmark.h>

#include <string>

#include "formula/evaluator.h"
#include "formula/value_text.h"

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

constexpr int points = 1112;

void plot(benchmark::State& state, const std::string& formula) {
    QuietHost host;
    nubo::FormulaEvaluator evaluator(host);
    evaluator.setAngleUnit(true);
    evaluator.setFormula(formula);
    evaluator.externalX = true;
    double sum = 0;
    for (auto _ : state) {
        for (int i = 0; i < points; ++i) {
            const double x = -5 + 10.0 * i / (points - 1);
            evaluator.boxWork[0] = nubo::valueText(x);
            evaluator.evaluateFormula(formula);
            sum += host.X;
        }
    }
    benchmark::DoNotOptimize(sum);
    if (evaluator.errorSeen || evaluator.evaluationAborted) state.SkipWithError("the formula failed");
    state.SetItemsProcessed(state.iterations() * points);
}

void BM_Cubic(benchmark::State& state) { plot(state, "x^3-2*x+1"); }
void BM_SquaresOfSineAndCosine(benchmark::State& state) { plot(state, "sen(x)^2+cos(x)^2"); }

}  // namespace

BENCHMARK(BM_Cubic)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SquaresOfSineAndCosine)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
