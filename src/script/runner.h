// The scenario runner behind nubo-script: reads scenario files, drives a fresh
// program through a Driver and checks expectations.
#pragma once

#include <filesystem>
#include <functional>
#include <iosfwd>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/headless_platform.h"
#include "script/driver.h"
#include "shell/program.h"

namespace nubo {

struct RunnerOptions {
    std::filesystem::path dataDir;  // empty: a fresh temporary folder per file
    bool trace = false;             // print the display after every line
};

class ScenarioRunner {
public:
    // `makeDriver` builds the driver once the program is up (a front end may
    // need to bind the program's windows); it runs again after `restart`.
    using DriverFactory = std::function<std::unique_ptr<Driver>(Program&, HeadlessPlatform&)>;
    ScenarioRunner(RunnerOptions options, DriverFactory makeDriver, std::ostream& out);
    ~ScenarioRunner();

    // Runs one file; failures are printed as FILE:LINE: expected ... got ...
    // Returns the number of failures (a file that cannot be read counts as one).
    int runFile(const std::filesystem::path& file);
    // Runs scenario text (for tests). `name` stands for the file name in messages.
    int runText(const std::string& text, const std::string& name);

private:
    struct Line {
        int number;
        std::string text;
    };
    void start();
    void stop();
    void runLines();
    void execute(const Line& line);
    void executeCommand(const Line& line, const std::vector<std::string>& words, const std::vector<bool>& quoted);
    void fail(const Line& line, const std::string& message);
    Form* formNamed(const Line& line, const std::string& name);
    void expect(const Line& line, const std::vector<std::string>& args);
    void advanceClock(double seconds);

    RunnerOptions options_;
    DriverFactory makeDriver_;
    std::ostream& out_;
    std::string fileName_;
    std::vector<Line> lines_;
    std::size_t next_ = 0;
    int failures_ = 0;
    std::unique_ptr<HeadlessPlatform> platform_;
    std::unique_ptr<Program> program_;
    std::unique_ptr<Driver> driver_;
    std::size_t soundsSeen_ = 0;
    std::size_t helpSeen_ = 0;
    std::map<const Control*, double> timerElapsed_;  // milliseconds since each timer last fired
    struct During {
        int atCall;
        Line line;
    };
    std::vector<During> pendingDuring_;
    std::vector<During> activeDuring_;
    int pumpCalls_ = 0;
    int modalDepth_ = 0;
    int nestedCommands_ = 0;  // commands run from the event pump by `during`
};

// Splits a scenario line into words; quoted words keep blanks and take the
// escapes \r \n \t \b \\ \". Returns false on an unterminated quote.
bool splitScenarioLine(const std::string& line, std::vector<std::string>& words, std::vector<bool>& quoted);

}  // namespace nubo
