// The complex window's functions and arithmetic as pure functions, one key
// press of the complex window through its model, and the equation window's
// numeric solver on the Chebyshev polynomial T16 through its model with the
// headless event pump (Google Benchmark).
#include <benchmark/benchmark.h>

#include <string>

#include "complex/complex_math.h"
#include "complex/complex_window.h"
#include "core/headless_platform.h"
#include "equations/equation_window.h"
#include "rpn/main_window.h"
#include "shell/program.h"

namespace {

void BM_ComplexFunction(benchmark::State& state) {
    const int index = static_cast<int>(state.range(0));
    double x = 0.3, y = 0.4;
    for (auto _ : state) {
        benchmark::DoNotOptimize(x);
        benchmark::DoNotOptimize(y);
        nubo::ComplexFunctionResult r = nubo::complexFunction(index, x, y);
        benchmark::DoNotOptimize(r);
    }
}

template <nubo::RawResult (*Key)(nubo::ComplexValue, nubo::ComplexValue)>
void twoOperands(benchmark::State& state) {
    nubo::ComplexValue y{2.5, 30}, x{1.5, -45};
    for (auto _ : state) {
        benchmark::DoNotOptimize(x);
        benchmark::DoNotOptimize(y);
        const nubo::RawResult r = Key(y, x);
        const nubo::ComplexParts p = nubo::normaliseResult(r, x.angle, nubo::arithmeticTolerance);
        benchmark::DoNotOptimize(p);
    }
}

template <nubo::RawResult (*Key)(nubo::ComplexValue)>
void oneOperand(benchmark::State& state) {
    nubo::ComplexValue x{1.5, -45};
    for (auto _ : state) {
        benchmark::DoNotOptimize(x);
        const nubo::ComplexParts p = nubo::normaliseResult(Key(x), x.angle, nubo::arithmeticTolerance);
        benchmark::DoNotOptimize(p);
    }
}

nubo::RawResult power(nubo::ComplexValue y, nubo::ComplexValue x) { return nubo::complexPower(y, x); }
nubo::RawResult exponential(nubo::ComplexValue x) { return nubo::complexExp(x.modulus, x.angle); }

void BM_Add(benchmark::State& s) { twoOperands<nubo::complexAdd>(s); }
void BM_Subtract(benchmark::State& s) { twoOperands<nubo::complexSubtract>(s); }
void BM_Multiply(benchmark::State& s) { twoOperands<nubo::complexMultiply>(s); }
void BM_Divide(benchmark::State& s) { twoOperands<nubo::complexDivide>(s); }
void BM_Power(benchmark::State& s) { twoOperands<power>(s); }
void BM_Reciprocal(benchmark::State& s) { oneOperand<nubo::complexReciprocal>(s); }
void BM_Square(benchmark::State& s) { oneOperand<nubo::complexSquare>(s); }
void BM_SquareRoot(benchmark::State& s) { oneOperand<nubo::complexSquareRoot>(s); }
void BM_Ln(benchmark::State& s) { oneOperand<nubo::complexLn>(s); }
void BM_Log10(benchmark::State& s) { oneOperand<nubo::complexLog10>(s); }
void BM_Exp(benchmark::State& s) { oneOperand<exponential>(s); }

// A whole key press of the complex window: sound, completion, the product, the
// normalised result, the fields and the stack display redrawn.
void BM_ComplexWindowKey(benchmark::State& state) {
    nubo::HeadlessPlatform platform;
    nubo::Program program(platform);
    if (!program.startUp()) return state.SkipWithError("the program did not start");
    program.mainWindow().clickControl("complessi");
    nubo::ComplexWindow& w = program.complexWindow();
    w.typeText("vettore", -1, "1");
    w.typeText("angolo", -1, "0");
    // Every level 1, so that the products stay 1 however often the stack drops.
    for (int level = 0; level < 8; ++level) w.clickControl("entra");
    for (auto _ : state) {
        w.clickControl("moltiplicazione");
        platform.sounds.clear();
    }
    if (w.complexStack[0].modulus != 1) state.SkipWithError("wrong product");
}

// The numeric solver on T16 from the "run" key, pumping events at every step.
void BM_RunChebyshev16(benchmark::State& state) {
    nubo::HeadlessPlatform platform;
    nubo::Program program(platform);
    if (!program.startUp()) return state.SkipWithError("the program did not start");
    program.mainWindow().clickControl("funzioni");
    nubo::EquationWindow& w = program.equationWindow();
    w.clickControl("sup");
    const double t16[17] = {1, 0, -128, 0, 2688, 0, -21504, 0, 84480, 0, -180224, 0, 212992, 0, -131072, 0, 32768};
    for (int i = 0; i <= 16; ++i) w.coefficients[static_cast<std::size_t>(i)] = t16[i];
    for (auto _ : state) {
        w.clickControl("run");
        platform.sounds.clear();
    }
    for (int box = 0; box < 16; ++box)
        if (!w.lowerRootShown[static_cast<std::size_t>(box)]) return state.SkipWithError("a root is missing");
}

}  // namespace

BENCHMARK(BM_ComplexFunction)->DenseRange(0, 23)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_Add);
BENCHMARK(BM_Subtract);
BENCHMARK(BM_Multiply);
BENCHMARK(BM_Divide);
BENCHMARK(BM_Power);
BENCHMARK(BM_Reciprocal);
BENCHMARK(BM_Square);
BENCHMARK(BM_SquareRoot);
BENCHMARK(BM_Ln);
BENCHMARK(BM_Log10);
BENCHMARK(BM_Exp);
BENCHMARK(BM_ComplexWindowKey)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RunChebyshev16)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
