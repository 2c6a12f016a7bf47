// nubo-script: runs scenario files against the program and checks them.
#include <cstring>
#include <iostream>

#include "script/runner.h"

int main(int argc, char** argv) {
    nubo::RunnerOptions options;
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--data" && i + 1 < argc) {
            options.dataDir = argv[++i];
        } else if (a == "--trace") {
            options.trace = true;
        } else if (a == "--gui") {
            std::cerr << "nubo-script: --gui needs the Qt front end, which this build does not have\n";
            return 2;
        } else if (a == "-h" || a == "--help") {
            std::cout << "usage: nubo-script [--data DIR] [--trace] FILE...\n";
            return 0;
        } else {
            files.push_back(a);
        }
    }
    if (files.empty()) {
        std::cerr << "usage: nubo-script [--data DIR] [--trace] FILE...\n";
        return 2;
    }
    nubo::ScenarioRunner runner(
        options, [](nubo::Program&, nubo::HeadlessPlatform&) { return std::make_unique<nubo::HeadlessDriver>(); },
        std::cout);
    int failures = 0;
    for (const auto& f : files) failures += runner.runFile(f);
    if (failures) std::cout << failures << " expectation(s) failed\n";
    return failures ? 1 : 0;
}
