/*
 * Owns every window of the program and drives its life. startUp loads the texts and creates all
 * windows, giving each the clipboard and the gate, and every window but the main one its tip
 * dressing. It then reads the settings file and the saved state, and shows the main window at its
 * stored place. shutDown writes the remaining settings and the main window's place, unloads the
 * other windows, saves the state and unloads the main window. writeSettings does the settings
 * writes and reports a failure once per run; forms() is the single list of windows that startUp
 * and findForm walk.
 */
#include "shell/program.h"

#include "files/notes_window.h"
#include "files/open_data_dialog.h"
#include "files/open_formulas_dialog.h"
#include "files/save_data_dialog.h"
#include "files/save_formulas_dialog.h"
#include "files/state_file.h"
#include "finance/alarm_window.h"
#include "complex/complex_window.h"
#include "equations/equation_window.h"
#include "finance/calendar_window.h"
#include "formula/graph_window.h"
#include "formula/integration_dialog.h"
#include "finance/output_dialog.h"
#include "finance/table_window.h"
#include "matrices/linear_system_window.h"
#include "matrices/matrix_window.h"
#include "vectors/vector_window.h"
#include "measures/rate_table_window.h"
#include "measures/unit_conversion_window.h"
#include "rpn/main_window.h"
#include "rpn/memories_window.h"
#include "rpn/registers_window.h"
#include "rpn/keyboard_list_window.h"
#include "shell/colour_chooser.h"
#include "shell/about_box.h"
#include "shell/splash_window.h"
#include "shell/window_tips.h"

#include <algorithm>

namespace nubo {

namespace {
// Beyond this a stored place of the main window is off any screen.
constexpr int offScreenTwips = 36000;
// Where the main window goes on an axis whose stored place is 36000 twips or more; it is the same
// 45 as the window's table default.
constexpr int fallbackPlace = 45;
}  // namespace

// These callbacks capture this and are set before any window exists. The list lambda skips null
// pointers, so it works before startUp, and counts a window only when it is loaded, shown and has
// a windowState other than 1.
Program::Program(Platform& platform) : platform_(platform), placement_(platform) {
    // Tool windows opening at their default place keep the main window's
    // keys and its companions in sight.
    placement_.windowsToKeepClear = [this] {
        std::vector<const Form*> onScreen;
        for (const Form* f : std::initializer_list<const Form*>{mainWindow_.get(), registersWindow_.get(),
                                                               memoriesWindow_.get(), notesWindow_.get()})
            if (f && f->loaded() && f->shown && f->windowState != 1) onScreen.push_back(f);
        return onScreen;
    };
    placement_.onWriteFailure = [this](const std::string& reason) {
        platform_.messageBox(text(20805) + "\r\n" + reason, MsgButtons::Ok, MsgIcon::Exclamation, "Nubo!");
    };
    // The buttons and messages the platform draws itself speak the program's language.
    platform_.setTexts([this](int baseId) { return text(baseId); });
}
// The text callback captures this, so it is cleared before the program goes away.
Program::~Program() { platform_.setTexts({}); }

bool Program::startUp(bool soundsLater) {
    helpFile = "nubo.hlp";
    std::string error;
    // Without the texts no message can be localised, so this one is in English, and startUp gives
    // up before any window is made.
    if (!texts_.load(resourceDir() / "texts.tsv", &error)) {
        platform_.messageBox("Nubo cannot start: " + error, MsgButtons::Ok, MsgIcon::Critical, "Nubo!");
        return false;
    }
    splashWindow_ = std::make_unique<SplashWindow>();
    mainWindow_ = std::make_unique<MainWindow>(*this);
    registersWindow_ = std::make_unique<RegistersWindow>(*this);
    memoriesWindow_ = std::make_unique<MemoriesWindow>(*this);
    calendarWindow_ = std::make_unique<CalendarWindow>(*this);
    aboutBox_ = std::make_unique<AboutBox>(*this);
    keyboardListWindow_ = std::make_unique<KeyboardListWindow>(*this);
    colourChooser_ = std::make_unique<ColourChooser>(*this);
    stateFile_ = std::make_unique<StateFile>(*this);
    notesWindow_ = std::make_unique<NotesWindow>(*this);
    saveDataDialog_ = std::make_unique<SaveDataDialog>(*this);
    openDataDialog_ = std::make_unique<OpenDataDialog>(*this);
    saveFormulasDialog_ = std::make_unique<SaveFormulasDialog>(*this);
    openFormulasDialog_ = std::make_unique<OpenFormulasDialog>(*this);
    integrationDialog_ = std::make_unique<IntegrationDialog>(*this);
    graphWindow_ = std::make_unique<GraphWindow>(*this);
    // Both take the main window's output, so they must be created after the main window.
    outputDialog_ = std::make_unique<AmortizationOutputDialog>(*this, mainWindow_->output);
    tableWindow_ = std::make_unique<TableWindow>(*this, mainWindow_->output);
    alarmWindow_ = std::make_unique<AlarmWindow>(*this);
    matrixWindow_ = std::make_unique<MatrixWindow>(*this);
    linearSystemWindow_ = std::make_unique<LinearSystemWindow>(*this);
    vectorWindow_ = std::make_unique<VectorWindow>(*this);
    unitConversionWindow_ = std::make_unique<UnitConversionWindow>(*this);
    currencyRatesWindow_ = std::make_unique<RateTableWindow>(*this, true);
    otherRatesWindow_ = std::make_unique<RateTableWindow>(*this, false);
    complexWindow_ = std::make_unique<ComplexWindow>(*this);
    equationWindow_ = std::make_unique<EquationWindow>(*this);
    running_ = true;
    // Every form gets the platform as its clipboard and the shared gate; forms other than the main
    // window also get their tips applied through dressControls.
    for (Form* f : forms()) {
        f->clipboard = &platform_;
        f->gate = &gate_;
        if (f != mainWindow_.get()) f->dressControls = [this](Form& form) { applyWindowTips(*this, form); };
    }

    // The splash window paints while the rest is read.
    splashWindow_->left = 1410;
    splashWindow_->top = 2460;
    splashWindow_->show();
    platform_.processEvents();

    // With soundsLater set, the copy is skipped here.
    if (!soundsLater) installSounds();
    // "it" holds unless the settings file names a language, and the help file is chosen only after
    // that read.
    languageCode = "it";
    readSettingsFile();
    helpFile = languageCode == "it" ? "nubo.hlp" : "nub_en.hlp";
    mainWindow_->caption = "Nubo!";
    // The saved state is read before the main window loads, and the main window is rebuilt from it
    // only once it is shown.
    if (saveOnExit()) {
        platform_.setMousePointer(MousePointer::Hourglass);
        stateFile_->loadState();
        stateFile_->loadPages();
        platform_.setMousePointer(MousePointer::Default);
    }

    mainWindow_->load();
    placement_.readPlace(*mainWindow_);
    // A stored top of 50000 passes readPlace's own bound but is replaced by 45 here; values below
    // 36000 stay as read.
    if (mainWindow_->top >= offScreenTwips) mainWindow_->top = fallbackPlace;
    if (mainWindow_->left >= offScreenTwips) mainWindow_->left = fallbackPlace;
    mainWindow_->show();
    if (saveOnExit()) mainWindow_->rebuildFromState();
    if (alwaysOnTop) platform_.setAlwaysOnTop(*mainWindow_, true);
    // The splash window stays up until the main window is shown.
    splashWindow_->unload();
    return true;
}

// Only sounds missing from the data folder are copied, so a file the user replaced is kept. With
// the error_code overloads, a failed check or copy throws nothing, and that sound is simply left
// out.
void Program::installSounds() {
    // The sounds live in the data folder, where the user may replace them.
    std::error_code ec;
    for (const char* name : {"tasto.wav", "numero.wav", "ahi.wav", "ringing3.wav", "yes.wav"}) {
        auto target = platform_.dataDir() / name;
        if (std::filesystem::exists(target, ec)) continue;
        std::filesystem::copy_file(resourceDir() / "sounds" / name, target, ec);
    }
}

void Program::readSettingsFile() {
    // The loaded records replace settings as a whole. An empty language keeps the current code,
    // and the four colours are converted from their stored singles.
    SettingsLoad loaded = loadSettingsFile(platform_.dataDir() / settingsFileName);
    settings = loaded.records;
    if (!settings.language.empty()) languageCode = settings.language;
    soundMode = settings.soundMode;
    displayBack = colourFromSingle(settings.displayBack);
    calculatorBack = colourFromSingle(settings.calculatorBack);
    displayFore = colourFromSingle(settings.displayFore);
    calculatorFore = colourFromSingle(settings.calculatorFore);
    const auto file = platform_.dataDir() / settingsFileName;
    if (loaded.unusable) {
        // Said once; no repair is tried, and nothing is written to it in this run.
        settingsFileUsable_ = false;
        platform_.messageBox(startUpText(20800) + "\r\n" + file.string() + "\r\n" + problemText(loaded.problem) +
                                 "\r\n" + startUpText(20801),
                             MsgButtons::Ok, MsgIcon::Exclamation, "Nubo!");
    } else if (loaded.fileExisted && !loaded.unreadable.empty()) {
        // Told once: the damaged records are written again from their defaults at once.
        platform_.messageBox(startUpText(16100) + "\r\n" + file.string(), MsgButtons::Ok, MsgIcon::Exclamation,
                             "Nubo!");
        // One write per damaged record, each through writeSettings, so a failure is still reported
        // only once.
        for (int record : loaded.unreadable) writeSettings({record});
    }
}

// Mirrors the offsets of the language table: 20800 with "de" reads text 21200, and any unlisted
// code reads with offset 0.
std::string Program::startUpText(int baseId) const {
    // The language offset is set only when the main window loads.
    int offset = languageCode == "en" ? 200 : languageCode == "de" ? 400 : languageCode == "es" ? 600 : 0;
    return texts_.get(baseId + offset);
}

// Three problem kinds have texts of their own; any other kind falls back to the problem's own
// reason.
std::string Program::problemText(const FileProblem& problem) const {
    switch (problem.kind) {
    case FileProblem::Folder: return startUpText(20802);
    case FileProblem::NotRegular: return startUpText(20803);
    case FileProblem::TooLarge: return startUpText(20804);
    default: return problem.reason();
    }
}

// Nothing is written when the file was found unusable at start. A failed write reports the
// localised problem, or the raw error text when the problem kind is None.
void Program::writeSettings(std::initializer_list<int> records) {
    if (!settingsFileUsable_) return;
    std::string error;
    FileProblem problem;
    const auto file = platform_.dataDir() / settingsFileName;
    if (writeSettingsRecords(file, settings, records, &error, &problem) || settingsWriteReported_) return;
    // Once per run: a read-only folder or a full disk would otherwise speak at every change.
    settingsWriteReported_ = true;
    platform_.messageBox(text(4025) + "\r\n" + file.string() + "\r\n" +
                             (problem.kind == FileProblem::None ? error : problemText(problem)),
                         MsgButtons::Ok, MsgIcon::Exclamation, "Nubo!");
}

bool Program::keyboardListShown() { return keyboardListWindow_->loaded() && keyboardListWindow_->shown; }
void Program::toggleKeyboardListCompact() { keyboardListWindow_->toggleCompact(); }
// Checks the pointer too, so it does nothing before startUp has made the window.
void Program::keyboardListLanguageChanged() {
    if (keyboardListWindow_ && keyboardListWindow_->loaded()) keyboardListWindow_->showListForLanguage();
}

// Codes compare exactly: "it" and "It" open the Italian help and the six listed codes the English
// one, while any other spelling, such as "EN", opens nothing.
void Program::openHelp() {
    // Italian help for Italian, the English help for the other languages.
    static const char* english[] = {"de", "De", "en", "En", "es", "Es"};
    if (languageCode == "it" || languageCode == "It") {
        platform_.showHelp("nubo.hlp");
        return;
    }
    for (const char* code : english)
        if (languageCode == code) platform_.showHelp("nub_en.hlp");
}

// The main window's on-top setting is dropped while run executes and set again after it returns.
void Program::runDialog(const std::function<void()>& run) {
    // A modal dialog must be able to come in front of a main window kept on top.
    if (alwaysOnTop) platform_.setAlwaysOnTop(*mainWindow_, false);
    run();
    if (alwaysOnTop) platform_.setAlwaysOnTop(*mainWindow_, true);
}

Form& Program::mainForm() { return *mainWindow_; }

void Program::centreOverMainWindow(Form& dialog) { centreOver(dialog, *mainWindow_); }

// Centres dialog on owner, then clamps it onto the screen. An owner at left 1000 and width 6000
// with a dialog 3000 wide gives left 2500. The max with 0 keeps the clamp range valid when the
// dialog is larger than the screen, pinning it at 0.
void Program::centreOver(Form& dialog, const Form& owner) {
    ScreenSize screen = platform_.screenSize();
    int l = owner.left + (owner.width - dialog.width) / 2;
    int t = owner.top + (owner.height - dialog.height) / 2;
    dialog.left = std::clamp(l, 0, std::max(0, screen.width - dialog.width));
    dialog.top = std::clamp(t, 0, std::max(0, screen.height - dialog.height));
}

// The registers, memories and notes windows are handled in that order. Each one that is showing,
// or about to open because it is listed in opening, is moved clear of those already handled, so
// the first one stays where it is.
void Program::keepCompanionsApart(std::initializer_list<const Form*> opening) {
    const ScreenSize screen = platform_.screenSize();
    std::vector<const Form*> placed;
    for (Form* f : std::initializer_list<Form*>{registersWindow_.get(), memoriesWindow_.get(), notesWindow_.get()}) {
        const bool opens = std::find(opening.begin(), opening.end(), f) != opening.end();
        const bool showing = f && f->loaded() && f->windowState != 1 && (f->shown || opens);
        if (!showing) continue;
        keepClear(*f, placed, screen);
        placed.push_back(f);
    }
}

void Program::shutDown() {
    // Does nothing before startUp has succeeded, after a finished shutDown, or when called again
    // while one is running.
    if (!running_ || shuttingDown_) return;
    shuttingDown_ = true;
    MainWindow& main = *mainWindow_;

    // Settings that are written only now; the others were written when they changed.
    settings.algebraicActive = main.state.algebraicMode ? -1 : 0;
    settings.displayBack = colourToSingle(displayBack);
    settings.calculatorBack = colourToSingle(calculatorBack);
    settings.displayFore = colourToSingle(displayFore);
    settings.calculatorFore = colourToSingle(calculatorFore);
    settings.leftJustified = main.state.leftJustify ? -1 : 0;
    settings.alarmSet = main.alarm.alarmOn ? -1 : 0;
    settings.alarmRecurring = main.alarm.alarmOn && main.alarm.alarmRecurring ? -1 : 0;
    settings.alarmTime = main.alarm.alarmOn ? std::optional<double>(main.alarm.alarmMoment) : std::nullopt;
    writeSettings({ReservedRecord, AlgebraicActiveRecord, PageRecord, DisplayBackRecord, CalculatorBackRecord,
                   DisplayForeRecord, CalculatorForeRecord, LeftJustifiedRecord, AlarmTimeRecord, AlarmSetRecord,
                   AlarmRecurringRecord});

    // The place is not written while windowState is 1; the compact flag is always written.
    if (main.windowState != 1) placement_.writePlace(main);
    placement_.writeFlag("pic", compact);

    // A changed note is offered for saving; the end cannot be cancelled.
    if (notesWindow_->loaded()) notesWindow_->offerToSave(false);
    // The other windows close before the main window; the state keeps which were open.
    const int16_t registersShown = main.state.registersWindowShown, memoriesShown = main.state.memoriesWindowShown;
    const bool notesShown = notesWindow_->shownFlag();
    registersWindow_->unload();
    notesWindow_->unload();
    notesWindow_->restoreShownFlag(notesShown);
    calendarWindow_->unload();
    integrationDialog_->unload();
    graphWindow_->unload();
    memoriesWindow_->unload();
    tableWindow_->unload();
    matrixWindow_->unload();
    linearSystemWindow_->unload();
    vectorWindow_->unload();
    unitConversionWindow_->unload();
    currencyRatesWindow_->unload();
    otherRatesWindow_->unload();
    complexWindow_->unload();
    equationWindow_->unload();
    if (keyboardListWindow_->loaded()) keyboardListWindow_->close();
    main.state.registersWindowShown = registersShown;
    main.state.memoriesWindowShown = memoriesShown;
    if (saveOnExit()) {
        platform_.setMousePointer(MousePointer::Hourglass);
        stateFile_->saveState();
        stateFile_->savePages();
        platform_.setMousePointer(MousePointer::Default);
    }
    // From here on, any further shutDown call returns at once on running_.
    running_ = false;
    main.unload();
    if (splashWindow_) splashWindow_->unload();
    // Reset so the flag does not outlive the call; running_ being false still blocks a second run.
    shuttingDown_ = false;
}

// Gives the main window and the given companion the same on-top setting.
void Program::applyAlwaysOnTop(Form& companion) {
    platform_.setAlwaysOnTop(*mainWindow_, alwaysOnTop);
    platform_.setAlwaysOnTop(companion, alwaysOnTop);
}

// soundMode 1 plays a wave file, 2 beeps, and any other value is silent; playDigitSound below does
// the same with its own file.
void Program::playKeySound() {
    if (soundMode == 1) platform_.playSound("tasto.wav");
    else if (soundMode == 2) platform_.beep();
}

void Program::playDigitSound() {
    if (soundMode == 1) platform_.playSound("numero.wav");
    else if (soundMode == 2) platform_.beep();
}

// Exact, case-sensitive match on the name; the first form listed wins, and nullptr comes back when
// none matches.
Form* Program::findForm(const std::string& name) {
    for (Form* f : forms())
        if (f->name() == name) return f;
    return nullptr;
}

// Windows not yet created are skipped, so before startUp this list is empty; the splash window
// comes first and the main window second.
std::vector<Form*> Program::forms() {
    std::vector<Form*> all;
    for (Form* f : std::initializer_list<Form*>{splashWindow_.get(), mainWindow_.get(), registersWindow_.get(), memoriesWindow_.get(),
                                                       calendarWindow_.get(), aboutBox_.get(),
                                                       keyboardListWindow_.get(), colourChooser_.get(),
                                                       notesWindow_.get(), saveDataDialog_.get(), openDataDialog_.get(),
                                                       saveFormulasDialog_.get(), openFormulasDialog_.get(),
                                                       integrationDialog_.get(), graphWindow_.get(),
                                                       outputDialog_.get(), tableWindow_.get(), alarmWindow_.get(),
                                                       matrixWindow_.get(), linearSystemWindow_.get(),
                                                       vectorWindow_.get(),
                                                       unitConversionWindow_.get(), currencyRatesWindow_.get(),
                                                       otherRatesWindow_.get(),
                                                       complexWindow_.get(), equationWindow_.get()})
        if (f) all.push_back(f);
    return all;
}

}  // namespace nubo
