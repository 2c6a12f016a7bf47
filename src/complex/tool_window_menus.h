// The menus that the complex and equation windows share: always on top,
// the reduced window, and the sound setting, with their captions.
#pragma once

#include <string>

#include "core/form.h"

namespace nubo {

class Program;

// Adds the menu bar: "piano" with the always-on-top item `onTopItem`,
// "ingombro", and "suono" with "suo1", "suo", "suo2".
void addToolWindowMenus(Form& form, const std::string& onTopItem);
// Captions of those menus in the current language, their check marks.
void applyToolWindowMenuCaptions(Form& form, Program& program, const std::string& onTopItem);
// The sound items set the program's sound mode, as the main window's do; the
// always-on-top item toggles it for the main window and this one.
void wireToolWindowMenus(Form& form, Program& program, const std::string& onTopItem);
void checkSoundMenu(Form& form, int soundMode);

// A number text without its leading blank ("2.5", "-1").
std::string plainNumberText(double value);

}  // namespace nubo
