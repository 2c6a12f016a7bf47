// The keypad and the keyboard of the unit conversion window.
#include <cmath>

#include "core/numfmt.h"
#include "core/pasted_number.h"
#include "measures/unit_conversion.h"
#include "measures/unit_conversion_window.h"
#include "rpn/main_window.h"
#include "rpn/memories_window.h"
#include "shell/program.h"

namespace nubo {

using namespace measures;

namespace {
// Index r is the register level in registerKey (X, Y, Z, T, R, S, U, V), and the position of its
// letter in keyPress.
const char* const registerKeys[8] = {"regx", "regy", "regz", "regt", "regr", "regs", "regu", "regv"};

// The plain text of a number without the blank that the plain conversion puts first.
std::string plainText(double v) {
    std::string t = numberToText(v);
    if (!t.empty() && t[0] == ' ') t.erase(0, 1);
    return t;
}

// A pasted text that starts with a number (blanks first allowed): "12", "-.5", "3e4 kg".
bool beginsWithNumber(const std::string& text) {
    // Only the start is checked: "-.5" passes through the sign and the point to a digit, while "."
    // or "e5" fail.
    std::size_t i = text.find_first_not_of(" \t\r\n");
    if (i == std::string::npos) return false;
    if (text[i] == '-' || text[i] == '+') ++i;
    if (i < text.size() && text[i] == '.') ++i;
    return i < text.size() && text[i] >= '0' && text[i] <= '9';
}
}  // namespace

void UnitConversionWindow::wireKeys() {
    // One handler serves every Command1 key by index: 0–9 for the digits, 10 for the point, 11–16
    // for A–F. A digit plays the digit sound only when no recall, store or decimals choice is
    // waiting for it.
    on(EventType::Click, "Command1", [this](Event& e) {
        if (e.index <= 9 && !recallPending && !storePending && !decimalsPending) program_.playDigitSound();
        else program_.playKeySound();
        digitKey(e.index);
        afterKey();
    });
    // Wires a button that plays the key sound, runs the given member function and then gives the
    // focus back to calcola.
    auto key = [this](const char* name, void (UnitConversionWindow::*action)()) {
        on(EventType::Click, name, [this, action](Event&) {
            program_.playKeySound();
            (this->*action)();
            afterKey();
        });
    };
    key("CancUno", &UnitConversionWindow::backspaceKey);
    key("chs", &UnitConversionWindow::changeSignKey);
    key("x_y", &UnitConversionWindow::exchangeKey);
    key("copia", &UnitConversionWindow::copyKey);
    key("incolla", &UnitConversionWindow::pasteKey);
    key("calcola", &UnitConversionWindow::compute);
    key("clx", &UnitConversionWindow::clearAll);
    key("esci", &UnitConversionWindow::close);
    on(EventType::Click, "deci", [this](Event&) {
        program_.playKeySound();
        // deci, ric and Sto each toggle their own flag and clear the other two, so at most one of
        // them waits for the next digit or register key.
        decimalsPending = !decimalsPending;
        recallPending = storePending = false;
        afterKey();
    });
    on(EventType::Click, "ric", [this](Event&) {
        program_.playKeySound();
        recallPending = !recallPending;
        storePending = decimalsPending = false;
        afterKey();
    });
    on(EventType::Click, "Sto", [this](Event&) {
        program_.playKeySound();
        storePending = !storePending;
        recallPending = decimalsPending = false;
        afterKey();
    });
    for (int r = 0; r < 8; ++r)
        on(EventType::Click, registerKeys[r], [this, r](Event&) {
            program_.playKeySound();
            registerKey(r);
            // After a store into X, registerKey sets measuresState to 2 and sets the focus itself,
            // so afterKey is left out.
            if (measuresState != 2) afterKey();
        });
    on(EventType::KeyDown, "", [this](Event& e) { keyDown(e); });
    on(EventType::KeyPress, "", [this](Event& e) { keyPress(e); });
}

void UnitConversionWindow::afterKey() {
    // The esci key unloads the window, so the focus is set only while the window is still loaded.
    if (loaded()) setFocus("calcola");
}

void UnitConversionWindow::close() { unload(); }

void UnitConversionWindow::setEntryText(const std::string& text) {
    unitEntryText = text;
    // In a text base the digits exist only as text, and inputValue stays 0.
    inputValue = textInput() ? 0 : textToNumber(unitEntryText);
}

void UnitConversionWindow::digitKey(int index) {
    MainWindow& main = program_.mainWindow();
    // A digit after deci sets the decimals and shows the current state again: a result is
    // recomputed, a number being typed is redrawn, and a recalled or pasted one is shown as input.
    if (index <= 9 && decimalsPending) {
        decimalsPending = false;
        measuresDecimals = index;
        if (hasResult_) compute();
        else if (!startNew_ && !unitEntryText.empty()) showTyping();
        else if (!unitEntryText.empty() || inputValue != 0) showInput();
        return;
    }
    if (index <= 9 && recallPending) {
        recallPending = false;
        // The memory index is the digit pressed; startNew_ makes the next typed digit replace the
        // recalled number.
        inputValue = main.state.memories[static_cast<std::size_t>(index)];
        unitEntryText = plainText(inputValue);
        startNew_ = true;
        showInput();
        return;
    }
    if (index <= 9 && storePending) {
        storePending = false;
        // Stores the last result, not the number being typed.
        main.state.memories[static_cast<std::size_t>(index)] = resultValue;
        main.refreshMemoriesWindow();
        return;
    }
    recallPending = storePending = decimalsPending = false;
    // The first key after a result, a recall or a paste clears the entry and the result before
    // anything is typed.
    if (startNew_) {
        startNew_ = false;
        unitEntryText.clear();
        hasResult_ = false;
        control("Num_a").caption.clear();
    }
    static const char* const keyText[17] = {"0", "1", "2", "3", "4", "5", "6", "7", "8",
                                            "9", ".", "A", "B", "C", "D", "E", "F"};
    if (index < 0 || index > 16) return;
    const std::string ch = keyText[index];
    // A second point is ignored, so "1.5" stays "1.5".
    if (ch == "." && unitEntryText.find('.') != std::string::npos) return;
    setEntryText(unitEntryText + ch);
    showTyping();
    main.state.numberKeyed = 1;
}

void UnitConversionWindow::backspaceKey() {
    if (unitEntryText.empty()) return;
    unitEntryText.pop_back();
    setEntryText(unitEntryText);
    // Clearing startNew_ makes the next digit append to what is left instead of starting over.
    startNew_ = false;
    showTyping();
}

void UnitConversionWindow::changeSignKey() {
    // Only the Temperature kind takes a sign: "12" becomes "-12" and "-12" becomes "12". With an
    // empty entry and a nonzero input, the text of inputValue is used.
    if (kind_ != Temperature) return;
    std::string text = unitEntryText.empty() && inputValue != 0 ? plainText(inputValue) : unitEntryText;
    if (!text.empty() && text[0] == '-') text.erase(0, 1);
    else text.insert(0, "-");
    setEntryText(text);
    showTyping();
}

// "-" typed in the temperature kind: before a number it starts a negative
// one (-40 is a temperature), within one it changes the sign as "chs" does.
void UnitConversionWindow::minusKey() {
    if (kind_ != Temperature) return;
    // Inside a number being typed it presses chs through clickControl, so the sound and the focus
    // follow as for a click.
    if (!startNew_ && !unitEntryText.empty()) {
        clickControl("chs");
        return;
    }
    program_.playKeySound();
    startNew_ = false;
    hasResult_ = false;
    control("Num_a").caption.clear();
    setEntryText("-");
    showTyping();
    program_.mainWindow().state.numberKeyed = 1;
    afterKey();
}

void UnitConversionWindow::exchangeKey() {
    Control& from = control("Mis1");
    Control& to = control("Mis2");
    // On Numbers the result becomes the input: the digits of a text base, or the value of a decimal.
    const bool takeResult = kind_ == Numbers && hasResult_;
    // The result digits are read before the lists are swapped and chosen again.
    const std::string resultDigits = textResult() ? control("Num_a").caption : std::string();
    const double previous = resultValue;
    // Both the list position and the caption are exchanged, then each list's choice handler runs
    // as if the user had picked the unit, and compute runs on the swapped units.
    std::swap(from.listIndex, to.listIndex);
    std::swap(from.caption, to.caption);
    fromChosen();
    toChosen();
    if (takeResult) {
        if (textInput()) setEntryText(resultDigits);
        else {
            unitEntryText = plainText(previous);
            inputValue = previous;
        }
    }
    compute();
}

void UnitConversionWindow::copyKey() {
    // Computes first so that the clipboard holds the result of the current input; a text-base
    // result is copied as its digits.
    compute();
    Platform& p = program_.platform();
    p.clearClipboard();
    if (kind_ == Numbers && textResult()) p.setClipboardText(control("Num_a").caption);
    else p.setClipboardText(numberToText(resultValue));
}

void UnitConversionWindow::pasteKey() {
    std::optional<std::string> text = program_.platform().clipboardText();
    if (!text) return;
    auto refuse = [this] {
        program_.playErrorSound();
        program_.platform().messageBox(program_.text(4007), MsgButtons::Ok, MsgIcon::Exclamation, caption);
    };
    if (textInput()) {
        // The whole clipboard text, trimmed, must be digits of the from base: "ff" in hexadecimal
        // gives "FF", while "1 0" is refused.
        const std::optional<std::string> digits = cleanBaseText(*text, unitOf("Mis1"));
        if (!digits) return refuse();
        setEntryText(*digits);
    } else {
        const NumberSeparators sep = program_.separators();
        // Otherwise the text must begin with a number or be accepted by readWholeNumber under the
        // user's separators, and the value read must be finite.
        if (!beginsWithNumber(*text) && !readWholeNumber(*text, sep)) return refuse();
        const double v = pastedNumber(*text, sep);
        if (!std::isfinite(v)) return refuse();
        inputValue = v;
        unitEntryText = plainText(v);
    }
    // A paste drops the old result, and startNew_ makes the next digit start a new number.
    resultValue = 0;
    hasResult_ = false;
    startNew_ = true;
    control("Num_a").caption.clear();
    showInput();
}

void UnitConversionWindow::registerKey(int level) {
    MainWindow& main = program_.mainWindow();
    CalcState& s = main.state;
    double* levels[8] = {&s.X, &s.Y, &s.Z, &s.T, &s.R, &s.S, &s.U, &s.V};
    if (recallPending) {
        recallPending = false;
        inputValue = *levels[level];
        unitEntryText = plainText(inputValue);
        startNew_ = true;
        showInput();
    } else if (storePending) {
        storePending = false;
        // Level 0 is X: the old X goes to lastX and the result is handed back to the main window.
        if (level == 0) {
            s.lastX = s.X;
            main.handBack(resultValue);
            // The main window would take the focus; it goes back to this window.
            measuresState = 2;
            requestActivation();
            setFocus("calcola");
        } else {
            *levels[level] = resultValue;
            main.refreshRegistersWindow();
        }
    }
}

void UnitConversionWindow::keyDown(Event& e) {
    // With Alt or Ctrl held the key is left unconsumed.
    if (e.shift & (key::altMask | key::ctrlMask)) return;
    // Delete and Backspace press clx and CancUno through clickControl, so they sound and refocus
    // as clicks do; Escape closes the window at once.
    const char* pressed = e.keyCode == key::Delete ? "clx" : e.keyCode == key::Back ? "CancUno" : nullptr;
    if (e.keyCode == key::Escape) {
        e.consumed = true;
        program_.playKeySound();
        close();
        return;
    }
    if (!pressed) return;
    e.consumed = true;
    clickControl(pressed);
}

void UnitConversionWindow::keyPress(Event& e) {
    if (e.keyChar.size() != 1) return;
    const char c = e.keyChar[0];
    if (c == '\r') return;  // Enter presses the compute key
    e.consumed = true;      // the lists take no typing: every character is a key of the keypad
    const int from = unitOf("Mis1");
    const bool numbers = kind_ == Numbers;
    // With hexadecimal input, a to f in either case press keys 11 to 16: "c" becomes "C", key 13,
    // instead of copying.
    if (numbers && from == Hexadecimal && isBaseDigit(c, Hexadecimal) && !(c >= '0' && c <= '9')) {
        const char upper = c >= 'a' ? static_cast<char>(c - 'a' + 'A') : c;
        clickControl("Command1", 11 + (upper - 'A'));
        return;
    }
    if (c >= '0' && c <= '9') {
        // A digit outside the from base is dropped, such as 2 in binary or 8 in octal; Decimal (0)
        // and the other kinds take all ten digits.
        if (numbers && from > Decimal && !isBaseDigit(c, from)) return;
        clickControl("Command1", c - '0');
        return;
    }
    // Both point and comma press the decimal point key.
    if (c == '.' || c == ',') {
        clickControl("Command1", 10);
        return;
    }
    const char lower = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    if (recallPending || storePending) {
        static const std::string letters = "xyztrsuv";
        const std::size_t level = letters.find(lower);
        // While recall or store waits, x y z t r s u choose registers X to U in place of their
        // usual shortcuts, so x recalls or stores X instead of exchanging; v is not taken.
        if (level != std::string::npos && lower != 'v') {
            clickControl(registerKeys[level]);
            return;
        }
    }
    switch (lower) {
    case 'x': clickControl("x_y"); break;
    case 'p':
    case 'i': clickControl("incolla"); break;
    case 'c': clickControl("copia"); break;
    case 'r': clickControl("ric"); break;
    case 'm': clickControl("Sto"); break;
    case 's': clickControl("chs"); break;
    // Outside Temperature the minus is consumed and does nothing.
    case '-': minusKey(); break;
    default: break;
    }
}

}  // namespace nubo
