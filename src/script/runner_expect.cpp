// The scenario runner's expectations.
#include "script/runner.h"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <ostream>
#include <sstream>

#include "core/numfmt.h"
#include "core/recordfile.h"
#include "rpn/main_window.h"
#include "script/runner_parse.h"

namespace nubo {

using namespace scenario;

namespace {
// Blanks at either end removed, runs of blanks inside made one.
std::string normalisedLine(const std::string& text) {
    // Leading blanks are dropped because a space is only added once out has text, and trailing
    // blanks are dropped because a space is only added before a later character; for example "  a
    // \t b  " becomes "a b".
    std::string out;
    bool blank = false;
    for (char c : text) {
        if (c == ' ' || c == '\t') {
            blank = true;
            continue;
        }
        if (blank && !out.empty()) out += ' ';
        blank = false;
        out += c;
    }
    return out;
}

// The lines of text a window's picture boxes draw: texts at one height, left to right.
std::vector<std::string> drawnLines(const Form& form) {
    // Rows are keyed by absolute height (the box's top plus the text's y) and pieces by absolute
    // x. The map therefore yields lines top to bottom and each line left to right, and texts at
    // the same x keep the order they were drawn in. Only visible picture boxes and their Text
    // operations count.
    std::map<int, std::multimap<int, std::string>> rows;
    for (const auto& c : form.controls()) {
        if (c->kind != ControlKind::PictureBox || !form.effectivelyVisible(*c)) continue;
        for (const DrawOp& op : c->drawing)
            if (op.kind == DrawOp::Text) rows[c->top + op.y1].emplace(c->left + op.x1, op.text);
    }
    std::vector<std::string> lines;
    for (const auto& [y, pieces] : rows) {
        std::string l;
        // Pieces are joined by one blank: "2" at x 10 and "1" at x 50 on one row give "2 1".
        for (const auto& [x, text] : pieces) l += (l.empty() ? "" : " ") + text;
        lines.push_back(l);
    }
    return lines;
}
}  // namespace

// Each kind of check calls fail at most once; a check that holds reports nothing. The sound and
// help checks move their seen counters, and the message check takes one message off the queue,
// even when they fail.
void ScenarioRunner::expect(const Line& line, const std::vector<std::string>& a) {
    std::vector<std::string> w;
    std::vector<bool> q;
    // The line is split again only for its quote flags, because a holds the words without them; a
    // quoted word is always taken literally.
    splitScenarioLine(line.text, w, q);
    // Index 0 is "expect"; quoted flags follow the words.
    auto isQuoted = [&](std::size_t i) { return i + 1 < q.size() && q[i + 1]; };
    if (a.empty()) return fail(line, "expect what?");
    const std::string& what = a[0];

    // The first matching rule decides. A quoted expectation compares text exactly; true or false
    // accepts 1 or -1 as true and 0 as false; an expectation that is not a number compares text
    // exactly. Otherwise both sides are read as numbers and may differ by at most the tolerance,
    // which is 0 if none is given: 3.14 ~0.01 passes for 3.1416, since 0.0016 is within 0.01.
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
        // A lone "~" is not a tolerance: at least one character must follow the sign.
        if (a.size() > at + 1 && a[at + 1].size() > 1 && a[at + 1][0] == '~') {
            auto t = parseNumber(a[at + 1].substr(1));
            if (!t) return fail(line, "cannot read the tolerance " + a[at + 1]);
            tol = *t;
        }
        auto g = parseNumber(actual);
        if (!g) return fail(line, "expected " + expected + " got " + shown(actual));
        if (std::fabs(*g - *e) > tol) {
            std::ostringstream m;
            // With 17 significant digits the message shows the exact value that failed, not a
            // rounded one that could look equal to the expectation.
            m.precision(17);
            m << "expected " << expected << (tol > 0 ? " " + a[at + 1] : "") << " got " << *g;
            fail(line, m.str());
        }
    };

    if (what == "state") {
        if (a.size() < 3) return fail(line, "expect state NAME VALUE");
        // The "x." prefix lets parseTarget read the name as a control part, so "name(3)" gives
        // control name and index 3; a third dotted part would become a property, which is not used
        // here.
        Target t = parseTarget("x." + a[1]);
        if (!program_) return fail(line, "the program has ended");
        // The calculator state first, then the fields each window keeps of its own.
        std::optional<Form::StateValue> v = program_->mainWindow().state.field(t.control, t.index);
        for (Form* f : program_->forms()) {
            if (v) break;
            v = f->stateField(t.control, t.index);
        }
        if (!v) return fail(line, "no state named " + a[1]);
        // Numbers are written with 17 significant digits so the numeric compare sees the full
        // value: 0.1 becomes 0.10000000000000001, which reads back as the same double.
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
        // A quoted "contains" is the text to match, not the keyword. An unquoted "contains" with
        // no text after it expects "", which every message contains.
        bool contains = a[1] == "contains" && !isQuoted(1);
        std::string expected = contains ? (a.size() > 2 ? a[2] : "") : a[1];
        if (platform_->unreadMessages.empty()) return fail(line, "expected message " + shown(expected) + " got none");
        // Messages are checked in the order they arrived, and each check takes one off the queue
        // whether it matches or not.
        std::string got = platform_->unreadMessages.front();
        platform_->unreadMessages.pop_front();
        bool ok = contains ? got.find(expected) != std::string::npos : got == expected;
        if (!ok) fail(line, "expected message " + std::string(contains ? "containing " : "") + shown(expected) +
                                " got " + shown(got));
    } else if (what == "nomessage") {
        // This check only looks at the queue and takes nothing off it.
        if (!platform_->unreadMessages.empty())
            fail(line, "expected no message got " + shown(platform_->unreadMessages.front()));
    } else if (what == "sound") {
        if (a.size() < 2) return fail(line, "expect sound NAME");
        auto& sounds = platform_->sounds;
        // Only the latest sound since the previous check is compared, so when several play in
        // between, only the last counts; with no new sound the got value is "none".
        std::string got = sounds.size() > soundsSeen_ ? sounds.back() : "none";
        soundsSeen_ = sounds.size();
        if (got != a[1]) fail(line, "expected sound " + a[1] + " got " + got);
    } else if (what == "help") {
        // The last help file opened since the previous check ("none").
        if (a.size() < 2) return fail(line, "expect help FILE");
        auto& opened = platform_->helpOpened;
        std::string got = opened.size() > helpSeen_ ? opened.back() : "none";
        // The count is recorded before comparing, so a failed check does not see the same file
        // again.
        helpSeen_ = opened.size();
        if (got != a[1]) fail(line, "expected help " + a[1] + " got " + got);
    } else if (what == "clipboard") {
        if (a.size() < 2) return fail(line, "expect clipboard TEXT");
        auto c = platform_->clipboard;
        // Only an unquoted none means an empty clipboard; a quoted "none" is compared as text.
        if (!isQuoted(1) && a[1] == "none") {
            if (c) fail(line, "expected an empty clipboard got " + shown(*c));
        } else if (!c || *c != a[1]) {
            fail(line, "expected clipboard " + shown(a[1]) + " got " + (c ? shown(*c) : "none"));
        }
    } else if (what == "file" && a.size() >= 3 && (a[2] == "size" || a[2] == "text" || a[2] == "contains")) {
        // expect file NAME size N | text "..." | contains "...": the file read as Windows-1252.
        if (a.size() < 4) return fail(line, "expect file NAME size N|text \"...\"|contains \"...\"");
        // Binary mode keeps line endings untranslated, so size counts the bytes on disk.
        std::ifstream in(platform_->dataDir() / a[1], std::ios::binary);
        if (!in) return fail(line, "expected file " + a[1] + " got missing");
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (a[2] == "size") {
            auto n = parseNumber(a[3]);
            if (!n) return fail(line, "expect file NAME size N");
            if (static_cast<double>(bytes.size()) != *n)
                fail(line, "expected file " + a[1] + " size " + a[3] + " got " + std::to_string(bytes.size()));
            return;
        }
        std::string text = cp1252ToUtf8(bytes);
        if (a[2] == "text" ? text != a[3] : text.find(a[3]) == std::string::npos)
            fail(line, "expected file " + a[1] + " " + a[2] + " " + shown(a[3]) + " got " + shown(text));
    } else if (what == "file") {
        if (a.size() < 3) return fail(line, "expect file NAME exists|missing");
        bool exists = std::filesystem::exists(platform_->dataDir() / a[1]);
        if (a[2] != "exists" && a[2] != "missing") return fail(line, "expect file NAME exists|missing");
        if (exists != (a[2] == "exists"))
            fail(line, "expected file " + a[1] + " " + a[2] + " got " + (exists ? "exists" : "missing"));
    } else if (what == "shown") {
        if (a.size() < 3) return fail(line, "expect shown FORM true|false");
        Form* f = program_ ? program_->findForm(a[1]) : nullptr;
        // A form that cannot be found or is not loaded counts as not shown, and any word other
        // than true expects false.
        bool shownNow = f && f->loaded() && f->shown;
        if ((a[2] == "true") != shownNow)
            fail(line, "expected shown " + a[1] + " " + a[2] + " got " + (shownNow ? "true" : "false"));
    } else if (what == "printed" || what == "drawn") {
        // A line printed since the scenario began, or drawn now by a window: its
        // texts at one height, left to right, with runs of blanks made one.
        const bool drawn = what == "drawn";
        const std::size_t at = drawn ? 2 : 1;
        if (a.size() <= at) return fail(line, drawn ? "expect drawn FORM TEXT" : "expect printed TEXT");
        const bool contains = a[at] == "contains" && !isQuoted(at);
        // The expectation is normalised the same way as each candidate line, so "1  +  2" matches
        // a line drawn as "1 + 2".
        const std::string expected = normalisedLine(contains ? (a.size() > at + 1 ? a[at + 1] : "") : a[at]);
        std::vector<std::string> lines;
        if (drawn) {
            Form* f = formNamed(line, a[1]);
            // When formNamed returns null, the check ends here with no further failure reported.
            if (!f) return;
            lines = drawnLines(*f);
        } else {
            lines = platform_->printed;
        }
        // The first matching line ends the check. Printed lines are not consumed, so later checks
        // can match the same line.
        for (const std::string& l : lines) {
            const std::string got = normalisedLine(l);
            if (contains ? got.find(expected) != std::string::npos : got == expected) return;
        }
        fail(line, "expected " + what + " " + std::string(contains ? "containing " : "") + shown(expected) +
                       " got " + (lines.empty() ? std::string("nothing") : std::to_string(lines.size()) + " other lines"));
    } else if (what == "running") {
        if (a.size() < 2) return fail(line, "expect running true|false");
        bool r = program_ && program_->running();
        // As with shown, any word other than true expects false, and a program that has ended
        // counts as not running.
        if ((a[1] == "true") != r) fail(line, "expected running " + a[1] + " got " + (r ? "true" : "false"));
    } else {
        if (a.size() < 2) return fail(line, "expect " + what + " needs a value");
        // The name is form.control.property, form.control(index).property or form.property, with
        // at most three dotted parts.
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
        // Words checked without fixing the whole text: [not] contains "TEXT", not "TEXT".
        std::size_t at = 1;
        // "not" and "contains" are keywords only when unquoted and followed by another word, so a
        // lone unquoted not is compared as the text "not". With not contains "a", the check fails
        // if the value holds "a".
        const bool negated = a[at] == "not" && !isQuoted(at) && a.size() > at + 1;
        if (negated) ++at;
        const bool contains = a[at] == "contains" && !isQuoted(at) && a.size() > at + 1;
        if (contains) ++at;
        // Without keywords the plain compare rules apply, including tolerance and booleans.
        if (!negated && !contains) return compare(*v, 1);
        const bool holds = contains ? v->find(a[at]) != std::string::npos : *v == a[at];
        if (holds == negated)
            fail(line, "expected " + std::string(negated ? "not " : "") + (contains ? "containing " : "") +
                           shown(a[at]) + " got " + shown(*v));
    }
}

}  // namespace nubo
