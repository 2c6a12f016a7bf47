// The notes window `Form3`: one resizable text box `Note` for free text,
// opened and closed by the key "n&ote", with the menu `MENU` (open, save,
// copy, cut, paste, exit). The text lives only as long as the program runs,
// unless saved to a "*.txt" file through the dialogs `Form8` / `Form7`.
//
// Choices: the text keeps CR LF line ends; a file is read as UTF-8 when it is
// valid UTF-8, else as Windows-1252, and written as Windows-1252 unless some
// character has no Windows-1252 form (then as UTF-8). A text changed since
// its last load or save is not replaced or dropped without asking
// "Salvare le note?" (Ctrl+S and Ctrl+O save and open too).
#pragma once

#include <filesystem>
#include <string>

#include "core/form.h"
#include "files/notes_text.h"

namespace nubo {

class Program;

class NotesWindow : public Form {
public:
    explicit NotesWindow(Program& program);

    // The key "n&ote" of the main window: shows or hides the window.
    void notesKey();
    // Shows the window where "n&ote" places it (the state file reopens it so).
    void placeAndShow();
    bool shownFlag() const { return notesWindowShown_; }
    // The restored state says whether the window was open.
    void restoreShownFlag(bool shown) { notesWindowShown_ = shown; }

    // Reads a notes file into `Note`; false (text 4025 shown) on failure.
    bool loadFrom(const std::filesystem::path& path);
    // Writes `Note` into a file; false (message shown) on failure.
    bool saveTo(const std::filesystem::path& path);

    // Changed since its last load or save: asks whether to save first.
    // Returns false when the user cancels (or a save chosen fails).
    bool offerToSave(bool cancelAllowed);
    bool modified() const { return modified_; }

    std::optional<StateValue> stateField(const std::string& name, int index) const override;

private:
    void build();
    void openNotes();
    void saveNotes();
    void exitNotes();
    void copySelection(bool cut);
    void paste();

    Program& program_;
    bool notesWindowShown_ = false;
    bool modified_ = false;
    bool settingText_ = false;
};

}  // namespace nubo
