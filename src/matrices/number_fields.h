// The number boxes of the vector, matrix and linear-system windows. Each box
// shows one stored number in the tool windows' format. A box the user changed
// is read when it loses the focus: a number replaces the stored value and is
// shown formatted, an empty box keeps the value, and a text that is not a
// number (or lies beyond the double range) is refused with a message and the
// value shown again. Getting the focus selects the whole text.
#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "core/form.h"

namespace nubo {

class Program;

// A tool window opened by its key of the main window: loaded, put where the
// user last left it and shown; a window already open is activated again.
void openToolWindow(Form& window, Program& program);

// Command buttons of a tool window's keypad, all of one height.
struct KeyPlace {
    const char* name;
    int left, top, width;
    const char* caption;
};
void addKeys(Form& window, const std::string& container, int height, std::initializer_list<KeyPlace> keys);

class NumberFields {
public:
    NumberFields(Form& form, Program& program);
    NumberFields(const NumberFields&) = delete;
    NumberFields& operator=(const NumberFields&) = delete;

    // The text box `name(index)` holds *value (which must outlive this object).
    // Returns the field's number. The box's handlers are installed here.
    int add(const std::string& name, int index, double* value);
    int count() const { return static_cast<int>(fields_.size()); }
    // Tab visits the boxes in the order they were added here.
    void tabInFieldOrder();

    // Writes the value into its box, formatted, and marks it not edited.
    void show(int field);
    void showAll();
    // Empties the box; the value stays until the user types a new one.
    void clear(int field);
    // Reads the focused box if the user changed it (a key that does not take
    // the focus, such as a menu or a shortcut, completes the typing first).
    void completeFocused();
    // Reads the box now if the user changed it.
    void read(int field);

    // The "not edited since the program wrote it" flag of a box.
    bool notEdited(int field) const { return fields_[static_cast<std::size_t>(field)].notEdited; }
    void setNotEdited(int field, bool value) { fields_[static_cast<std::size_t>(field)].notEdited = value; }

    // The tool windows' number format with the main window's decimals and
    // scientific setting.
    std::string format(double value) const;
    // The number a text in this format shows (regional separators; the
    // scientific form too), or 0 when it shows none.
    double shownValue(const std::string& text) const;
    // Sets a box's text from the program, without it counting as an edit.
    void writeText(Control& box, const std::string& text);

    // The message of a text that is not a number (no sound).
    void reportNotANumber();
    // The unforeseen-error report of an arithmetic failure (6 overflow, 11 division by zero).
    void reportRuntimeError(int number);

    // Whole values through the clipboard: the menu `appunti` with `copia_tutto`
    // and `incolla_tutto` (also Ctrl+Shift+C and Ctrl+Shift+V). `copy` gives
    // the rows to put on the clipboard; `paste` receives the numbers read from
    // it when there are exactly `pasteCount()` of them. Either completes a box
    // being typed first.
    static MenuItem clipboardMenu();
    void wireClipboard(std::function<std::vector<std::vector<double>>()> copy, std::function<std::size_t()> pasteCount,
                       std::function<void(const std::vector<double>&)> paste);
    // The menu's captions in the current language.
    void captionClipboardMenu();

    // While set, changes of the boxes do nothing (records being restored).
    bool loading = false;
    // Runs after a box was read and shown (other views of the value follow it).
    std::function<void(int field)> afterRead;

private:
    struct Field {
        std::string name;
        int index;
        double* value;
        bool notEdited = true;
    };
    int find(const std::string& name, int index) const;

    Form& form_;
    Program& program_;
    std::vector<Field> fields_;
    std::vector<std::string> wiredNames_;
    bool writing_ = false;
};

}  // namespace nubo
