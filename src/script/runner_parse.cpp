// Reading scenario lines: words, targets, numbers, key names.
#include "script/runner_parse.h"

#include <cctype>
#include <cstdlib>

#include "core/form.h"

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
                // Inside quotes, a backslash before r, n, t or b gives that control character, and
                // before any other character gives that character itself, so an escaped quote does
                // not close the word; a backslash at the very end of the line is kept.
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
            // Depth counts parentheses so that blanks inside them stay in the word; a stray
            // closing parenthesis makes depth negative, and blanks split words again.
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

namespace scenario {

// Dots inside parentheses do not split. The index must be a whole decimal number between the first
// "(" and a final ")": "form1.tasto(13).visible" gives form form1, control tasto, index 13 and
// property visible. Any failure returns with ok false, possibly with form or index already set.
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
    // "&H" followed by hexadecimal digits, so "&HFF" is 255; "&H" alone fails the decimal read too
    // and gives nullopt.
    if (s.size() > 2 && (s[0] == '&') && (s[1] == 'H' || s[1] == 'h')) {
        char* end = nullptr;
        unsigned long v = std::strtoul(s.c_str() + 2, &end, 16);
        if (*end == '\0') return static_cast<double>(v);
        return std::nullopt;
    }
    if (s.empty()) return std::nullopt;
    char* end = nullptr;
    // The whole text must be consumed, so "12abc" gives nullopt while forms such as "1e3" are
    // read.
    double v = std::strtod(s.c_str(), &end);
    if (*end != '\0') return std::nullopt;
    return v;
}

// Shows control characters of a text in a failure message.
std::string shown(const std::string& s) {
    // Only carriage return, line feed, tab and the double quote are escaped; every other byte,
    // backslash included, is copied unchanged.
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

namespace {
// name is matched against the lowered key spec; ch is the text the key types, empty for keys that
// type nothing.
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
    {"decimal", key::Decimal, "."},
};
}  // namespace

// Modifier prefixes are removed in any order, and may repeat. The rest must be a table name, f1 to
// f12, or one letter or digit: "Ctrl+Shift+F4" sets ctrl and shift, gives code key::F1 + 3 and no
// character. On false, code and ch are left as they were, but shift has already been reset.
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
        // The code is the uppercase character, and the typed character is upper case only with
        // shift: "a" types "a" and "shift+a" types "A", both with code 'A'.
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
        // The lead byte gives the length: below 0x80 one byte, 110xxxxx two, 1110xxxx three,
        // 11110xxx four. A stray continuation byte or other byte becomes a piece of its own, and
        // substr shortens a sequence cut off at the end.
        std::size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
        out.push_back(s.substr(i, n));
        i += n;
    }
    return out;
}

}  // namespace scenario
}  // namespace nubo
