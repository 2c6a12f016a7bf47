// nubo-script: runs scenario files against the program and checks them,
// headless or (with --gui) through the real Qt widgets.
#include <QApplication>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>

#include "qt/gui_driver.h"
#include "script/runner.h"

namespace {
const char* usage =
    "usage: nubo-script [--gui] [--data DIR] [--trace] FILE...\n"
    "Runs scenario files against a fresh Nubo calculator and checks their expectations.\n"
    "\n"
    "  --gui         run through the real Qt widgets (offscreen unless QT_QPA_PLATFORM says otherwise)\n"
    "  --data DIR    use and keep DIR as the data folder\n"
    "  --trace       print the display after every line\n"
    "  -h, --help    print this text and exit\n"
    "  -V, --version print the version and exit\n"
    "\n"
    "Exit status: 0 every expectation held, 1 some expectation failed,\n"
    "2 bad usage or a scenario file that cannot be read.\n"
    "The scenario language is described in nubo-script(1).\n";

int badUsage(const std::string& message) {
    std::cerr << "nubo-script: " << message << "\n" << usage;
    return 2;
}
}  // namespace

int main(int argc, char** argv) {
    nubo::RunnerOptions options;
    std::vector<std::string> files;
    bool gui = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--data") {
            if (i + 1 >= argc) return badUsage("--data needs a folder");
            options.dataDir = argv[++i];
        } else if (a == "--trace") {
            options.trace = true;
        } else if (a == "--gui") {
            gui = true;
        } else if (a == "-h" || a == "--help") {
            std::cout << usage;
            return 0;
        } else if (a == "-V" || a == "--version") {
            std::cout << "nubo-script " << NUBO_VERSION_TEXT << "\n";
            return 0;
        } else if (a.size() > 1 && a[0] == '-') {
            return badUsage("unknown option " + a);
        } else {
            files.push_back(a);
        }
    }
    if (files.empty()) return badUsage("no scenario file");
    for (const auto& f : files) {
        std::ifstream in(f, std::ios::binary);
        if (!in || std::filesystem::is_directory(f)) {
            std::cerr << "nubo-script: cannot read " << f << "\n";
            return 2;
        }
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
