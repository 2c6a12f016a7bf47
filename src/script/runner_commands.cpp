// The scenario runner's commands: clicks, keys, texts, menus and the rest.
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

// Dispatches one split scenario line on its first word; w holds the words and q marks which ones
// were quoted. Argument errors fail the line before the driver is touched. Driver actions go
// through done, which reports *why on failure and lets the front end settle.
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
    // Parses the spec into t and returns its loaded form. A spec without a control part fails
    // here, so this serves only commands that need a control.
    auto controlTarget = [&](const std::string& spec, Target& t) -> Form* {
        t = parseTarget(spec);
        if (!t.ok || t.control.empty()) {
            fail(line, "cannot read the control " + spec);
            return nullptr;
        }
        return formNamed(line, t.form);
    };
    // settle runs after every driver action, failed or not, so the next line sees the front end
    // caught up.
    auto done = [&](bool ok) {
        if (!ok) fail(line, cmd + " failed: " + why);
        if (driver_) driver_->settle();
    };

    Target t;
    // click and dblclick share the argument check and the target lookup and differ only in the
    // driver call.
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
            // Each character of the word is typed separately, stopping as soon as one ends the
            // program; once the form is found, the command never fails.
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
        // parseKey supplies the key code, shift state and default character; an explicit fourth
        // word replaces that character.
        if (!parseKey(w[2], code, shift, ch)) return fail(line, "unknown key " + w[2]);
        // An optional character: what the keyboard layout gives the key (key form1 Decimal ",").
        if (w.size() >= 4) ch = w[3];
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
    } else if (cmd == "choose" && w.size() > 2 && q.size() > 2 && q[2]) {
        // choose FORM.LIST "TEXT": the list entry with this text.
        if (Form* f = controlTarget(w[1], t)) {
            // A quoted second word selects by text. The first entry equal to it is chosen, and a
            // missing list simply counts as no match. The entry's index then goes to the driver as
            // in a numeric choose.
            const Control* list = f->find(t.control, t.index);
            int item = -1;
            if (list)
                for (std::size_t k = 0; k < list->items.size() && item < 0; ++k)
                    if (list->items[k] == w[2]) item = static_cast<int>(k);
            if (item < 0) {
                why = "no list entry " + shown(w[2]);
                done(false);
            } else {
                done(driver_->choose(*f, t.control, t.index, item, &why));
            }
        }
    } else if (cmd == "choose" || cmd == "check" || cmd == "scroll") {
        // choose without a quoted word, check and scroll share one integer argument; check and
        // scroll both set the control's value.
        if (!need(2)) return;
        auto n = parseNumber(w[2]);
        // A number that parseNumber reads but toInteger<int> refuses fails the line like a missing
        // one.
        auto value = n ? toInteger<int>(*n) : std::nullopt;
        if (!value) return fail(line, cmd + " needs a number");
        if (Form* f = controlTarget(w[1], t))
            done(cmd == "choose" ? driver_->choose(*f, t.control, t.index, *value, &why)
                                 : driver_->setValue(*f, t.control, t.index, *value, &why));
    } else if (cmd == "mouse") {
        if (!need(4)) return;
        // The type is picked before validation. The check below rejects any word other than down,
        // up or move, which this expression would otherwise treat as move.
        EventType type = w[2] == "down" ? EventType::MouseDown : w[2] == "up" ? EventType::MouseUp : EventType::MouseMove;
        auto x = parseNumber(w[3]);
        auto y = parseNumber(w[4]);
        if (!x || !y || (w[2] != "down" && w[2] != "up" && w[2] != "move"))
            return fail(line, "mouse needs down|move|up and two numbers");
        // Unlike controlTarget, mouse and wheel accept a target without a control, which aims at
        // the window itself.
        Target mt = parseTarget(w[1]);
        if (!mt.ok) return fail(line, "cannot read the control " + w[1]);
        if (Form* f = formNamed(line, mt.form)) done(driver_->mouse(*f, mt.control, mt.index, type, *x, *y, &why));
    } else if (cmd == "wheel") {
        if (!need(2)) return;
        auto n = parseNumber(w[2]);
        auto steps = n ? toInteger<int>(*n) : std::nullopt;
        if (!steps) return fail(line, "wheel needs a number of notches");
        Target wt = parseTarget(w[1]);
        if (!wt.ok) return fail(line, "cannot read the control " + w[1]);
        if (Form* f = formNamed(line, wt.form)) done(driver_->wheel(*f, wt.control, wt.index, *steps, &why));
    } else if (cmd == "clipboard") {
        if (!need(1)) return;
        // An unquoted none empties the clipboard; "none" in quotes puts that literal text on it.
        if (!q[1] && w[1] == "none") platform_->clearClipboard();
        else platform_->setClipboardText(w[1]);
    } else if (cmd == "file") {
        // file NAME "TEXT" [N]: a file of the data folder holding TEXT, N times
        // over (a foreign or damaged file for the program to meet).
        if (!need(2)) return;
        // N defaults to 1 and may be 0, which leaves an empty file. A fractional N is rounded up
        // by the loop, e.g. 2.5 writes TEXT three times.
        const auto times = w.size() > 3 ? parseNumber(w[3]) : std::optional<double>(1);
        if (!times || *times < 0 || *times > 1e7) return fail(line, "file NAME \"TEXT\" [N]");
        const std::filesystem::path path = platform_->dataDir() / w[1];
        std::error_code ec;
        // Missing folders under the data folder are created; a failure there shows up as the write
        // failure below.
        std::filesystem::create_directories(path.parent_path(), ec);
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        for (double n = 0; n < *times; ++n) out << w[2];
        if (!out) fail(line, "cannot write " + w[1]);
    } else if (cmd == "answer") {
        if (!need(1)) return;
        // Answers are queued in order on the platform for later dialogs. Input answers carry text,
        // or nullopt for input-cancel; message-box answers must be one of the five names.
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
        // The date and the time each need three numbers. The setting replaces the whole clock and
        // clears any earlier tick unless a new one follows.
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
        // Only the two region codes are accepted before HeadlessPlatform::regionFor is asked.
        if (w[1] != "en" && w[1] != "it") return fail(line, "region is en or it");
        platform_->region = HeadlessPlatform::regionFor(w[1]);
    } else if (cmd == "shot") {
        if (!need(2)) return;
        if (Form* f = formNamed(line, w[1])) {
            // Without a front end there is nothing to draw: the line is skipped.
            if (!driver_->shot(*f, w[2], &why) && why != "pictures need --gui") fail(line, "shot failed: " + why);
        }
    } else if (cmd == "expect") {
        // expect receives the words after the command name; the quoting flags are not passed on.
        expect(line, std::vector<std::string>(w.begin() + 1, w.end()));
        (void)q;
    } else {
        fail(line, "unknown command " + cmd);
    }
}

}  // namespace nubo
