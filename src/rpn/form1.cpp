/*
 * Form1 lays out its controls and connects each key, menu item and window event to a handler that
 * works on the shared `state` (X, left justification) and on the program's sound mode and
 * language. Keys typed on the keyboard reach the RPN keypad by clicking its controls, so typing
 * and mouse clicks go through the same handlers.
 */
#include "rpn/form1.h"

#include "core/numfmt.h"
#include "rpn/form1_layout.h"
#include "shell/language.h"
#include "shell/program.h"

namespace nubo {

Form1::Form1(Program& program) : Form("form1"), program_(program) {
    buildForm1Layout(*this);
    wireHandlers();
}

void Form1::wireHandlers() {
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
    on(EventType::Click, "memorie", [this](Event&) { memoriesKey(); });
    on(EventType::Click, "off", [this](Event&) {
        program_.playKeySound();
        program_.shutDown();
    });
    onMenu("fine", [this](Event&) {
        program_.playKeySound();
        program_.shutDown();
    });
    onMenu("sinistra", [this](Event&) { toggleLeftJustify(); });
    const std::pair<const char*, const char*> languageMenu[] = {
        {"ita", "it"}, {"eng", "en"}, {"deu", "de"}, {"spa", "es"}};
    // Each item's language code is copied into its handler as a std::string, so the handler keeps
    // its own copy after the loop ends.
    for (auto [item, code] : languageMenu)
        onMenu(item, [this, code = std::string(code)](Event&) { setLanguage(program_, code); });
    // Sound menu: the key sound of the setting in force is heard before a change to the beep.
    onMenu("suo", [this](Event&) {
        program_.playKeySound();
        program_.soundMode = 2;
        checkSoundMenu();
    });
    onMenu("suo1", [this](Event&) {
        program_.soundMode = 1;
        checkSoundMenu();
        // This item sets the mode before playing tasto.wav directly, so the new key sound is heard
        // at once; suo2 plays nothing at all.
        program_.platform().playSound("tasto.wav");
    });
    onMenu("suo2", [this](Event&) {
        program_.soundMode = 0;
        checkSoundMenu();
    });
    on(EventType::Activate, "", [this](Event&) {
        // Run on every activation, so the menu checks and texts match soundMode and the language
        // in force at that moment.
        checkSoundMenu();
        applyLanguage(program_);
    });
    // The window itself focused (no control took it): the display shows X whole.
    on(EventType::GotFocus, "", [this](Event&) {
        setDisplay(format(state.X, "#,###"));
    });
    on(EventType::Unload, "", [this](Event&) { program_.shutDown(); });
    on(EventType::KeyPress, "", [this](Event& e) {
        // The character map of the RPN keypad: digits, the decimal point and the
        // four operations; the rest of the keyboard comes with its own commands.
        if (!control("Frame1").visible || e.keyChar.size() != 1) return;
        char c = e.keyChar[0];
        if (c == '\r') {
            enterKey();
        } else if (c >= '0' && c <= '9') {
            // The digit's value is the Command1 index: '7' clicks key 7. The decimal point is key
            // 10.
            clickControl("Command1", c - '0');
        } else if (c == '.') {
            clickControl("Command1", 10);
        } else if (c == '\b') {
            clickControl("CancUno");
        } else {
            static const std::string ops = "-+*/";
            auto p = ops.find(c);
            if (p == std::string::npos) return;
            // The character's position in ops is the tasto index: '*' is found at 2 and clicks
            // tasto 2. Any other character returns before consumed is set, so the event is not
            // taken.
            clickControl("tasto", static_cast<int>(p));
        }
        e.consumed = true;
    });
    on(EventType::KeyDown, "", [this](Event& e) {
        if (!control("Frame1").visible) return;
        if (e.keyCode == key::Return) {
            enterKey();
            e.consumed = true;
        } else if (e.keyCode == key::Delete) {
            // Delete clicks tasto 13, the same key that MainWindow::keyDown gives it.
            clickControl("tasto", 13);
            e.consumed = true;
        }
    });
}

void Form1::onLoad() {
    Control& display = control("visualizzatore");
    // Any nonzero leftJustify means left alignment, and the menu check is set to match.
    display.alignment = state.leftJustify ? Alignment::Left : Alignment::Right;
    menu("sinistra").checked = state.leftJustify != 0;
    applyLanguage(program_);
    checkSoundMenu();
    showX();
    focusEnter();
}

void Form1::checkSoundMenu() {
    // Exactly one item is checked when soundMode is 0, 1 or 2; any other value leaves all three
    // unchecked.
    menu("suo").checked = program_.soundMode == 2;
    menu("suo1").checked = program_.soundMode == 1;
    menu("suo2").checked = program_.soundMode == 0;
}

void Form1::toggleLeftJustify() {
    MenuItem& item = menu("sinistra");
    item.checked = !item.checked;
    // Stored as -1 when checked and 0 otherwise; onLoad reads any nonzero value as left.
    state.leftJustify = item.checked ? -1 : 0;
    control("visualizzatore").alignment = item.checked ? Alignment::Left : Alignment::Right;
}

std::string Form1::format(double v, const char* pattern) {
    return formatNumber(v, pattern, program_.separators());
}

// Puts a value computed elsewhere into X, shows it and refreshes the registers window so that both
// show the same value.
void Form1::handBack(double value) {
    state.X = value;
    showX();
    refreshRegistersWindow();
}

}  // namespace nubo
