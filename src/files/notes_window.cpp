/*
 * Hosts the free-text notes window: the constructor sets up the form and its menu, and the
 * controls and event handlers are built only when the form first loads, so control("Note") is
 * reachable only after load(). The flag modified_ is set by the Change handler, cleared by a load,
 * a save or an unload, and read by offerToSave before the text is opened over or dropped. Opening
 * and saving go through the shared file dialogs, which call back into loadFrom and saveTo. The
 * flag notesWindowShown_ follows showing, hiding and unloading, and stateField reports both flags.
 */
#include "files/notes_window.h"

#include <algorithm>
#include <cctype>

#include "core/recordfile.h"
#include "files/formula_pages.h"
#include "files/open_formulas_dialog.h"
#include "files/save_formulas_dialog.h"
#include "files/state_file.h"
#include "rpn/main_window.h"
#include "shell/program.h"

namespace nubo {

namespace {

// Id of the save question, passed to program_.text.
constexpr int textSaveNotes = 22400;
constexpr Colour noteColour = 0x00EFEFEF;
constexpr int notesWidth = 5040, notesHeight = 3480;

// The menu caption of a text: an access key and a capital first letter.
std::string menuCaption(std::string text)
{
    // Example: "apri" gains an access key and becomes "&Apri"; "s&alva" keeps its own key and
    // becomes "S&alva".
    if (text.find('&') == std::string::npos)
        text = "&" + text;
    for (char& c : text)
        if (c != '&') {
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            break;
        }
    return text;
}

}  // namespace

NotesWindow::NotesWindow(Program& program) : Form("Form3"), program_(program)
{
    caption = "Note";
    fixedBorder = false;
    maxButton = true;
    keyPreview = true;
    icon = "nubo";
    MenuItem menu;
    menu.name = "MENU";
    menu.caption = "MENU";
    const std::pair<const char*, const char*> items[] = {{"apri", "&Apri"},     {"salva", "&Salva"},
                                                         {"copia", "&Copia"},   {"taglia", "&Taglia"},
                                                         {"incolla", "&Incolla"}, {"esci", "&Esci"}};
    for (auto [name, text] : items) {
        MenuItem item;
        item.name = name;
        item.caption = text;
        menu.items.push_back(item);
    }
    menuBar.push_back(menu);
    width = notesWidth;
    height = notesHeight;
    // The text box and the handlers are added on first load, not here.
    buildWhenFirstLoaded([this] { build(); });
}

void NotesWindow::build()
{
    // The box starts 105 narrower and 675 lower than the form, the same margins the Resize handler
    // keeps.
    Control& note = add(ControlKind::TextBox, "Note", -1, 0, 0, notesWidth - 105, notesHeight - 675);
    note.multiLine = true;
    note.scrollBars = 3;
    note.backColour = noteColour;
    note.foreColour = colourWindowText;
    note.border = false;

    onMenu("apri", [this](Event&) { openNotes(); });
    onMenu("salva", [this](Event&) { saveNotes(); });
    onMenu("copia", [this](Event&) { copySelection(false); });
    onMenu("taglia", [this](Event&) { copySelection(true); });
    onMenu("incolla", [this](Event&) { paste(); });
    onMenu("esci", [this](Event&) { exitNotes(); });
    on(EventType::Change, "Note", [this](Event&) {
        // Text put in by the program itself (loadFrom raises settingText_) does not count as an
        // edit.
        if (!settingText_)
            modified_ = true;
    });
    on(EventType::Resize, "", [this](Event&) {
        Control& box = control("Note");
        // Clamped at zero so a form shrunk below the margins gives no negative size.
        box.width = std::max(0, width - 105);
        box.height = std::max(0, height - 675);
    });
    on(EventType::KeyDown, "", [this](Event& e) {
        // The shift state must equal Ctrl alone, so Ctrl+Shift+S or Alt+Ctrl+O are left to the
        // box.
        if (e.shift != key::ctrlMask)
            return;
        if (e.keyCode == 'S') {
            // Consumed so the text box does not also take the key.
            e.consumed = true;
            saveNotes();
        } else if (e.keyCode == 'O') {
            e.consumed = true;
            openNotes();
        }
    });
    on(EventType::Activate, "", [this](Event&) {
        program_.applyAlwaysOnTop(*this);
        // Menu captions are reloaded from the program texts on every activation, so they follow
        // the current language; the captions set in the constructor hold only until then.
        const std::pair<const char*, int> texts[] = {{"apri", 12},    {"salva", 10},   {"copia", 57},
                                                     {"taglia", 143}, {"incolla", 58}, {"esci", 91}};
        for (auto [name, id] : texts)
            this->menu(name).caption = menuCaption(program_.text(id));
    });
    on(EventType::Unload, "", [this](Event&) {
        // The text does not outlive the window.
        notesWindowShown_ = false;
        modified_ = false;
        control("Note").caption.clear();
    });
}

std::optional<Form::StateValue> NotesWindow::stateField(const std::string& name, int) const
{
    // The index is ignored; any other name yields nullopt.
    if (name == "notesWindowShown")
        return notesWindowShown_ ? 1.0 : 0.0;
    if (name == "modified")
        return modified_ ? 1.0 : 0.0;
    return std::nullopt;
}

void NotesWindow::placeAndShow()
{
    // Loading first builds the text box, which later calls need.
    if (!loaded())
        load();
    const MainWindow& main = program_.mainWindow();
    ScreenSize screen = program_.platform().screenSize();
    // Right of the main window when more than a notes width (5040) remains past main.left + 4460;
    // for a screen 15360 wide and main.left 1000 that is 9900, so left is 5460. Near the right
    // edge it goes one notes width to the left of the main window, otherwise it lines up with it.
    if (screen.width - main.left - 4460 > 5040)
        left = main.left + 4460;
    else if (screen.width - main.left < 7040)
        left = main.left - 5040;
    else
        left = main.left;
    // Below the main window when a notes height fits; otherwise 3880 up from the bottom of the
    // screen.
    if (screen.height - main.top - 3400 > 3480)
        top = main.top + 3400;
    else
        top = screen.height - 3880;
    // Its place beside the main window is where the memories window may be.
    program_.keepCompanionsApart({this});
    show();
    notesWindowShown_ = true;
}

void NotesWindow::notesKey()
{
    MainWindow& main = program_.mainWindow();
    // Focus goes back to the main window before the notes window shows or hides.
    main.setFocus("entra");
    program_.playKeySound();
    if (loaded() && shown) {
        // Hidden, not unloaded, so the text and the modified flag survive until the next show.
        hide();
        notesWindowShown_ = false;
        return;
    }
    placeAndShow();
}

bool NotesWindow::loadFrom(const std::filesystem::path& path)
{
    std::string error;
    bool tooLong = false;
    auto bytes = StateFile::readSmallFile(path, &tooLong, &error);
    // A read that succeeded can still fail here when the text exceeds the size notesFromFile
    // takes; then error stays empty and only text 4025 shows.
    std::optional<std::string> text = bytes ? notesFromFile(*bytes) : std::nullopt;
    if (!text) {
        program_.platform().messageBox(program_.text(4025) + "\r\n" + error, MsgButtons::Ok, MsgIcon::Exclamation,
                                       caption);
        return false;
    }
    settingText_ = true;
    setText(control("Note"), *text);
    settingText_ = false;
    // Cleared after setText so the loaded text counts as unchanged.
    modified_ = false;
    return true;
}

bool NotesWindow::saveTo(const std::filesystem::path& path)
{
    std::string bytes = notesToFile(control("Note").caption);
    if (!program_.stateFile().saveBytes(path, {bytes.begin(), bytes.end()}))
        return false;
    // Cleared only when the bytes were stored; a failed save keeps the text marked as changed.
    modified_ = false;
    return true;
}

bool NotesWindow::offerToSave(bool cancelAllowed)
{
    // Before the first load the window has no text to lose.
    if (!modified_ || !loaded())
        return true;
    MsgAnswer a = program_.platform().messageBox(program_.text(textSaveNotes),
                                                 cancelAllowed ? MsgButtons::YesNoCancel : MsgButtons::YesNo,
                                                 MsgIcon::Question, caption);
    if (a == MsgAnswer::Cancel)
        return false;
    if (a == MsgAnswer::Yes) {
        // saveNotes opens the save dialog, whose save calls saveTo; modified_ shows afterwards
        // whether the text was stored.
        saveNotes();
        // A save cancelled or failed keeps the text: nothing is lost.
        return !modified_ || !cancelAllowed;
    }
    // A "No" answer returns true, and the caller may then replace or drop the text.
    return true;
}

void NotesWindow::openNotes()
{
    if (!offerToSave(true))
        return;
    program_.openFormulasDialog().runFor(OpenFormulasDialog::Mode::Notes);
}

void NotesWindow::saveNotes()
{
    program_.saveFormulasDialog().runFor(SaveFormulasDialog::Mode::Notes);
}

void NotesWindow::exitNotes()
{
    if (!offerToSave(true))
        return;
    // Unloading fires the Unload handler, which clears the text and the flags.
    unload();
    notesWindowShown_ = false;
    program_.mainWindow().requestActivation();
}

void NotesWindow::copySelection(bool cut)
{
    Control* box = focused();
    if (!box)
        box = &control("Note");
    const std::string& text = box->caption;
    // Selection start and length are clamped into the text: for "abc" with selStart 5 and
    // selLength 2, start is 3 and length 0, so the clipboard gets an empty text and nothing is
    // cut.
    std::size_t start = std::min<std::size_t>(static_cast<std::size_t>(std::max(box->selStart, 0)), text.size());
    std::size_t length = std::min<std::size_t>(static_cast<std::size_t>(std::max(box->selLength, 0)), text.size() - start);
    // The clipboard is overwritten even when nothing is selected.
    program_.platform().clearClipboard();
    program_.platform().setClipboardText(text.substr(start, length));
    if (cut && length > 0) {
        std::string rest = text;
        rest.erase(start, length);
        // Unlike loadFrom, settingText_ stays clear here, so the cut is not shielded from the
        // Change handler.
        setText(*box, rest);
        box->selStart = static_cast<int>(start);
        box->selLength = 0;
    }
}

void NotesWindow::paste()
{
    Control* box = focused();
    if (!box)
        box = &control("Note");
    auto clip = program_.platform().clipboardText();
    if (!clip)
        return;
    // Another program's text may end its lines in LF or CR alone.
    const std::string piece = box->multiLine ? withCrLfLineEnds(*clip) : *clip;
    std::string text = box->caption;
    std::size_t start = std::min<std::size_t>(static_cast<std::size_t>(std::max(box->selStart, 0)), text.size());
    std::size_t length = std::min<std::size_t>(static_cast<std::size_t>(std::max(box->selLength, 0)), text.size() - start);
    text.replace(start, length, piece);
    setText(*box, text);
    // The caret lands after the inserted piece: "abcd" with selStart 1, selLength 2 and clipboard
    // "X\n" becomes "aX\r\nd" with selStart 4.
    box->selStart = static_cast<int>(start + piece.size());
    box->selLength = 0;
}

}  // namespace nubo
