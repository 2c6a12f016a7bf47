// The keyboard of the main window: non-character keys in the key-down event,
// characters in the key-press event, both seen before the focused control.
#include <cctype>
#include <cmath>

#include "core/numfmt.h"
#include "core/pasted_number.h"
#include "rpn/main_window.h"
#include "shell/about_box.h"
#include "shell/program.h"

namespace nubo {

namespace {
bool between(int16_t v, int16_t low, int16_t high) { return v >= low && v <= high; }

// End, Home, Page Up and Page Down: they browse the cash flows in cash-flow mode,
// otherwise nothing. False for every other key.
bool browseKey(MainWindow& window, int keyCode) {
    if (keyCode != key::End && keyCode != key::Home && keyCode != key::PageUp && keyCode != key::PageDown)
        return false;
    if (window.state.keypadState == stateCashFlow) window.flowPageKey(keyCode);
    return true;
}
}  // namespace

void MainWindow::keyDown(Event& e) {
    if (control("Frame2").visible) {
        // The algebraic keypad pages with Page Up and Page Down; other keys go to its controls.
        if (e.keyCode == key::PageDown || e.keyCode == key::PageUp) {
            program_.playKeySound();
            clickControl(e.keyCode == key::PageDown ? "fun_g" : "fun_s");
            e.consumed = true;
        }
        return;
    }
    if (e.shift == key::altMask && e.keyCode == 'M') {
        // "&MIS" and "&mem" share the letter: the keyboard list gives Alt+M to "mem".
        clickControl("memorie");
        e.consumed = true;
        return;
    }
    if (e.shift == key::ctrlMask && (e.keyCode == 'C' || e.keyCode == 'V')) {
        // The desktop's copy and paste keys do what F4 and F5 do.
        clickControl(e.keyCode == 'C' ? "copia" : "incolla");
        e.consumed = true;
        return;
    }
    switch (e.keyCode) {
    case key::Return: enterKey(); break;
    // The keypad's decimal key is the decimal point even where the layout gives it ",".
    case key::Decimal: clickControl("Command1", 10); break;
    case key::F1: program_.openHelp(); break;
    case key::Delete: clickControl("tasto", 13); break;
    case key::F1 + 1: clickControl("salva"); break;
    case key::F1 + 2: clickControl("carica"); break;
    case key::F1 + 3: clickControl("copia"); break;
    case key::F1 + 4: clickControl("incolla"); break;
    default:
        if (!browseKey(*this, e.keyCode)) return;
        break;
    }
    e.consumed = true;
}


void MainWindow::compactKeyDown(Event& e) {
    // The compact key keeps the function keys working while it has the focus.
    switch (e.keyCode) {
    case key::Delete: clickControl("tasto", 13); break;
    case key::F1: program_.openHelp(); break;
    case key::F1 + 1: clickControl("salva"); break;
    case key::F1 + 2: clickControl("carica"); break;
    case key::F1 + 3: clickControl("copia"); break;
    case key::F1 + 4: clickControl("incolla"); break;
    default:
        if (!browseKey(*this, e.keyCode)) return;
        break;
    }
    e.consumed = true;
}

void MainWindow::keyPress(Event& e) {
    if (e.keyChar.size() != 1) return;
    const char c = e.keyChar[0];
    const bool algebraic = control("Frame2").visible;
    if (c == '\r') {
        enterKey();
        e.consumed = true;
        return;
    }
    if (c == 'q') {
        toggleCompact(6528);
        if (algebraic) e.consumed = true;
        return;
    }
    if (c == 'Q' && program_.keyboardListShown()) {
        program_.playKeySound();
        program_.toggleKeyboardListCompact();
        e.consumed = true;
        return;
    }
    if (algebraic) return;
    e.consumed = true;

    const CalcState& s = state;
    const int16_t ks = s.keypadState;
    const bool italian = program_.languageCode == "it";
    const bool cashFlow = ks == stateCashFlow;
    const bool dateOrCash = ks == stateDate || cashFlow;
    const std::string& lang = program_.languageCode;
    auto press = [this](const char* name, int index = -1) { clickControl(name, index); };

    if (c >= '0' && c <= '9') return press("Command1", c - '0');
    switch (c) {
    case '.':
    case ',':  // the decimal comma of many layouts; the key map gives "," no other meaning
        return press("Command1", 10);
    case '+': return press("tasto", 1);
    case '-': return press("tasto", 0);
    case '*': return press("tasto", 2);
    case '/': return press("tasto", 3);
    case '%': return press("tasto", 6);
    case 'D': return press("tasto", 5);
    case 'T': return press("tasto", 4);
    case 'U': return press("tasto", 16);
    case 'G': return press("tasto", 15);
    case 'x': return press("tasto", 14);
    case 's': return press("chx");
    case '\b': return press("CancUno");
    case 'm': return press("sto");
    case 'r': return press("rcl");
    case 'w':
        if (!italian) press("tasto", 15);
        return;
    case 'l':
        if (!italian) press("tasto", 16);
        return;
    case 'L': return press("Leasing");
    case 'c':
        if (control("canoni").visible) press("canoni");
        return;
    case 'n':
        if (between(ks, 0, 6)) press("numero_periodi");
        return;
    case 'i':
        if (s.numberKeyed == 2 && between(ks, 1, 6)) press("valore_futuro");
        else if (between(ks, 0, 6)) press("interesse");
        else if (cashFlow) press("valore_futuro");
        return;
    case 'a':
        if (between(ks, 0, 6)) press("valore_attuale");
        return;
    case 'p':
        if (between(ks, 0, 6)) press("movimenti_periodici");
        else if (cashFlow && lang == "en") press("valore_attuale");
        return;
    case 'f':
        if (between(ks, 0, 6)) press("valore_futuro");
        return;
    case 'A':
    case 'P':
        if (ks == stateNormal) press("anticipati");
        return;
    case 'd':
        if (dateOrCash) press("numero_periodi");
        return;
    case ':':
        if (dateOrCash) press("tasto", 19);
        return;
    case 'v':
        if (cashFlow) press("valore_attuale");
        return;
    case 'e':
        if (cashFlow && lang == "de") press("valore_attuale");
        return;
    case 'b':
        if (cashFlow && !italian) press("tasto", 10);
        return;
    case 'k':
        if (cashFlow && lang == "de") press("tasto", 10);
        return;
    default:
        return;
    }
}

void MainWindow::copyX() {
    program_.playKeySound();
    focusEnter();
    Platform& p = program_.platform();
    p.clearClipboard();
    p.setClipboardText(numberToText(state.X));
}

namespace {
// "inf" or "-Infinity", as a display showing an overflow is copied: a number
// beyond the range, not a text without one.
bool namesInfinity(const std::string& text) {
    std::size_t i = text.find_first_not_of(" \t\r\n");
    if (i == std::string::npos) return false;
    if (text[i] == '+' || text[i] == '-') ++i;
    auto lower = [&](std::size_t k) {
        return k < text.size() ? static_cast<char>(std::tolower(static_cast<unsigned char>(text[k]))) : '\0';
    };
    return lower(i) == 'i' && lower(i + 1) == 'n' && lower(i + 2) == 'f';
}
}  // namespace

void MainWindow::pasteX() {
    program_.playKeySound();
    focusEnter();
    CalcState& s = state;
    // The stack lifts even when the clipboard then holds no text.
    liftStack();
    s.liftDisabled = 1;
    std::optional<std::string> text = program_.platform().clipboardText();
    if (!text) return;
    if (text->size() >= 3 && ((*text)[1] == '/' || (*text)[2] == '/')) {
        const bool keepStart = s.startNewEntry;
        s.entryText = *text;
        s.dateRejected = 0;
        CalcState::DateSlot previous = s.dateSlots[0];
        if (parseEntryDate(DateCheck::complete)) {
            s.dateRejected = 0;
            return;
        }
        s.dateSlots[1] = previous;
        s.dateSlots[0] = s.dateSlots[2];
        double first = textToNumber(s.dateField1), second = textToNumber(s.dateField2);
        double year = textToNumber(s.dateFieldYear);
        setDisplay(format(first, "0#") + "/" + format(second, "0#") + "/" + format(year, "000#"));
        s.X = first + second / 100 + year / 1000000;
        s.startNewEntry = keepStart;
        return;
    }
    double value = pastedNumber(*text, program_.separators());
    if (!std::isfinite(value) || namesInfinity(*text)) {
        // Beyond the double range: the overflow the platform's conversion
        // raised, reported as an unforeseen error; X keeps its lifted value.
        s.runtimeErrorNumber = 6;
        showError();
        return;
    }
    s.X = value;
    showX();
}

void MainWindow::toggleAlwaysOnTop() {
    MenuItem& item = menu("piano");
    item.checked = !item.checked;
    program_.alwaysOnTop = item.checked;
    program_.platform().setAlwaysOnTop(*this, item.checked);
}

void MainWindow::showAbout() {
    program_.playKeySound();
    AboutBox& about = program_.aboutBox();
    about.load();
    about.left = left;
    about.top = top;
    program_.runDialog([this, &about] { program_.platform().runModal(about); });
    about.unload();
}

}  // namespace nubo
