// One conversion of each path of the measures window: a physical unit, a
// temperature, the largest whole number to binary, and a currency through the
// rate texts of the currency window as they stand.
#include <benchmark/benchmark.h>

#include "core/headless_platform.h"
#include "measures/rate_table_window.h"
#include "measures/unit_conversion.h"
#include "shell/program.h"

namespace {

using namespace nubo;
using namespace nubo::measures;

void BM_PhysicalUnit(benchmark::State& state) {
    double input = 1;
    for (auto _ : state) {
        // Passing the input through DoNotOptimize on every pass keeps the compiler from folding
        // the constant conversion out of the loop; the same pattern holds in the benchmarks below.
        benchmark::DoNotOptimize(input);
        auto r = convertPhysical(input, Length, 8, 22);  // statute mile to kilometre
        benchmark::DoNotOptimize(r);
    }
    // The result is checked once after the timed loop, so the check costs nothing in the measured
    // time; the benchmark is marked failed when the conversion gives no value.
    if (!convertPhysical(1, Length, 8, 22)) state.SkipWithError("no result");
}

void BM_Temperature(benchmark::State& state) {
    double input = 100;
    for (auto _ : state) {
        benchmark::DoNotOptimize(input);
        auto r = convertTemperature(input, Celsius, Fahrenheit);
        benchmark::DoNotOptimize(r);
    }
    // 100 °C must come out as exactly 212 °F, compared with no tolerance.
    if (convertTemperature(100, Celsius, Fahrenheit) != 212.0) state.SkipWithError("wrong result");
}

void BM_LargestWholeToBinary(benchmark::State& state) {
    // 4294967295 is 2^32 − 1, so its binary form is 32 ones, which the check after the loop
    // expects.
    double input = 4294967295.0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(input);
        BaseResult r = convertBase("", input, Decimal, Binary);
        benchmark::DoNotOptimize(r);
    }
    if (convertBase("", 4294967295.0, Decimal, Binary).text != std::string(32, '1')) state.SkipWithError("wrong");
}

void BM_CurrencyThroughRateTexts(benchmark::State& state) {
    HeadlessPlatform platform;
    Program program(platform);
    if (!program.startUp()) {
        state.SkipWithError("the program did not start");
        return;
    }
    RateTableWindow& rates = program.currencyRatesWindow();
    // The rate texts are loaded once before timing, so each pass only reads the texts at positions
    // 0 and 19.
    rates.load();
    double input = 1000;
    for (auto _ : state) {
        benchmark::DoNotOptimize(input);
        // Both rates are parsed from their texts inside the loop, so the time includes the parsing
        // as well as the conversion.
        RateResult r = convertByRates(input, rateFromText(rates.rateText(0)), rateFromText(rates.rateText(19)));
        benchmark::DoNotOptimize(r);
    }
    if (convertByRates(1000, rateFromText(rates.rateText(0)), rateFromText(rates.rateText(19))).status != RateResult::Ok)
        state.SkipWithError("no result");
    program.shutDown();
}

}  // namespace

BENCHMARK(BM_PhysicalUnit);
BENCHMARK(BM_Temperature);
BENCHMARK(BM_LargestWholeToBinary);
BENCHMARK(BM_CurrencyThroughRateTexts);
BENCHMARK_MAIN();
