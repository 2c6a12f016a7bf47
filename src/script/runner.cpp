#include "script/runner.h"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <ostream>
#include <sstream>

#include "core/numfmt.h"
#include "rpn/form1.h"

namespace nubo {

bool splitScenarioLine(const std::string& line, std::vector<std::string>& words, std::vector<bool>& quoted) {
    words.clear();
    quoted.clear();
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        if (i >= line.size()) break;
        if (line[i] == '"') {
            std::string w;
            ++i;
            bool closed = false;
            while (i < line.size()) {
                char c = line[i++];
                if (c == '"') {
                    closed = true;
                    break;
                }
                if (c == '\\' && i < line.size()) {
                    char e = line[i++];
                    switch (e) {
                    case 'r': w += '\r'; break;
                    case 'n': w += '\n'; break;
                    case 't': w += '\t'; break;
                    case 'b': w += '\b'; break;
                    default: w += e; break;
                    }
                } else {
                    w += c;
                }
            }
            if (!closed) return false;
            words.push_back(w);
            quoted.push_back(true);
        } else {
            std::size_t start = i;
            int depth = 0;
            while (i < line.size() && (depth > 0 || (line[i] != ' ' && line[i] != '\t'))) {
                if (line[i] == '(') ++depth;
                if (line[i] == ')') --depth;
                ++i;
            }
            words.push_back(line.substr(start, i - start));
            quoted.push_back(false);
        }
    }
    return true;
}

namespace {

// "form1.tasto(13).visible" split into its parts.
struct Target {
    std::string form, control, property;
    int index = -1;
    bool ok = false;
};

Target parseTarget(const std::string& s) {
    Target t;
    std::vector<std::string> parts;
    std::string cur;
    int depth = 0;
    for (char c : s) {
        if (c == '(') ++depth;
        if (c == ')') --depth;
        if (c == '.' && depth == 0) {
            parts.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    parts.push_back(cur);
    if (parts.empty() || parts.size() > 3 || parts[0].empty()) return t;
    t.form = parts[0];
    if (parts.size() >= 2) {
        std::string c = parts[1];
        auto open = c.find('(');
        if (open != std::string::npos) {
            if (c.back() != ')') return t;
            char* end = nullptr;
            std::string num = c.substr(open + 1, c.size() - open - 2);
            t.index = static_cast<int>(std::strtol(num.c_str(), &end, 10));
            if (num.empty() || *end != '\0') return t;
            c = c.substr(0, open);
        }
        t.control = c;
    }
    if (parts.size() == 3) t.property = parts[2];
    t.ok = true;
    return t;
}

std::string lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::optional<double> parseNumber(const std::string& s) {
    if (s.size() > 2 && (s[0] == '&') && (s[1] == 'H' || s[1] == 'h')) {
        char* end = nullptr;
        unsigned long v = std::strtoul(s.c_str() + 2, &end, 16);
        if (*end == '\0') return static_cast<double>(v);
        return std::nullopt;
    }
    if (s.empty()) return std::nullopt;
    char* end = nullptr;
    double v = std::strtod(s.c_str(), &end);
    if (*end != '\0') return std::nullopt;
    return v;
}

// Shows control characters of a text in a failure message.
std::string shown(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '\r') out += "\\r";
        else if (c == '\n') out += "\\n";
        else if (c == '\t') out += "\\t";
        else if (c == '"') out += "\\\"";
        else out += c;
    }
    return out + "\"";
}

struct KeyName {
    const char* name;
    int code;
    const char* ch;
};
constexpr KeyName keyNames[] = {
    {"enter", key::Return, "\r"}, {"escape", key::Escape, "\x1b"}, {"delete", key::Delete, ""},
    {"backspace", key::Back, "\b"}, {"tab", key::Tab, "\t"}, {"space", key::Space, " "},
    {"home", key::Home, ""}, {"end", key::End, ""}, {"pageup", key::PageUp, ""},
    {"pagedown", key::PageDown, ""}, {"up", key::Up, ""}, {"down", key::Down, ""},
    {"left", key::Left, ""}, {"right", key::Right, ""}, {"insert", key::Insert, ""},
};

bool parseKey(const std::string& spec, int& code, int& shift, std::string& ch) {
    std::string rest = lower(spec);
    shift = 0;
    for (;;) {
        if (rest.rfind("shift+", 0) == 0) shift |= key::shiftMask, rest = rest.substr(6);
        else if (rest.rfind("ctrl+", 0) == 0) shift |= key::ctrlMask, rest = rest.substr(5);
        else if (rest.rfind("alt+", 0) == 0) shift |= key::altMask, rest = rest.substr(4);
        else break;
    }
    for (const KeyName& k : keyNames)
        if (rest == k.name) {
            code = k.code;
            ch = k.ch;
            return true;
        }
    if (rest.size() >= 2 && rest[0] == 'f') {
        int n = std::atoi(rest.c_str() + 1);
        if (n >= 1 && n <= 12) {
            code = key::F1 + n - 1;
            ch.clear();
            return true;
        }
    }
    if (rest.size() == 1 && std::isalnum(static_cast<unsigned char>(rest[0]))) {
        code = std::toupper(static_cast<unsigned char>(rest[0]));
        ch = (shift & key::shiftMask) ? std::string(1, static_cast<char>(std::toupper(rest[0]))) : rest;
        return true;
    }
    return false;
}

// Splits a UTF-8 text into its characters.
std::vector<std::string> characters(const std::string& s) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        std::size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
        out.push_back(s.substr(i, n));
        i += n;
    }
    return out;
}

}  // namespace

ScenarioRunner::ScenarioRunner(RunnerOptions options, DriverFactory makeDriver, std::ostream& out)
    : options_(std::move(options)), makeDriver_(std::move(makeDriver)), out_(out) {}

ScenarioRunner::~ScenarioRunner() { stop(); }

void ScenarioRunner::start() {
    if (!platform_) {
        platform_ = std::make_unique<HeadlessPlatform>(options_.dataDir);
        platform_->onProcessEvents = [this] {
            ++pumpCalls_;
            // The windows show what the models hold before the queued command acts on them.
            if (driver_) driver_->settle();
            std::vector<Line> due;
            for (const auto& d : activeDuring_)
                if (d.atCall == pumpCalls_) due.push_back(d.line);
            ++nestedCommands_;
            for (const Line& line : due) execute(line);
            --nestedCommands_;
        };
        platform_->onRunModal = [this](Form& form) {
            // The scenario goes on inside the dialog until it closes.
            ++modalDepth_;
            if (driver_) driver_->settle();  // the dialog appears before its first line runs
            while (form.shown && next_ < lines_.size()) execute(lines_[next_++]);
            --modalDepth_;
        };
    }
    program_ = std::make_unique<Program>(*platform_);
    program_->startUp();
    driver_ = makeDriver_(*program_, *platform_);
    timerElapsed_.clear();
}

void ScenarioRunner::stop() {
    driver_.reset();
    if (program_) program_->shutDown();
    program_.reset();
}

int ScenarioRunner::runFile(const std::filesystem::path& file) {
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
        if (!line.empty() && line.back() == '\r') line.pop_back();
        auto first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == '#') continue;
        lines_.push_back({number, line.substr(first)});
    }
    platform_.reset();
    start();
    runLines();
    stop();
    platform_.reset();
    return failures_;
}

void ScenarioRunner::runLines() {
    while (next_ < lines_.size()) {
        const Line line = lines_[next_++];
        execute(line);
        if (options_.trace && program_ && program_->running()) {
            Form1& f = program_->form1();
            std::string display = f.control("visualizzatore").visible
                                      ? f.control("visualizzatore").caption
                                      : f.control("mantissa").caption + " E " + f.control("esponente").caption;
            out_ << line.text << "\n    " << display << "\n";
        }
    }
}

void ScenarioRunner::fail(const Line& line, const std::string& message) {
    ++failures_;
    out_ << fileName_ << ":" << line.number << ": " << message << "\n";
}

Form* ScenarioRunner::formNamed(const Line& line, const std::string& name) {
    Form* f = program_ ? program_->findForm(name) : nullptr;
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

    if (cmd == "during") {
        if (!need(2)) return;
        auto n = parseNumber(w[1]);
        if (!n || *n < 1) return fail(line, "during needs a call number");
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
    if (!program_ || !program_->running()) {
        if (cmd != "expect") return fail(line, "the program has ended");
    }

    // `during` commands wait for the event-pump calls of this line (a command run
    // from the event pump itself leaves them alone).
    if (nestedCommands_ > 0) return executeCommand(line, w, q);
    activeDuring_ = std::move(pendingDuring_);
    pendingDuring_.clear();
    pumpCalls_ = 0;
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

void ScenarioRunner::executeCommand(const Line& line, const std::vector<std::string>& w, const std::vector<bool>& q) {
    const std::string& cmd = w[0];
    auto need = [&](std::size_t n) {
        if (w.size() < n + 1) {
            fail(line, cmd + " needs " + std::to_string(n) + " argument(s)");
            return false;
        }
        return true;
    };
    std::string why;
    auto controlTarget = [&](const std::string& spec, Target& t) -> Form* {
        t = parseTarget(spec);
        if (!t.ok || t.control.empty()) {
            fail(line, "cannot read the control " + spec);
            return nullptr;
        }
        return formNamed(line, t.form);
    };
    auto done = [&](bool ok) {
        if (!ok) fail(line, cmd + " failed: " + why);
        if (driver_) driver_->settle();
    };

    Target t;
    if (cmd == "click" || cmd == "dblclick") {
        if (!need(1)) return;
        if (Form* f = controlTarget(w[1], t))
            done(cmd == "click" ? driver_->click(*f, t.control, t.index, &why)
                                : driver_->dblClick(*f, t.control, t.index, &why));
    } else if (cmd == "menu") {
        if (!need(1)) return;
        if (Form* f = controlTarget(w[1], t)) done(driver_->menu(*f, t.control, &why));
    } else if (cmd == "keys") {
        if (!need(2)) return;
        if (Form* f = formNamed(line, w[1])) {
            for (const std::string& ch : characters(w[2])) {
                if (!program_->running()) break;
                driver_->typeChar(*f, ch);
            }
            done(true);
        }
    } else if (cmd == "key") {
        if (!need(2)) return;
        int code = 0, shift = 0;
        std::string ch;
        if (!parseKey(w[2], code, shift, ch)) return fail(line, "unknown key " + w[2]);
        if (Form* f = formNamed(line, w[1])) {
            driver_->key(*f, code, shift, ch);
            done(true);
        }
    } else if (cmd == "text") {
        if (!need(2)) return;
        if (Form* f = controlTarget(w[1], t)) done(driver_->text(*f, t.control, t.index, w[2], &why));
    } else if (cmd == "focus") {
        if (!need(1)) return;
        if (Form* f = controlTarget(w[1], t)) done(driver_->focus(*f, t.control, t.index, &why));
    } else if (cmd == "choose" || cmd == "check" || cmd == "scroll") {
        if (!need(2)) return;
        auto n = parseNumber(w[2]);
        if (!n) return fail(line, cmd + " needs a number");
        if (Form* f = controlTarget(w[1], t))
            done(cmd == "choose" ? driver_->choose(*f, t.control, t.index, static_cast<int>(*n), &why)
                                 : driver_->setValue(*f, t.control, t.index, static_cast<int>(*n), &why));
    } else if (cmd == "mouse") {
        if (!need(4)) return;
        EventType type = w[2] == "down" ? EventType::MouseDown : w[2] == "up" ? EventType::MouseUp : EventType::MouseMove;
        auto x = parseNumber(w[3]);
        auto y = parseNumber(w[4]);
        if (!x || !y || (w[2] != "down" && w[2] != "up" && w[2] != "move"))
            return fail(line, "mouse needs down|move|up and two numbers");
        Target mt = parseTarget(w[1]);
        if (!mt.ok) return fail(line, "cannot read the control " + w[1]);
        if (Form* f = formNamed(line, mt.form)) done(driver_->mouse(*f, mt.control, mt.index, type, *x, *y, &why));
    } else if (cmd == "clipboard") {
        if (!need(1)) return;
        if (!q[1] && w[1] == "none") platform_->clearClipboard();
        else platform_->setClipboardText(w[1]);
    } else if (cmd == "answer") {
        if (!need(1)) return;
        if (w[1] == "input") {
            if (!need(2)) return;
            platform_->inputAnswers.push_back(w[2]);
        } else if (w[1] == "input-cancel") {
            platform_->inputAnswers.push_back(std::nullopt);
        } else {
            static const std::map<std::string, MsgAnswer> answers = {
                {"yes", MsgAnswer::Yes}, {"no", MsgAnswer::No}, {"ok", MsgAnswer::Ok},
                {"cancel", MsgAnswer::Cancel}, {"retry", MsgAnswer::Retry}};
            auto it = answers.find(w[1]);
            if (it == answers.end()) return fail(line, "unknown answer " + w[1]);
            platform_->answers.push_back(it->second);
        }
    } else if (cmd == "clock") {
        if (!need(2)) return;
        DateTime d;
        if (std::sscanf(w[1].c_str(), "%d-%d-%d", &d.year, &d.month, &d.day) != 3 ||
            std::sscanf(w[2].c_str(), "%d:%d:%d", &d.hour, &d.minute, &d.second) != 3)
            return fail(line, "clock needs YYYY-MM-DD HH:MM:SS [tick SECONDS]");
        platform_->clock = d;
        // "tick S": every reading of the clock moves it on by S seconds.
        platform_->clockTick = 0;
        if (w.size() >= 5 && w[3] == "tick") {
            auto tick = parseNumber(w[4]);
            if (!tick || *tick < 0) return fail(line, "tick needs seconds");
            platform_->clockTick = *tick;
        }
    } else if (cmd == "advance") {
        if (!need(1)) return;
        auto s = parseNumber(w[1]);
        if (!s || *s < 0) return fail(line, "advance needs seconds");
        advanceClock(*s);
    } else if (cmd == "region") {
        if (!need(1)) return;
        if (w[1] != "en" && w[1] != "it") return fail(line, "region is en or it");
        platform_->region = HeadlessPlatform::regionFor(w[1]);
    } else if (cmd == "shot") {
        if (!need(2)) return;
        if (Form* f = formNamed(line, w[1])) {
            // Without a front end there is nothing to draw: the line is skipped.
            if (!driver_->shot(*f, w[2], &why) && why != "pictures need --gui") fail(line, "shot failed: " + why);
        }
    } else if (cmd == "expect") {
        expect(line, std::vector<std::string>(w.begin() + 1, w.end()));
        (void)q;
    } else {
        fail(line, "unknown command " + cmd);
    }
}

void ScenarioRunner::expect(const Line& line, const std::vector<std::string>& a) {
    std::vector<std::string> w;
    std::vector<bool> q;
    splitScenarioLine(line.text, w, q);
    // Index 0 is "expect"; quoted flags follow the words.
    auto isQuoted = [&](std::size_t i) { return i + 1 < q.size() && q[i + 1]; };
    if (a.empty()) return fail(line, "expect what?");
    const std::string& what = a[0];

    auto compare = [&](const std::string& actual, std::size_t at) {
        // a[at] is the expected value, a[at+1] an optional ~tolerance.
        const std::string& expected = a[at];
        if (isQuoted(at)) {
            if (actual != expected) fail(line, "expected " + shown(expected) + " got " + shown(actual));
            return;
        }
        if (expected == "true" || expected == "false") {
            std::string got = actual;
            if (got == "1" || got == "-1") got = "true";
            if (got == "0") got = "false";
            if (got != expected) fail(line, "expected " + expected + " got " + got);
            return;
        }
        auto e = parseNumber(expected);
        if (!e) {
            if (actual != expected) fail(line, "expected " + shown(expected) + " got " + shown(actual));
            return;
        }
        double tol = 0;
        if (a.size() > at + 1 && a[at + 1].size() > 1 && a[at + 1][0] == '~') {
            auto t = parseNumber(a[at + 1].substr(1));
            if (!t) return fail(line, "cannot read the tolerance " + a[at + 1]);
            tol = *t;
        }
        auto g = parseNumber(actual);
        if (!g) return fail(line, "expected " + expected + " got " + shown(actual));
        if (std::fabs(*g - *e) > tol) {
            std::ostringstream m;
            m.precision(17);
            m << "expected " << expected << (tol > 0 ? " " + a[at + 1] : "") << " got " << *g;
            fail(line, m.str());
        }
    };

    if (what == "state") {
        if (a.size() < 3) return fail(line, "expect state NAME VALUE");
        Target t = parseTarget("x." + a[1]);
        if (!program_) return fail(line, "the program has ended");
        auto v = program_->form1().state.field(t.control, t.index);
        if (!v) return fail(line, "no state named " + a[1]);
        if (auto* d = std::get_if<double>(&*v)) {
            std::ostringstream s;
            s.precision(17);
            s << *d;
            compare(s.str(), 2);
        } else {
            compare(std::get<std::string>(*v), 2);
        }
    } else if (what == "message") {
        if (a.size() < 2) return fail(line, "expect message TEXT");
        bool contains = a[1] == "contains" && !isQuoted(1);
        std::string expected = contains ? (a.size() > 2 ? a[2] : "") : a[1];
        if (platform_->unreadMessages.empty()) return fail(line, "expected message " + shown(expected) + " got none");
        std::string got = platform_->unreadMessages.front();
        platform_->unreadMessages.pop_front();
        bool ok = contains ? got.find(expected) != std::string::npos : got == expected;
        if (!ok) fail(line, "expected message " + std::string(contains ? "containing " : "") + shown(expected) +
                                " got " + shown(got));
    } else if (what == "nomessage") {
        if (!platform_->unreadMessages.empty())
            fail(line, "expected no message got " + shown(platform_->unreadMessages.front()));
    } else if (what == "sound") {
        if (a.size() < 2) return fail(line, "expect sound NAME");
        auto& sounds = platform_->sounds;
        std::string got = sounds.size() > soundsSeen_ ? sounds.back() : "none";
        soundsSeen_ = sounds.size();
        if (got != a[1]) fail(line, "expected sound " + a[1] + " got " + got);
    } else if (what == "help") {
        // The last help file opened since the previous check ("none").
        if (a.size() < 2) return fail(line, "expect help FILE");
        auto& opened = platform_->helpOpened;
        std::string got = opened.size() > helpSeen_ ? opened.back() : "none";
        helpSeen_ = opened.size();
        if (got != a[1]) fail(line, "expected help " + a[1] + " got " + got);
    } else if (what == "clipboard") {
        if (a.size() < 2) return fail(line, "expect clipboard TEXT");
        auto c = platform_->clipboard;
        if (!isQuoted(1) && a[1] == "none") {
            if (c) fail(line, "expected an empty clipboard got " + shown(*c));
        } else if (!c || *c != a[1]) {
            fail(line, "expected clipboard " + shown(a[1]) + " got " + (c ? shown(*c) : "none"));
        }
    } else if (what == "file") {
        if (a.size() < 3) return fail(line, "expect file NAME exists|missing");
        bool exists = std::filesystem::exists(platform_->dataDir() / a[1]);
        if (a[2] != "exists" && a[2] != "missing") return fail(line, "expect file NAME exists|missing");
        if (exists != (a[2] == "exists"))
            fail(line, "expected file " + a[1] + " " + a[2] + " got " + (exists ? "exists" : "missing"));
    } else if (what == "shown") {
        if (a.size() < 3) return fail(line, "expect shown FORM true|false");
        Form* f = program_ ? program_->findForm(a[1]) : nullptr;
        bool shownNow = f && f->loaded() && f->shown;
        if ((a[2] == "true") != shownNow)
            fail(line, "expected shown " + a[1] + " " + a[2] + " got " + (shownNow ? "true" : "false"));
    } else if (what == "running") {
        if (a.size() < 2) return fail(line, "expect running true|false");
        bool r = program_ && program_->running();
        if ((a[1] == "true") != r) fail(line, "expected running " + a[1] + " got " + (r ? "true" : "false"));
    } else {
        if (a.size() < 2) return fail(line, "expect " + what + " needs a value");
        Target t = parseTarget(what);
        if (!t.ok) return fail(line, "cannot read " + what);
        Form* f = formNamed(line, t.form);
        if (!f) return;
        std::string control = t.control, prop = t.property;
        // "form1.height": a form property when no control or menu has that name.
        if (t.property.empty() && t.index < 0 && !control.empty() && !f->find(control) && !f->findMenu(control)) {
            prop = control;
            control.clear();
        }
        auto v = driver_->property(*f, control, t.index, prop);
        if (!v) return fail(line, "no property " + what);
        compare(*v, 1);
    }
}

void ScenarioRunner::advanceClock(double seconds) {
    using namespace std::chrono;
    DateTime& c = platform_->clock;
    sys_days day = year_month_day{year{c.year}, month{static_cast<unsigned>(c.month)}, std::chrono::day{static_cast<unsigned>(c.day)}};
    auto t = time_point_cast<milliseconds>(day) + hours{c.hour} + minutes{c.minute} + std::chrono::seconds{c.second} +
             milliseconds{c.millisecond};
    double remaining = seconds * 1000.0;
    // Move in steps no longer than the shortest timer so that handlers see the clock they expect.
    while (remaining > 0 && program_ && program_->running()) {
        double step = remaining;
        for (Form* f : program_->forms())
            for (auto& ctl : f->controls())
                if (ctl->kind == ControlKind::Timer && ctl->enabled && ctl->interval > 0 && f->loaded())
                    step = std::min(step, ctl->interval - timerElapsed_[ctl.get()]);
        step = std::max(step, 1.0);
        step = std::min(step, remaining);
        remaining -= step;
        t += milliseconds{static_cast<long long>(std::llround(step))};
        sys_days d = floor<days>(t);
        year_month_day ymd{d};
        auto tod = t - d;
        c.year = static_cast<int>(ymd.year());
        c.month = static_cast<int>(static_cast<unsigned>(ymd.month()));
        c.day = static_cast<int>(static_cast<unsigned>(ymd.day()));
        c.hour = static_cast<int>(duration_cast<hours>(tod).count());
        c.minute = static_cast<int>(duration_cast<minutes>(tod).count() % 60);
        c.second = static_cast<int>(duration_cast<std::chrono::seconds>(tod).count() % 60);
        c.millisecond = static_cast<int>(tod.count() % 1000);
        for (Form* f : program_->forms()) {
            if (!f->loaded()) continue;
            for (auto& ctl : f->controls()) {
                if (ctl->kind != ControlKind::Timer || !ctl->enabled || ctl->interval <= 0) continue;
                double& elapsed = timerElapsed_[ctl.get()];
                elapsed += step;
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
