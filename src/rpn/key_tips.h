// Tooltips of the keys of the main window's two keypads: what each key does
// in a few words and the keyboard key that reaches it, in the current language.
#pragma once

#include <string>

namespace nubo {

class Program;
struct Control;

// The tip of a key: text `textId` in the current language and, on a second
// line, the keyboard keys of `pattern` (see the table in key_tips.cpp) with
// the access key of its caption.
std::string keyTip(const Program& program, int textId, const std::string& pattern, const Control& key);

// Sets the tooltip of every key of both keypads (and of the window's small
// keys) from the text table; run whenever the language, the mode (date or
// cash flows) or a caption changes.
void applyKeyTips(Program& program);

}  // namespace nubo
