// The keyboard list window `Form32` ("Tastiera"): the keys that work from the
// keyboard, in the language and for the keypad in use. It floats above every
// window and never keeps the activation, so typing still reaches the main window.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/form.h"

namespace nubo {

class Program;

class KeyboardListWindow : public Form {
public:
    explicit KeyboardListWindow(Program& program);

    // Loads the window, puts it where the user left it, above all windows, and
    // shows it while the main window stays the active one.
    void open();
    // Unloads the window; its position is stored on the way out.
    void close();
    // Reduces the window to its title strip, or gives it back its full height.
    // The caller plays the key sound (the "Q" key and the small key both do).
    void toggleCompact();
    bool compact = false;
    // Runs when the window's own EXIT key has closed it.
    std::function<void()> onClosedByUser;

    static constexpr int fullHeight = 6885, compactHeight = 700;

    // The lines of the four lists, in the order of List1..List4: Italian RPN,
    // Italian algebraic, English RPN, English algebraic.
    static const std::vector<std::string>& listLines(int list);
    // "q", "calcolatrice" -> "q ........ calcolatrice".
    static std::string dottedLine(const std::string& key, const std::string& command);

    // The list and the title of the current language.
    void showListForLanguage();

private:
    void build();
    // Keeps this window on top and the main window as the user chose, and
    // hands the activation back to the main window.
    void giveBackActivation();

    Program& program_;
};

}  // namespace nubo
