// The scenario runner: files, lines, the program's life, the clock.
#include "script/runner.h"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <ostream>
#include <sstream>

#include "core/checked_cast.h"
#include "core/numfmt.h"
#include "rpn/main_window.h"
#include "script/runner_parse.h"

namespace nubo {

using namespace scenario;

ScenarioRunner::ScenarioRunner(RunnerOptions options, DriverFactory makeDriver, std::ostream& out)
    : options_(std::move(options)), makeDriver_(std::move(makeDriver)), out_(out) {}

// stop runs before the members are destroyed, so the program is shut down while its platform still
// exists.
ScenarioRunner::~ScenarioRunner() { stop(); }

void ScenarioRunner::start() {
    // The platform and its two hooks are built once per runText. restart keeps them, so the clock,
    // clipboard and queued answers carry over across a restart.
    if (!platform_) {
        platform_ = std::make_unique<HeadlessPlatform>(options_.dataDir);
        // Each event-pump call is counted. Lines queued with during for that call number run
        // nested, with nestedCommands_ raised so they neither reset the during bookkeeping nor
        // allow restart.
        platform_->onProcessEvents = [this] {
            ++pumpCalls_;
            // The windows show what the models hold before the queued command acts on them.
            if (driver_) driver_->settle();
            // Several during lines may share one call number; they run in the order they were
            // written.
            std::vector<Line> due;
            for (const auto& d : activeDuring_)
                if (d.atCall == pumpCalls_) due.push_back(d.line);
            ++nestedCommands_;
            for (const Line& line : due) execute(line);
            --nestedCommands_;
        };
        // A modal dialog takes over the line loop. Scenario lines run from inside the dialog call
        // and share next_ with runLines, until the dialog form is no longer shown or the lines run
        // out. runLines then resumes after the last line consumed.
        platform_->onRunModal = [this](Form& form) {
            // The scenario goes on inside the dialog until it closes.
            ++modalDepth_;
            if (driver_) driver_->settle();  // the dialog appears before its first line runs
            while (form.shown && next_ < lines_.size()) execute(lines_[next_++]);
            --modalDepth_;
        };
    }
    // Each start builds a fresh Program, and the driver is made only after startUp. Timer progress
    // is cleared because its keys point at the old program's controls.
    program_ = std::make_unique<Program>(*platform_);
    program_->startUp();
    driver_ = makeDriver_(*program_, *platform_);
    timerElapsed_.clear();
}

void ScenarioRunner::stop() {
    // The driver goes first because it may be bound to the program's windows.
    driver_.reset();
    if (program_) program_->shutDown();
    program_.reset();
}

int ScenarioRunner::runFile(const std::filesystem::path& file) {
    // The whole file is read in binary, so line ends are left for runText to trim.
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        out_ << file.string() << ":0: cannot read the scenario file\n";
        return 1;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return runText(text.str(), file.string());
}

int ScenarioRunner::runText(const std::string& text, const std::string& name) {
    fileName_ = name;
    lines_.clear();
    failures_ = 0;
    next_ = 0;
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        // For CRLF files, the trailing carriage return is dropped so commands compare cleanly.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        auto first = line.find_first_not_of(" \t");
        // Blank lines and lines whose first non-blank character is # are skipped, but number keeps
        // counting them so messages point at the real file line. E.g. a command after two comment
        // lines is stored as number 3.
        if (first == std::string::npos || line[first] == '#') continue;
        lines_.push_back({number, line.substr(first)});
    }
    // The platform is reset before start, so each run gets a new platform, and with no data folder
    // set, a fresh temporary one.
    platform_.reset();
    start();
    runLines();
    stop();
    platform_.reset();
    return failures_;
}

void ScenarioRunner::runLines() {
    // next_ is advanced before executing, so a modal dialog opened by this line continues from the
    // following line.
    while (next_ < lines_.size()) {
        const Line line = lines_[next_++];
        execute(line);
        // With trace on, each line is echoed with the program's display: one display control's
        // caption when it is visible, otherwise two other captions joined by " E ".
        if (options_.trace && program_ && program_->running()) {
            MainWindow& f = program_->mainWindow();
            std::string display = f.control("visualizzatore").visible
                                      ? f.control("visualizzatore").caption
                                      : f.control("mantissa").caption + " E " + f.control("esponente").caption;
            out_ << line.text << "\n    " << display << "\n";
        }
    }
}

void ScenarioRunner::fail(const Line& line, const std::string& message) {
    // Every failure counts toward runText's result and is printed as FILE:LINE: message.
    ++failures_;
    out_ << fileName_ << ":" << line.number << ": " << message << "\n";
}

Form* ScenarioRunner::formNamed(const Line& line, const std::string& name) {
    Form* f = program_ ? program_->findForm(name) : nullptr;
    // A form that exists but is not loaded is treated as absent.
    if (!f || !f->loaded()) {
        fail(line, "window " + name + " is not loaded");
        return nullptr;
    }
    return f;
}

void ScenarioRunner::execute(const Line& line) {
    std::vector<std::string> w;
    std::vector<bool> q;
    if (!splitScenarioLine(line.text, w, q) || w.empty()) {
        fail(line, "cannot read the line (unterminated quote?)");
        return;
    }
    const std::string cmd = w[0];
    auto need = [&](std::size_t n) {
        if (w.size() < n + 1) {
            fail(line, cmd + " needs " + std::to_string(n) + " argument(s)");
            return false;
        }
        return true;
    };

    // during N COMMAND queues the rest of the line to run from the Nth event-pump call of the next
    // top-level line, with N between 1 and 1e9. Like restart, it is handled before the running
    // check.
    if (cmd == "during") {
        if (!need(2)) return;
        auto n = parseNumber(w[1]);
        if (!n || !(*n >= 1 && *n <= 1e9)) return fail(line, "during needs a call number");
        // The command text is cut from the raw line just after the number word, so its quoting
        // stays intact; e.g. "during 3 click f.ok" stores "click f.ok".
        std::string rest = line.text.substr(line.text.find(w[1]) + w[1].size());
        pendingDuring_.push_back({static_cast<int>(*n), {line.number, rest.substr(rest.find_first_not_of(' '))}});
        return;
    }
    if (cmd == "restart") {
        // The program cannot be replaced under a dialog that is still running.
        if (modalDepth_ > 0 || nestedCommands_ > 0) return fail(line, "restart while a dialog or a computation is running");
        stop();
        start();
        return;
    }
    // Once the program has ended, only expect may still run.
    if (!program_ || !program_->running()) {
        if (cmd != "expect") return fail(line, "the program has ended");
    }

    // `during` commands wait for the event-pump calls of this line (a command run
    // from the event pump itself leaves them alone).
    if (nestedCommands_ > 0) return executeCommand(line, w, q);
    // For a top-level line, the during lines queued before it become active and the pump count
    // restarts at zero, so N counts only the pump calls this line makes.
    activeDuring_ = std::move(pendingDuring_);
    pendingDuring_.clear();
    pumpCalls_ = 0;
    // This is a scope guard, so the check runs however executeCommand returns. A during line whose
    // call number was never reached is reported against its own line, e.g. during 5 when only 3
    // pump calls happened. The active list is then emptied.
    struct ClearDuring {
        ScenarioRunner& r;
        const Line& line;
        ~ClearDuring() {
            for (auto& d : r.activeDuring_)
                if (d.atCall > r.pumpCalls_)
                    r.fail(d.line, "during: the line ran the event pump only " + std::to_string(r.pumpCalls_) +
                                       " time(s)");
            r.activeDuring_.clear();
        }
    } clearDuring{*this, line};
    executeCommand(line, w, q);
}

// Moves the platform clock on by seconds, firing the enabled timers of loaded forms as their
// intervals elapse.
void ScenarioRunner::advanceClock(double seconds) {
    using namespace std::chrono;
    DateTime& c = platform_->clock;
    // The clock fields become a millisecond time point, so day, month and year carries come from
    // std::chrono.
    sys_days day = year_month_day{year{c.year}, month{static_cast<unsigned>(c.month)}, std::chrono::day{static_cast<unsigned>(c.day)}};
    auto t = time_point_cast<milliseconds>(day) + hours{c.hour} + minutes{c.minute} + std::chrono::seconds{c.second} +
             milliseconds{c.millisecond};
    double remaining = seconds * 1000.0;
    // Move in steps no longer than the shortest timer so that handlers see the clock they expect.
    while (remaining > 0 && program_ && program_->running()) {
        // Each step runs up to the next timer that is due; e.g. timers of 100 and 250 ms with 30
        // and 0 ms elapsed give a 70 ms step.
        double step = remaining;
        for (Form* f : program_->forms())
            for (auto& ctl : f->controls())
                if (ctl->kind == ControlKind::Timer && ctl->enabled && ctl->interval > 0 && f->loaded())
                    step = std::min(step, ctl->interval - timerElapsed_[ctl.get()]);
        // A step is at least 1 ms, so a timer already due cannot stall the loop, and it never goes
        // beyond what remains.
        step = std::max(step, 1.0);
        step = std::min(step, remaining);
        remaining -= step;
        // The clock gets the step rounded to whole milliseconds, while remaining and each elapsed
        // count keep the fractional step.
        t += milliseconds{clampToInteger<long long>(std::round(step))};  // 1 ms to the time still to go
        sys_days d = floor<days>(t);
        year_month_day ymd{d};
        // tod is the time since midnight, split below into hour, minute, second and millisecond
        // fields.
        auto tod = t - d;
        c.year = static_cast<int>(ymd.year());
        c.month = static_cast<int>(static_cast<unsigned>(ymd.month()));
        c.day = static_cast<int>(static_cast<unsigned>(ymd.day()));
        c.hour = static_cast<int>(duration_cast<hours>(tod).count());
        c.minute = static_cast<int>(duration_cast<minutes>(tod).count() % 60);
        c.second = static_cast<int>(duration_cast<std::chrono::seconds>(tod).count() % 60);
        c.millisecond = static_cast<int>(tod.count() % 1000);
        // Every enabled timer of a loaded form gains the step. One that reaches its interval
        // restarts from zero, and its form receives a Timer event.
        for (Form* f : program_->forms()) {
            if (!f->loaded()) continue;
            for (auto& ctl : f->controls()) {
                if (ctl->kind != ControlKind::Timer || !ctl->enabled || ctl->interval <= 0) continue;
                double& elapsed = timerElapsed_[ctl.get()];
                elapsed += step;
                // The 1e-9 absorbs floating error from summing fractional steps, so steps that add
                // up to exactly the interval still fire.
                if (elapsed + 1e-9 >= ctl->interval) {
                    elapsed = 0;
                    Event e;
                    e.type = EventType::Timer;
                    e.control = ctl->name;
                    e.index = ctl->index;
                    f->dispatch(e);
                }
            }
        }
    }
}

}  // namespace nubo
