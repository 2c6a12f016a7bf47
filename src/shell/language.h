// Languages: the language menu of the main window and the captions that follow it.
#pragma once

#include <string>

namespace nubo {

class Program;

// Sets the language code ("it", "en", "de", "es") and applies it. Other codes
// leave the offset and the check marks as they were.
void setLanguage(Program& program, const std::string& code);
// Checks the menu item of the current language, sets the offset and puts the
// captions of the main window in that language.
void applyLanguage(Program& program);

}  // namespace nubo
