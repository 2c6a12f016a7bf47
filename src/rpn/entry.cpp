// Number entry and the display of the main window.
#include <cmath>

#include "core/numfmt.h"
#include "rpn/form1.h"
#include "shell/program.h"

namespace nubo {

namespace {
// Per number of decimals: the fixed pattern and the power of ten up to which it is used.
struct FixedFormat {
    const char* pattern;
    int bound;
};
constexpr FixedFormat fixedFormats[10] = {
    {"#,##0.;-#,##0.;#,##0.", 17},
    {"#,##0.0;-#,##0.0;#,##0.0", 16},
    {"#,##0.00;-#,##0.00;#,##0.00", 15},
    {"#,##0.000;-#,##0.000;#,##0.000", 14},
    {"#,##0.0000;-#,##0.0000;#,##0.0000", 13},
    {"#,##0.00000;-#,##0.00000;#,##0.00000", 12},
    {"#,##0.000000;-#,##0.000000;#,##0.000000", 11},
    {"#,##0.0000000;-#,##0.0000000;#,##0.0000000", 10},
    {"#,##0.00000000;-#,##0.00000000;#,##0.00000000", 8},
    {"#,##0.000000000;-#,##0.000000000;#,##0.000000000", 8},
};
constexpr const char* sciPattern = "0.00E+00;-0.00E+00;0.00E-00";
constexpr const char* mantissaPattern = "#,##0.############;-#,##0.###########";

// Mantissa times a power of ten, or nullopt when it leaves the double range.
std::optional<double> scaled(double mantissa, double exponent) {
    if (mantissa == 0) return 0.0;
    double v = mantissa * std::pow(10.0, exponent);
    if (!std::isfinite(v)) return std::nullopt;
    return v;
}
}  // namespace

std::string Form1::formatForDisplay(double v) {
    state.entryOverflowed = 0;
    if (state.sciDisplay) return format(v, sciPattern);
    int d = std::clamp<int>(state.decimals, 0, 9);
    const FixedFormat& f = fixedFormats[d];
    double q = std::floor(v / std::pow(10.0, f.bound));
    if (v == 0 || (q >= -999 && q <= 999 && std::fabs(v) > std::pow(10.0, -d)))
        return format(v, f.pattern);
    return format(v, sciPattern);
}

void Form1::showX() { control("visualizzatore").caption = formatForDisplay(state.X); }

void Form1::showEntry() {
    Control& display = control("visualizzatore");
    auto point = state.entryText.find('.');
    std::string tail = point == std::string::npos ? std::string() : state.entryText.substr(point + 1);
    const char* sci = state.X > 0 ? "0.00E+0#" : "0.00E-0#";
    if (state.sciDisplay) {
        display.caption = format(state.X, sci);
    } else if (display.caption.size() > 23 || state.entryOverflowed) {
        display.caption = format(state.X, sci);
        state.entryOverflowed = 1;
    } else {
        display.caption = format(std::trunc(state.X), "#,##0.") + tail;
    }
}

void Form1::resetExponentView() {
    control("esponente").caption.clear();
    control("mantissa").caption.clear();
    state.mantissaValue = 0;
    state.exponentValue = 0;
    state.exponentEntry = 0;
    control("esp").caption = "esp";
    control("mantissa").visible = false;
    control("indicatore").visible = false;
    control("esponente").visible = false;
    control("visualizzatore").visible = true;
}

void Form1::finishResult() {
    resetExponentView();
    showX();
    state.liftDisabled = 0;
    state.startNewEntry = 1;
}

void Form1::digitKey(int index) {
    program_.playDigitSound();
    focusEnter();
    if (index < 0 || index > 12) return;
    switch (state.keypadState) {
    case stateNormal:
        break;
    case stateDecimals:
        decimalsDigit(index);
        return;
    default:
        // Memories, date and cash-flow entry arrive with their own windows and modes.
        return;
    }
    if (!state.liftDisabled) {
        liftStack();
        state.liftDisabled = 1;
    }
    if (state.startNewEntry) {
        control("visualizzatore").caption.clear();
        state.entryText.clear();
        state.startNewEntry = 0;
        state.liftDisabled = 1;
    }
    std::string k = control("Command1", index).caption;
    if (state.exponentEntry) {
        exponentDigit(k);
        return;
    }
    if (index == 10) k = ".";
    std::string text = state.entryText + k;
    double value = textToNumber(text);
    if (!std::isfinite(value)) {
        // Beyond the double range: the digit is refused and the entry stays as it was.
        program_.playErrorSound();
        return;
    }
    state.entryText = text;
    state.X = value;
    state.numberKeyed = 1;
    showEntry();
}

void Form1::exponentDigit(const std::string& keyText) {
    Control& exponent = control("esponente");
    std::string caption = exponent.caption;
    auto first = caption.find_first_not_of(' ');
    std::string trimmed = first == std::string::npos ? std::string() : caption.substr(first);
    if (trimmed.size() > 2) caption = caption.substr(caption.size() - 1);
    caption += keyText;
    double e = textToNumber(caption);
    auto x = scaled(state.mantissaValue, e);
    if (!x) {
        // The power of ten would leave the double range: refuse the digit.
        program_.playErrorSound();
        return;
    }
    state.exponentValue = e;
    exponent.caption = format(e, "###;;-###");
    state.X = *x;
    state.numberKeyed = 1;
}

void Form1::setExponent(double e) {
    auto x = scaled(state.mantissaValue, e);
    if (!x) {
        program_.playErrorSound();
        return;
    }
    state.exponentValue = e;
    control("esponente").caption = format(e, "00;;-00");
    state.X = *x;
}

void Form1::backspaceKey() {
    program_.playKeySound();
    focusEnter();
    abandonPendingRecall();
    if (state.keypadState == stateDate || state.keypadState == stateCashFlow) return;  // date editing
    if (state.startNewEntry) return;
    if (state.exponentEntry) {
        std::string caption = control("esponente").caption;
        if (!caption.empty()) caption.pop_back();
        setExponent(textToNumber(caption));
        state.liftDisabled = 1;
        return;
    }
    if (!state.entryText.empty()) state.entryText.pop_back();
    state.X = textToNumber(state.entryText);
    state.liftDisabled = 1;
    showEntry();
}

void Form1::changeSignKey() {
    program_.playKeySound();
    focusEnter();
    abandonPendingRecall();
    int16_t ks = state.keypadState;
    if (ks == stateDate) return;                            // dates have their own sign rule
    if (ks != stateNormal && ks != stateCashFlow) return;   // a register or decimals digit is awaited
    if (state.exponentEntry) setExponent(-state.exponentValue);
    else state.X = -state.X;
    state.numberKeyed = 1;
    state.liftDisabled = 1;
    control("visualizzatore").caption = formatForDisplay(state.X);
}

void Form1::exponentKey() {
    program_.playKeySound();
    focusEnter();
    abandonPendingRecall();
    if (!state.exponentEntry) {
        state.exponentEntry = 1;
        control("esp").caption = "nor";
        state.startNewEntry = 0;
        state.mantissaValue = state.X;
        control("mantissa").caption = format(state.mantissaValue, mantissaPattern);
        state.exponentValue = 0;
        control("esponente").caption = "000";
        state.entryText.clear();
        control("visualizzatore").visible = false;
        control("mantissa").visible = true;
        control("indicatore").visible = true;
        control("esponente").visible = true;
        return;
    }
    state.exponentEntry = 0;
    control("esp").caption = "esp";
    state.liftDisabled = 1;
    state.startNewEntry = 0;
    control("visualizzatore").caption = numberToText(state.X);
    showEntry();
    for (const char* name : {"finestra1", "mantissa", "indicatore", "esponente"}) control(name).visible = false;
    control("visualizzatore").visible = true;
}

void Form1::sciKey() {
    program_.playKeySound();
    focusEnter();
    abandonPendingRecall();
    state.sciDisplay = state.sciDisplay ? 0 : 1;
    control("eex").caption = state.sciDisplay ? "NOR" : "SCI";
    showX();
}

void Form1::decimalsKey() {
    program_.playKeySound();
    focusEnter();
    if (state.keypadState == stateCashFlow) state.numberKeyed = 2;
    state.keypadState = stateDecimals;
}

void Form1::decimalsDigit(int index) {
    state.decimals = static_cast<int16_t>(index <= 9 ? index : 0);
    state.startNewEntry = 1;
    showX();
    if (state.numberKeyed == 2) {
        state.keypadState = stateCashFlow;
        state.numberKeyed = 0;
    } else {
        // Date mode, when it is on, is resumed here once it exists.
        state.keypadState = stateNormal;
    }
}

}  // namespace nubo
