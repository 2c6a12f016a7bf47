/*
 * Saves either the algebraic keypad's formula pages or the notes text, depending on the mode that
 * runFor sets before the inherited run shows the dialog. prepare shows the page-range boxes only
 * in formula mode and resets them to 0 and 10. accept either hands a notes path to the notes
 * window or calls saveFormulas. saveFormulas reads the range and names a multi-page file by its
 * page count. It then stores the edited formula into its page and writes a text file and a flags
 * file through StateFile, which reports its own failures. The dialog closes only after a
 * successful save.
 */
#include "files/save_formulas_dialog.h"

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
constexpr int textSaveFormulas = 22407;
constexpr int textFromPage = 22409;
constexpr int textToPage = 22410;

// A page number typed into a range box: 0 to 10 (above 10 means 10).
int pageFromBox(const std::string& text, int fallback)
{
    // std::stoi reads leading digits and ignores the rest, so "7x" gives 7. An empty or
    // non-numeric box, or a number outside int range, throws and gives the fallback. Negative
    // values clamp to 0.
    try {
        std::size_t used = 0;
        int v = std::stoi(text, &used);
        return std::clamp(v, 0, 10);
    } catch (...) {
        return fallback;
    }
}
}  // namespace

SaveFormulasDialog::SaveFormulasDialog(Program& program) : FileDialog(program, "Form8", true) {}

void SaveFormulasDialog::addOwnControls()
{
    add(ControlKind::Label, "Label2", -1, 120, 3195, 1335, 255);
    // The text boxes dal (first page) and al (last page) are read back by saveFormulas through
    // their captions.
    Control& from = add(ControlKind::TextBox, "dal", -1, 1500, 3165, 615, 315);
    from.backColour = colourWindow;
    add(ControlKind::Label, "Label3", -1, 2280, 3195, 495, 255);
    Control& to = add(ControlKind::TextBox, "al", -1, 2820, 3165, 615, 315);
    to.backColour = colourWindow;
}

void SaveFormulasDialog::runFor(Mode mode)
{
    mode_ = mode;
    // The notes window opens it for its text; the algebraic keypad for formulas.
    owner = mode == Mode::Notes ? &program_.notesWindow() : nullptr;
    run(mode == Mode::Formulas ? "*.fml" : "*.txt");
    // Closing hides the range boxes again.
    for (const char* name : {"Label2", "dal", "Label3", "al"}) control(name).visible = false;
}

void SaveFormulasDialog::prepare()
{
    const bool formulas = mode_ == Mode::Formulas;
    caption = program_.text(formulas ? textSaveFormulas : 8504);
    control("salva").caption = program_.text(8503);
    for (const char* name : {"Label2", "dal", "Label3", "al"}) control(name).visible = formulas;
    control("Label2").caption = program_.text(textFromPage);
    control("Label3").caption = program_.text(textToPage);
    control("dal").caption = "0";
    control("al").caption = "10";
}

void SaveFormulasDialog::accept()
{
    program_.playKeySound();
    if (mode_ == Mode::Notes) {
        auto path = typedPath(".txt");
        if (path.empty() || !confirmOverwrite(path))
            return;
        if (program_.notesWindow().saveTo(path))
            close();
        return;
    }
    if (saveFormulas())
        close();
}

bool SaveFormulasDialog::saveFormulas()
{
    // For example, boxes "7" and "3" give 7 and 3, which the swap turns into pages 3 to 7. Boxes
    // "4" and "4" give a single-page file.
    int from = pageFromBox(control("dal").caption, 0);
    int to = pageFromBox(control("al").caption, 10);
    // A range typed backwards is read as the same pages in order.
    if (from > to)
        std::swap(from, to);
    auto path = typedPath(".fml");
    if (path.empty())
        return false;
    // A range keeps the typed folder but takes its name from rangeFileName with the page count:
    // pages 3 to 7 give 7 - 3 + 1 = 5. The overwrite question is asked about this final name.
    if (from != to)
        path = path.parent_path() / rangeFileName(path.filename().string(), to - from + 1);
    if (!confirmOverwrite(path))
        return false;
    FormulaEvaluator& ev = program_.mainWindow().formula();
    // The formula being edited belongs to its page.
    ev.pages[static_cast<std::size_t>(ev.currentPage)].formula = program_.mainWindow().control("display").caption;
    // The single-page and range helpers are chosen together, so the text and the flags always
    // describe the same pages. The text is converted to CP-1252 before it is written.
    std::string text = utf8ToCp1252(from == to ? singlePageFileText(ev.pages, from) : rangeFileText(ev.pages, from, to));
    std::vector<unsigned char> flags = from == to ? singlePageFlags(ev.pages, from) : rangeFlags(ev.pages, from, to);
    Platform& p = program_.platform();
    p.setMousePointer(MousePointer::Hourglass);
    StateFile& files = program_.stateFile();
    // && stops after a failed text save, so the flags file, named from the text path by
    // flagsFileName, is written only after the text file. The pointer is reset in either case.
    bool ok = files.saveBytes(path, {text.begin(), text.end()}) &&
              files.saveBytes(flagsFileName(path.string()), std::move(flags));
    p.setMousePointer(MousePointer::Default);
    return ok;
}

}  // namespace nubo
