// Loading and saving the calculator state: nubo.mcd with 600 cash flows and
// nubo.fml with eleven full pages (Google Benchmark). Saves include the
// writer's flush to disk.
#include <benchmark/benchmark.h>

#include <cstring>
#include <fstream>

#include "core/headless_platform.h"
#include "files/state_file.h"
#include "formula/evaluator.h"
#include "rpn/main_window.h"
#include "shell/program.h"

using namespace nubo;

namespace {

struct Loaded {
    HeadlessPlatform platform;
    Program program{platform};
    Loaded()
    {
        program.startUp();
        // A state file whose 600 cash flows are all set.
        std::vector<unsigned char> bytes(2534 * 25, 0);
        for (int k = 0; k <= 600; ++k) {
            double amount = 1000.0 + k, date = 1.012000 + k * 0.01, gap = k;
            std::memcpy(&bytes[static_cast<std::size_t>(78 + k - 1) * 25], &amount, 8);
            std::memcpy(&bytes[static_cast<std::size_t>(679 + k - 1) * 25], &date, 8);
            std::memcpy(&bytes[static_cast<std::size_t>(1280 + k - 1) * 25], &gap, 8);
        }
        int16_t flows = 600;
        std::memcpy(&bytes[(1881 - 1) * 25], &flows, 2);
        std::memcpy(&bytes[(1884 - 1) * 25], &flows, 2);
        std::ofstream(platform.dataDir() / stateFileName, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // Eleven full pages: a long formula, eight boxes and eight stored texts each.
        FormulaEvaluator& ev = program.mainWindow().formula();
        for (auto& page : ev.pages) {
            page.formula = std::string(200, '1') + "+sen(30)";
            for (int b = 0; b < 8; ++b) {
                page.boxText[static_cast<std::size_t>(b)] = std::string(80, '2');
                page.storedText[static_cast<std::size_t>(b)] = std::string(80, '3');
            }
        }
        program.stateFile().savePages();
    }
};

void BM_LoadStateAndPages(benchmark::State& state)
{
    Loaded run;
    for (auto _ : state) {
        run.program.stateFile().loadState();
        run.program.stateFile().loadPages();
        benchmark::DoNotOptimize(run.program.mainWindow().state.X);
    }
}
BENCHMARK(BM_LoadStateAndPages)->Unit(benchmark::kMicrosecond);

void BM_SaveStateAndPages(benchmark::State& state)
{
    Loaded run;
    run.program.stateFile().loadState();
    for (auto _ : state) {
        run.program.stateFile().saveState();
        run.program.stateFile().savePages();
    }
}
BENCHMARK(BM_SaveStateAndPages)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
