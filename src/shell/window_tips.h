// Tooltips of the keys of every window but the main one (whose keys have
// their own, rpn/key_tips.h): what each key does and the keyboard key that
// reaches it, in the current language.
#pragma once

namespace nubo {

class Form;
class Program;

// Sets the tip of every key of `form` that has one; run when the window has
// loaded and whenever the language changes.
void applyWindowTips(Program& program, Form& form);


}  // namespace nubo
