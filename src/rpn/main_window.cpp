/*
 * Builds the main window and connects each click, menu choice, key and form event to a MainWindow
 * method, then restores the saved settings when the window loads. Data flows from the event
 * handlers into `state` (the calculator's CalcState) and into `program_`, which holds the
 * settings, colours, sound mode and the other tool windows. The menu toggles keep three things in
 * step: the menu check, the indicator or alignment it drives, and `program_.settings`, which
 * `writeSettings` then saves one record at a time. The layout is built first because the
 * constructor and every handler look controls up by name.
 */
#include "rpn/main_window.h"

#include "complex/complex_window.h"
#include "core/numfmt.h"
#include "equations/equation_window.h"
#include "formula/formula_bridge.h"
#include "matrices/linear_system_window.h"
#include "matrices/matrix_window.h"
#include "measures/unit_conversion_window.h"
#include "rpn/main_window_layout.h"
#include "rpn/keyboard_list_window.h"
#include "shell/colour_chooser.h"
#include "shell/language.h"
#include "shell/program.h"
#include "vectors/vector_window.h"

namespace nubo {

// The order matters: `control("Mancanti")` and every later lookup need the controls that
// `buildForm1Layout` creates.
MainWindow::MainWindow(Program& program) : Form("form1"), program_(program) {
    buildForm1Layout(*this);
    // The alarm timer is not part of the drawn layout: it has no size and no container. It starts
    // disabled, so `alarmTick` does not run until something turns it on.
    Control& alarmTimer = add(ControlKind::Timer, "Timer2", -1, 0, 0, 0, 0);
    alarmTimer.interval = 250;
    alarmTimer.enabled = false;
    // Centred between the clock and the alarm time, so the three times never run together.
    control("Mancanti").alignment = Alignment::Center;
    createFormulaEvaluator();
    wireHandlers();
    wireAlgebraicKeypad();
}

// Handlers are bound by control name. For the control arrays `Command1` and `tasto`, `e.index` is
// the array index from the layout, and it chooses the digit or the operation.
void MainWindow::wireHandlers() {
    on(EventType::Load, "", [this](Event&) { onLoad(); });
    on(EventType::Click, "Command1", [this](Event& e) { digitKey(e.index); });
    on(EventType::Click, "CancUno", [this](Event&) { backspaceKey(); });
    on(EventType::Click, "chx", [this](Event&) { changeSignKey(); });
    on(EventType::Click, "esp", [this](Event&) { exponentKey(); });
    on(EventType::Click, "eex", [this](Event&) { sciKey(); });
    on(EventType::Click, "decimali", [this](Event&) { decimalsKey(); });
    on(EventType::Click, "entra", [this](Event&) { enterKey(); });
    on(EventType::Click, "tasto", [this](Event& e) { operationKey(e.index); });
    on(EventType::Click, "sto", [this](Event&) { storeKey(); });
    on(EventType::Click, "rcl", [this](Event&) { recallKey(); });
    on(EventType::Click, "regist", [this](Event&) { registersKey(); });
    on(EventType::Click, "salva", [this](Event&) { saveDataFile(); });
    on(EventType::Click, "carica", [this](Event&) { loadDataFile(); });
    on(EventType::Click, "note", [this](Event&) { notesKey(); });
    on(EventType::Click, "salva_f", [this](Event&) { saveFormulas(); });
    on(EventType::Click, "carica_f", [this](Event&) { loadFormulas(); });
    on(EventType::Click, "memorie", [this](Event&) { memoriesKey(); });
    // This key has three meanings. Date mode is tested first, so it wins over cash-flow mode. Only
    // when neither mode is on does the key act on register n.
    on(EventType::Click, "numero_periodi", [this](Event&) {
        if (state.keypadState == stateDate) daysKey();
        else if (state.cashFlowMode) flowDateKey();
        else financialKey(FinancialRegister::n);
    });
    on(EventType::Click, "interesse", [this](Event&) { financialKey(FinancialRegister::i); });
    // In cash-flow mode this key enters a movement's amount. Otherwise it acts on register PV.
    on(EventType::Click, "valore_attuale", [this](Event&) {
        if (state.cashFlowMode) flowAmountKey();
        else financialKey(FinancialRegister::PV);
    });
    on(EventType::Click, "movimenti_periodici", [this](Event&) { financialKey(FinancialRegister::PMT); });
    // In cash-flow mode this key enters the rate. Otherwise it acts on register FV.
    on(EventType::Click, "valore_futuro", [this](Event&) {
        if (state.cashFlowMode) flowRateKey();
        else financialKey(FinancialRegister::FV);
    });
    on(EventType::Click, "anticipati", [this](Event&) { advanceKey(); });
    on(EventType::Click, "Leasing", [this](Event&) { leasingKey(); });
    on(EventType::Click, "canoni", [this](Event&) { advanceCountKey(); });
    on(EventType::Click, "finest_data", [this](Event&) { dateModeKey(); });
    on(EventType::Click, "finanziaria", [this](Event&) { cashFlowModeKey(); });
    on(EventType::Click, "ammortamento", [this](Event&) { amortizationKey(); });
    on(EventType::Click, "Stampa", [this](Event&) { cashFlowListKey(); });
    on(EventType::Click, "Sveglia", [this](Event&) { bellKey(); });
    on(EventType::Timer, "Timer2", [this](Event&) { alarmTick(); });
    on(EventType::Click, "misure", [this](Event&) {
        program_.playKeySound();
        program_.unitConversionWindow().open();
    });
    onMenu("eur", [this](Event&) { setDateFormat(false); });
    onMenu("usa", [this](Event&) { setDateFormat(true); });
    onMenu("cal", [this](Event&) { openCalendar(); });
    on(EventType::Click, "matrici", [this](Event&) {
        program_.playKeySound();
        program_.matrixWindow().open();
    });
    on(EventType::Click, "sistema", [this](Event&) {
        program_.playKeySound();
        program_.linearSystemWindow().open();
    });
    on(EventType::Click, "vettori", [this](Event&) {
        program_.playKeySound();
        program_.vectorWindow().open();
    });
    // ENT takes the focus back before the complex window opens.
    on(EventType::Click, "complessi", [this](Event&) {
        program_.playKeySound();
        focusEnter();
        program_.complexWindow().open();
    });
    on(EventType::Click, "funzioni", [this](Event&) {
        program_.playKeySound();
        program_.equationWindow().open();
    });
    on(EventType::DblClick, "calend", [this](Event&) { openCalendar(); });
    // The "OFF" key, the menu's "E&xit" and the close box (Unload below) all end in the same
    // `shutDown`.
    on(EventType::Click, "off", [this](Event&) {
        program_.playKeySound();
        program_.shutDown();
    });
    onMenu("fine", [this](Event&) {
        program_.playKeySound();
        program_.shutDown();
    });
    onMenu("sinistra", [this](Event&) { toggleLeftJustify(); });
    onMenu("uscita", [this](Event&) { toggleSaveOnExit(); });
    // The main window's full height is passed in as 6585. `toggleCompact` plays the key sound
    // itself, and the focus then returns to ENT.
    on(EventType::Click, "piccolo", [this](Event&) {
        toggleCompact(6585);
        focusEnter();
    });
    const std::pair<const char*, const char*> languageMenu[] = {
        {"ita", "it"}, {"eng", "en"}, {"deu", "de"}, {"spa", "es"}};
    // Each lambda copies its language code into a `std::string`, so it never refers to the local
    // table once this function has returned.
    for (auto [item, code] : languageMenu)
        onMenu(item, [this, code = std::string(code)](Event&) { setLanguage(program_, code); });
    // Sound menu: the key sound of the setting in force is heard before a change to the beep.
    onMenu("suo", [this](Event&) {
        // The key sound is played before the mode changes, so it is still the sound of the old
        // setting.
        program_.playKeySound();
        setSoundMode(2);
    });
    onMenu("suo1", [this](Event&) {
        // The mode is set first, and then `tasto.wav` is played directly as a sample of the
        // personal sound.
        setSoundMode(1);
        program_.platform().playSound("tasto.wav");
    });
    onMenu("suo2", [this](Event&) { setSoundMode(0); });
    // Each time the window is activated, the sound menu's checks and the captions of the current
    // language are applied again.
    on(EventType::Activate, "", [this](Event&) {
        checkSoundMenu();
        applyLanguage(program_);
    });
    // The window itself focused (no control took it): the display shows X whole.
    on(EventType::GotFocus, "", [this](Event&) {
        // With the pattern "#,###", the display shows X with grouping separators and no decimals.
        setDisplay(format(state.X, "#,###"));
    });
    // The close box: shut-down runs as for "OFF" and "E&xit".
    on(EventType::Unload, "", [this](Event&) { program_.shutDown(); });
    // The layout sets `keyPreview`, so these form-level handlers see each key before the focused
    // control does. The key `piccolo` also has its own KeyDown handler.
    on(EventType::KeyDown, "", [this](Event& e) { keyDown(e); });
    on(EventType::KeyPress, "", [this](Event& e) { keyPress(e); });
    on(EventType::KeyDown, "piccolo", [this](Event& e) { compactKeyDown(e); });
    on(EventType::Click, "copia", [this](Event&) { copyX(); });
    on(EventType::Click, "incolla", [this](Event&) { pasteX(); });
    onMenu("piano", [this](Event&) { toggleAlwaysOnTop(); });
    onMenu("info", [this](Event&) { showAbout(); });
    onMenu("tasti", [this](Event&) { toggleKeyboardList(); });
    // The four user colours through the colour chooser.
    const std::pair<const char*, Colour Program::*> colourMenu[] = {
        {"sfo", &Program::displayBack}, {"pri", &Program::displayFore},
        {"sfo_c", &Program::calculatorBack}, {"pri_c", &Program::calculatorFore}};
    // Each item holds a pointer to one of Program's four Colour members. The chosen colour is
    // written back through `target`, and `applyColours` then repaints the controls that use it.
    for (auto [item, colour] : colourMenu)
        onMenu(item, [this, colour = colour](Event&) {
            Colour& target = program_.*colour;
            program_.runDialog([this, &target] { target = program_.colourChooser().choose(target); });
            applyColours();
        });
    onMenu("gui", [this](Event&) { program_.openHelp(); });
    onMenu("aiuto", [this](Event&) { program_.openHelp(); });
    on(EventType::Click, "ingrandisci", [this](Event&) {
        // The box keeps the keyboard: Enter then means "=", not this key again.
        algebraicKeySound();
        Control& box = control("display");
        // The box toggles between 360 (its drawn height) and 3000. For example, 360 becomes 3000,
        // and 3000 becomes 360 again.
        box.height = box.height == 3000 ? 360 : 3000;
        // Enlarged, the box lies over the result box and the keypad so every line shows.
        box.onTop = box.height == 3000;
    });
}

void MainWindow::onLoad() {
    const SettingsRecords& settings = program_.settings;
    // The compact setting is read from the placement flag "pic", which is false when the flag is
    // absent. Only the height changes here.
    program_.compact = program_.placement().readFlag("pic", false);
    if (program_.compact) height = compactHeight;
    applyLanguage(program_);
    control("slv").visible = program_.saveOnExit();
    control("Frame1").visible = true;
    MenuItem& saveItem = menu("uscita");
    saveItem.enabled = true;
    saveItem.checked = program_.saveOnExit();
    // A `dateFormat` of 1 means USA. That choice sets the menu checks, the "U"/"E" indicator, and
    // the caption of `Command1` index 10, the decimal key, which shows "." for USA and ","
    // otherwise.
    bool usa = settings.dateFormat == 1;
    state.dateFormatUSA = usa ? 1 : 0;
    menu("usa").checked = usa;
    menu("eur").checked = !usa;
    control("indica").caption = usa ? "U" : "E";
    control("Command1", 10).caption = usa ? "." : ",";
    applyColours();
    checkSoundMenu();
    // The algebraic keypad is restored only when the setting says it was active. Otherwise the RPN
    // keypad of the layout stays in place.
    if (settings.algebraicActive) {
        state.algebraicMode = 1;
        showAlgebraicKeypad(true);
    }
    // True is stored as -1 and false as 0, the same convention that `toggleLeftJustify` and
    // `toggleSaveOnExit` use.
    state.leftJustify = settings.leftJustified ? -1 : 0;
    control("visualizzatore").alignment = state.leftJustify ? Alignment::Left : Alignment::Right;
    menu("sinistra").checked = state.leftJustify != 0;
    // The alarm and X are restored first. The focus goes to ENT last, so the first keystrokes
    // reach the calculator.
    restoreAlarm();
    showX();
    focusEnter();
}

void MainWindow::applyColours() {
    // The display colours go to the yellow strip's label and picture box (backgrounds) and to the
    // indicator labels (text).
    for (const char* name : {"label1", "Picture1"}) control(name).backColour = program_.displayBack;
    for (const char* name : {"an", "indica", "slv", "controll", "indicatore"})
        control(name).foreColour = program_.displayFore;
    // The calculator colours go to both keypad frames and to the date label `calend`.
    for (const char* name : {"Frame1", "Frame2"}) control(name).backColour = program_.calculatorBack;
    control("calend").foreColour = program_.calculatorFore;
}

void MainWindow::toggleSaveOnExit() {
    // The menu check decides the new value. The "S" indicator `slv` follows it, and only
    // `SaveOnExitRecord` is written.
    MenuItem& item = menu("uscita");
    item.checked = !item.checked;
    control("slv").visible = item.checked;
    program_.settings.saveOnExit = item.checked ? -1 : 0;
    program_.writeSettings({SaveOnExitRecord});
}

// `fullHeight` is supplied by the caller; `MainWindow::compactHeight` (1600) is always the compact
// height. The flag lives in `program_`, which `onLoad` also reads.
void MainWindow::toggleCompact(int fullHeight) {
    program_.playKeySound();
    program_.compact = !program_.compact;
    height = program_.compact ? compactHeight : fullHeight;
}

void MainWindow::setSoundMode(int mode) {
    // Mode 2 checks "suo", 1 checks "suo1" and 0 checks "suo2". The mode is saved at once in
    // `SoundRecord`.
    program_.soundMode = mode;
    checkSoundMenu();
    program_.settings.soundMode = static_cast<int16_t>(mode);
    program_.writeSettings({SoundRecord});
}

void MainWindow::checkSoundMenu() {
    menu("suo").checked = program_.soundMode == 2;
    menu("suo1").checked = program_.soundMode == 1;
    menu("suo2").checked = program_.soundMode == 0;
}

void MainWindow::toggleKeyboardList() {
    // The menu check is flipped before anything else, so unchecking closes the list and returns at
    // once.
    MenuItem& item = menu("tasti");
    item.checked = !item.checked;
    KeyboardListWindow& list = program_.keyboardListWindow();
    if (!item.checked) {
        list.close();
        return;
    }
    // The callback is installed before `open`. When the list's own EXIT key closes it, the
    // callback clears the menu check, which keeps the menu and the window in step.
    list.onClosedByUser = [this] { menu("tasti").checked = false; };
    list.open();
}

void MainWindow::toggleLeftJustify() {
    MenuItem& item = menu("sinistra");
    item.checked = !item.checked;
    // The same -1/0 convention as `onLoad`. Only the main display label `visualizzatore` changes
    // alignment.
    state.leftJustify = item.checked ? -1 : 0;
    control("visualizzatore").alignment = item.checked ? Alignment::Left : Alignment::Right;
}

std::string MainWindow::format(double v, const char* pattern) {
    // The pattern is applied with the program's current separators, so the output follows the
    // date-format choice of "," or ".".
    return formatNumber(v, pattern, program_.separators());
}

// X is replaced in place, with no lift: the stack above X is unchanged. The registers window is
// refreshed because it shows X too.
void MainWindow::handBack(double value) {
    state.X = value;
    showX();
    refreshRegistersWindow();
}

}  // namespace nubo
