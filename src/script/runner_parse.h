// Reading scenario lines: the pieces the runner's commands and expectations share.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace nubo::scenario {

// "form1.tasto(13).visible" split into its parts.
struct Target {
    std::string form, control, property;
    int index = -1;
    bool ok = false;
};
Target parseTarget(const std::string& s);
std::string lower(std::string s);
// A decimal number or &H hexadecimal; nullopt for anything else.
std::optional<double> parseNumber(const std::string& s);
// Shows control characters of a text in a failure message.
std::string shown(const std::string& s);
// "ctrl+shift+F4" into a key code, shift state and the character it types.
bool parseKey(const std::string& spec, int& code, int& shift, std::string& ch);
// Splits a UTF-8 text into its characters.
std::vector<std::string> characters(const std::string& s);

}  // namespace nubo::scenario
