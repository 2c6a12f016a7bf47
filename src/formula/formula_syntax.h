// Character classes of the formula language, shared by the checks and the
// passes of the formula evaluator.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace nubo::syntax {

// Box k's letters in either case: its register name and its constant name.
inline constexpr std::string_view registerLetters = "WABCDFGH";
inline constexpr std::string_view constantLetters = "XYZTRSUV";
// The boxes' names as the keypad and the messages write them.
inline constexpr std::string_view registerNames = "wABCDFGH";
inline constexpr std::string_view constantNames = "xyztrsuv";

inline bool isDigit(char c) { return c >= '0' && c <= '9'; }
inline bool isAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
inline bool isOperator(char c) { return c == '+' || c == '-' || c == '*' || c == '/' || c == '^'; }
inline bool isBlank(std::string_view text) { return text.find_first_not_of(' ') == std::string_view::npos; }
inline char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// The index of `c` in `letters` ignoring case, or -1.
inline int indexIn(std::string_view letters, char c) {
    const std::size_t k = letters.find(upper(c));
    return k == std::string_view::npos ? -1 : static_cast<int>(k);
}

// The box a letter names (either name, either case), or -1.
inline int boxOfLetter(char c) {
    const int k = indexIn(registerLetters, c);
    return k >= 0 ? k : indexIn(constantLetters, c);
}

// "Rcl", "RCL" or "rcl" at i.
inline bool isRclAt(std::string_view text, std::size_t i) {
    const std::string_view s = text.substr(i, 3);
    return s == "Rcl" || s == "RCL" || s == "rcl";
}

inline std::string withoutSpaces(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text)
        if (c != ' ') out += c;
    return out;
}

}  // namespace nubo::syntax
