// Tooltips of the keys of the main window's two keypads: what each key does
// in a few words and the keyboard key that reaches it, in the current language.
#pragma once

namespace nubo {

class Program;

// Sets the tooltip of every key of both keypads (and of the window's small
// keys) from the text table; run whenever the language or a caption changes.
void applyKeyTips(Program& program);

}  // namespace nubo
