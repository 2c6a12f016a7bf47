/*
 * Runs one file dialog for two jobs, selected by runFor: a text file into the notes window, or a
 * formula file into the algebraic keypad's pages. runFor stores the mode and owner before run,
 * prepare shows the page controls only for formulas, and accept routes the chosen path to loadFrom
 * or to loadFormulas. loadFormulas reads the start page from the box numero and fills one page or
 * a run of pages, depending on the file name. It clears the check flags of every filled page and
 * sets a file aside when it was only partly read.
 */
#include "files/open_formulas_dialog.h"

#include <algorithm>

#include "core/recordfile.h"
#include "files/formula_pages.h"
#include "files/notes_window.h"
#include "files/state_file.h"
#include "formula/evaluator.h"
#include "rpn/main_window.h"
#include "shell/program.h"

namespace nubo {

namespace {
constexpr int textLoadFormula = 22408;
}  // namespace

OpenFormulasDialog::OpenFormulasDialog(Program& program) : FileDialog(program, "Form7", false) {}

void OpenFormulasDialog::addOwnControls()
{
    add(ControlKind::Label, "Label2", -1, 120, 3195, 1815, 255);
    Control& page = add(ControlKind::TextBox, "numero", -1, 1980, 3165, 615, 315);
    page.backColour = colourWindow;
}

void OpenFormulasDialog::runFor(Mode mode)
{
    mode_ = mode;
    // The notes window opens it for its text; the algebraic keypad for formulas.
    owner = mode == Mode::Notes ? &program_.notesWindow() : nullptr;
    // Once run returns, the page controls are hidden again; prepare decides their visibility on
    // the next run.
    run(mode == Mode::Formulas ? "*.fml" : "*.txt");
    for (const char* name : {"Label2", "numero"}) control(name).visible = false;
}

void OpenFormulasDialog::prepare()
{
    const bool formulas = mode_ == Mode::Formulas;
    caption = program_.text(formulas ? textLoadFormula : 8502);
    control("carica").caption = program_.text(8500);
    for (const char* name : {"Label2", "numero"}) control(name).visible = formulas;
    control("Label2").caption = program_.text(17000);
    // Prefilled with the keypad's current page.
    control("numero").caption = std::to_string(program_.mainWindow().formula().currentPage);
}

void OpenFormulasDialog::accept()
{
    program_.playKeySound();
    const std::string path = pathToOpen();
    if (path.empty()) return;
    Platform& p = program_.platform();
    if (mode_ == Mode::Notes) {
        // In notes mode the dialog stays open when loading fails, so another file can be chosen.
        if (program_.notesWindow().loadFrom(path))
            close();
        return;
    }
    p.setMousePointer(MousePointer::Hourglass);
    int result = loadFormulas(path);
    p.setMousePointer(MousePointer::Default);
    // Both 0 and 1 count as loaded: a file read in part still shows its pages and closes the
    // dialog.
    if (result >= 0) {
        program_.mainWindow().showAlgebraicPage();
        close();
    }
}

int OpenFormulasDialog::loadFormulas(const std::string& path)
{
    int first = 0;
    try {
        // A non-number or an out-of-range value makes stoi throw and falls back to page 0; "12"
        // clamps to 10 and "-3" to 0.
        first = std::clamp(std::stoi(control("numero").caption), 0, 10);
    } catch (...) {
        first = 0;
    }
    std::string error;
    auto bytes = StateFile::readSmallFile(path, nullptr, &error);
    if (!bytes) {
        program_.platform().messageBox(program_.text(4025) + "\r\n" + error, MsgButtons::Ok, MsgIcon::Exclamation,
                                       caption);
        return -1;
    }
    FormulaEvaluator& ev = program_.mainWindow().formula();
    // Formula files are always decoded as Windows-1252, unlike notes files.
    std::string joined = joinLines(cp1252ToUtf8(*bytes));
    const std::string name = std::filesystem::path(path).filename().string();
    bool whole = true;
    std::vector<int> filled;
    if (!isRangeFileName(name)) {
        FormulaPage& page = ev.pages[static_cast<std::size_t>(first)];
        whole = parseSinglePageFile(joined, page).has_value();
        // The page is listed even when parsing failed, so its flags are cleared too.
        filled.push_back(first);
    } else {
        std::size_t count = parsePageTexts(joined, ev.pages, first);
        // Pages wrap past 10: a start of 9 with four page texts fills pages 9, 10, 0 and 1.
        for (std::size_t k = 0; k < count; ++k) filled.push_back(static_cast<int>((static_cast<std::size_t>(first) + k) % 11));
        // Whole page texts only, each ended by "@".
        std::size_t start = 0;
        for (std::size_t k = 0; k < count && whole; ++k) {
            std::size_t at = joined.find('@', start);
            // Each of the first count texts must end at its own '@' and be well formed; a missing
            // '@' ends the check and marks the file as read in part.
            whole = at != std::string::npos && wellFormedPageText(joined.substr(start, at - start + 1));
            start = at == std::string::npos ? joined.size() : at + 1;
        }
        // A range file with no page text is never whole.
        whole = whole && count > 0;
    }
    for (int p : filled) {
        // Flags are cleared on every filled page, whole or not, so stale checks never carry over
        // to new formulas.
        FormulaPage& page = ev.pages[static_cast<std::size_t>(p)];
        page.formulaChecked = false;
        page.boxChecked.fill(false);
        page.storedChecked.fill(false);
    }
    if (whole)
        return 0;
    program_.stateFile().setAsideDamaged(path);
    return 1;
}

}  // namespace nubo
