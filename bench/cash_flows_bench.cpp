// "r&un" on 600 dated movements through the main window (an everyday list and
// the longest search, the climb that ends past 100000 %), and a plan of 1,200
// periods printed and drawn at both ends of the table window's bar.
#include <benchmark/benchmark.h>

#include "core/headless_platform.h"
#include "finance/dates.h"
#include "finance/table_window.h"
#include "rpn/main_window.h"
#include "shell/program.h"

namespace {

using namespace nubo;

struct Calculator {
    HeadlessPlatform platform;
    Program program{platform};
    Calculator() { program.startUp(); }
    ~Calculator() { program.shutDown(); }
    MainWindow& main() { return program.mainWindow(); }
    void forget() {
        platform.sounds.clear();
        platform.unreadMessages.clear();
        platform.messageLog.clear();
        platform.printed.clear();
    }
};

// 600 movements a day apart from 1 January 2023: `first`, 598 of `middle`, `last`.
void fillDaily(CalcState& s, double first, double middle, double last) {
    const double start = dayNumber({1, 1, 2023});
    for (int k = 1; k <= CalcState::maxFlows; ++k) {
        const auto at = static_cast<std::size_t>(k);
        s.flowDate[at] = encodeDate(dateFromDayNumber(start + k - 1), false);
        s.flowAmount[at] = k == 1 ? first : k == CalcState::maxFlows ? last : middle;
    }
    s.dailyRate = 0;
}

void runList(benchmark::State& state, double first, double middle, double last, bool expectError) {
    Calculator c;
    CalcState& s = c.main().state;
    for (auto _ : state) {
        state.PauseTiming();
        fillDaily(s, first, middle, last);
        c.forget();
        state.ResumeTiming();
        c.main().flowRunKey();
    }
    const std::string shown = c.main().control("visualizzatore").caption;
    const bool error = shown == c.program.text(4017);
    if (error != expectError) state.SkipWithError(("unexpected result " + shown).c_str());
    state.counters["annual%"] = s.X;
}

void BM_RunEverydayList(benchmark::State& state) { runList(state, -100000, 200, 10000, false); }

void BM_RunClimbPast100000(benchmark::State& state) { runList(state, -1, 0, 1e300, true); }

void BM_PlanOf1200Periods(benchmark::State& state) {
    Calculator c;
    CalcState& s = c.main().state;
    s.n = 1200;
    s.i = 0.5;
    s.PV = 200000;
    s.PMT = -1006.87;
    const char* choice = "OK";
    c.platform.onRunModal = [&choice](Form& dialog) { dialog.clickControl(choice); };
    TableWindow& table = c.program.tableWindow();
    for (auto _ : state) {
        c.forget();
        choice = "OK";
        c.main().amortizationKey();  // every row computed, formatted and printed
        choice = "schermo";
        c.main().amortizationKey();  // the table window at the top of its bar
        table.setValue("verticale", -1, 32700);
        table.setValue("verticale", -1, 1);
        benchmark::DoNotOptimize(c.platform.printed.size());
    }
    if (c.platform.printed.size() < 1200) state.SkipWithError("the plan was not printed whole");
    state.counters["printedLines"] = static_cast<double>(c.platform.printed.size());
}

BENCHMARK(BM_RunEverydayList)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RunClimbPast100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlanOf1200Periods)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
