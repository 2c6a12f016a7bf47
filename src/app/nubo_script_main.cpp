// nubo-script: runs scenario files against the program and checks them,
// headless or (with --gui) through the real Qt widgets.
#include <QApplication>
#include <iostream>
#include <memory>

#include "qt/gui_driver.h"
#include "script/runner.h"

namespace {
const char* usage = "usage: nubo-script [--gui] [--data DIR] [--trace] FILE...\n";
}

int main(int argc, char** argv) {
    nubo::RunnerOptions options;
    std::vector<std::string> files;
    bool gui = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--data" && i + 1 < argc) {
            options.dataDir = argv[++i];
        } else if (a == "--trace") {
            options.trace = true;
        } else if (a == "--gui") {
            gui = true;
        } else if (a == "-h" || a == "--help") {
            std::cout << usage;
            return 0;
        } else {
            files.push_back(a);
        }
    }
    if (files.empty()) {
        std::cerr << usage;
        return 2;
    }
    std::unique_ptr<QApplication> app;
    nubo::ScenarioRunner::DriverFactory factory = [](nubo::Program&, nubo::HeadlessPlatform&) {
        return std::unique_ptr<nubo::Driver>(std::make_unique<nubo::HeadlessDriver>());
    };
    if (gui) {
        // The real widgets, drawn off screen unless a platform was asked for.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QApplication>(argc, argv);
        factory = [](nubo::Program& program, nubo::HeadlessPlatform&) {
            return std::unique_ptr<nubo::Driver>(std::make_unique<nubo::GuiDriver>(program));
        };
    }
    nubo::ScenarioRunner runner(options, factory, std::cout);
    int failures = 0;
    for (const auto& f : files) failures += runner.runFile(f);
    if (failures) std::cout << failures << " expectation(s) failed\n";
    return failures ? 1 : 0;
}
