// full_state FOLDER: writes into FOLDER the largest state the calculator keeps,
// saved on exit as a user's would be: 600 cash flows (nubo.mcd), eleven formula
// pages filled to the brim (nubo.fml) and the settings that say to load them.
// bench/startup.py starts nubo on a copy of it.
#include <cstdio>
#include <filesystem>

#include "core/headless_platform.h"
#include "files/state_file.h"
#include "formula/evaluator.h"
#include "rpn/main_window.h"
#include "shell/program.h"
#include "shell/settings_file.h"

using namespace nubo;

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: full_state FOLDER\n", stderr);
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::filesystem::create_directories(folder);
    HeadlessPlatform platform(folder);
    Program program(platform);
    if (!program.startUp()) return 1;
    program.settings.saveOnExit = -1;
    program.writeSettings({SaveOnExitRecord});
    CalcState& s = program.mainWindow().state;
    for (int k = 1; k <= CalcState::maxFlows; ++k) {
        const auto i = static_cast<std::size_t>(k);
        s.flowAmount[i] = k % 3 ? 1250.75 + k : -980.5 - k;
        s.flowDate[i] = 1.012000 + (k % 28) * 0.01;
        s.flowGap[i] = k > 1 ? 30 : 0;
    }
    s.flowIndex = CalcState::maxFlows;
    for (auto& page : program.mainWindow().formula().pages) {
        page.formula = std::string(200, '1') + "+sen(30)";
        for (std::size_t b = 0; b < page.boxText.size(); ++b) {
            page.boxText[b] = std::string(80, '2');
            page.storedText[b] = std::string(80, '3');
        }
    }
    program.shutDown();
    for (const char* name : {stateFileName, pagesFileName, settingsFileName})
        if (!std::filesystem::exists(folder / name)) {
            std::fprintf(stderr, "full_state: %s was not written\n", name);
            return 1;
        }
    return 0;
}
