/*
 * Runs the complex number window: an eight-level stack of ComplexValue with level 0 as X, a last
 * X, four entry texts (modulus, angle, real, imaginary) held as number text, and flags such as
 * complexLiftArmed that decide whether the next typing or clear lifts the stack first. Typing
 * updates those texts when a field loses focus. Each operation key goes through beginKey, which
 * commits a pending edit, completes the entry from the pair of texts that matches the mode and
 * loads it into X; the key then runs a complex_math function and finishResult stores its
 * normalised parts as texts, X and the shown stack. Failures go through reportComplexError or
 * reportOverflow, which show a message and disarm the lift, and all state is reset on every load.
 */
#include "complex/complex_window.h"

#include <cmath>

#include "complex/tool_numbers.h"
#include "complex/tool_window_menus.h"
#include "core/numfmt.h"
#include "core/runtime_errors.h"
#include "rpn/main_window.h"
#include "shell/placement.h"
#include "shell/program.h"

namespace nubo {

namespace {

// Background colours for the degree, minute and second fields: white when typed in polar mode,
// grey when read-only.
constexpr Colour white = 0x00FFFFFF, grey = 0x00E0E0E0;

double snapped(double v) { return std::fabs(v) < arithmeticTolerance ? 0 : v; }

bool finite(const ComplexParts& p) {
    return std::isfinite(p.modulus) && std::isfinite(p.angle) && std::isfinite(p.real) && std::isfinite(p.imag);
}

// The entry texts keep every part as 15-digit text: each must read back as a number.
bool fitsText(const ComplexParts& p) {
    return finite({throughText(p.modulus), throughText(p.angle), throughText(p.real), throughText(p.imag)});
}

// The seven typed fields; each gets change, lost-focus and got-focus handlers below.
const char* const entryFields[] = {"vettore", "angolo", "reale", "immaginario", "gradi", "primi", "secondi"};

}  // namespace

ComplexWindow::ComplexWindow(Program& program) : Form("Form31"), program_(program) {
    // Handlers are wired only after the layout is built, so the controls they name exist.
    buildWhenFirstLoaded([this] {
        buildLayout();
        wireHandlers();
    });
}

bool ComplexWindow::polarMode() const { return find("Option1")->value != 0; }
bool ComplexWindow::dmsShown() const { return find("Check1")->value != 0; }

void ComplexWindow::wireHandlers() {
    on(EventType::Load, "", [this](Event&) { onLoad(); });
    on(EventType::Unload, "", [this](Event&) { onUnload(); });
    on(EventType::Activate, "", [this](Event&) {
        program_.applyAlwaysOnTop(*this);
        applyCaptions();
    });
    on(EventType::Click, "entra", [this](Event&) { enterKey(); });
    // The key name is copied into the lambda, so each handler passes its own name to
    // arithmeticKey.
    for (const char* name : {"somma", "differenza", "moltiplicazione", "divisione", "inverso", "quadrato", "radice",
                             "potenza", "epot", "logNat", "log10"})
        on(EventType::Click, name, [this, key = std::string(name)](Event&) { arithmeticKey(key); });
    // All 24 function keys are one control array, and the event index chooses the function.
    on(EventType::Click, "Command1", [this](Event& e) { functionKey(e.index); });
    on(EventType::Click, "x_y", [this](Event&) { swapKey(); });
    on(EventType::Click, "giu", [this](Event&) { rollDownKey(); });
    on(EventType::Click, "ultimo", [this](Event&) { lastXKey(); });
    on(EventType::Click, "display", [this](Event&) { clearDisplayKey(); });
    // mem and ric only set memoryKeyMode, 1 for store and 2 for recall; the memory key pressed
    // next does the work.
    on(EventType::Click, "mem", [this](Event&) {
        program_.playKeySound();
        memoryKeyMode = 1;
        focusEntry();
    });
    on(EventType::Click, "ric", [this](Event&) {
        program_.playKeySound();
        memoryKeyMode = 2;
        focusEntry();
    });
    const char* const memoryKeys[] = {"mem_a", "mem_b", "mem_c", "mem_d"};
    for (int m = 0; m < 4; ++m) on(EventType::Click, memoryKeys[m], [this, m](Event&) { memoryKey(m); });
    for (int k = 1; k <= 4; ++k) {
        on(EventType::Click, "copia" + std::to_string(k), [this, k](Event&) { copyKey(k); });
        on(EventType::Click, "incolla" + std::to_string(k), [this, k](Event&) { pasteKey(k); });
    }
    on(EventType::Click, "Option1", [this](Event&) { setMode(true); });
    on(EventType::Click, "Option2", [this](Event&) { setMode(false); });
    on(EventType::Click, "Check1", [this](Event&) {
        program_.playKeySound();
        showFields();
        focusEntry();
    });
    on(EventType::Click, "altro", [this](Event&) { toggleMoreFunctions(); });
    on(EventType::Click, "piccolo", [this](Event&) { toggleCompactLayout(); });
    on(EventType::Click, "esci", [this](Event&) {
        program_.playKeySound();
        unload();
    });
    onMenu("ingombro", [this](Event&) { toggleReducedWindow(); });
    wireToolWindowMenus(*this, program_, "primo");
    for (const char* name : entryFields) {
        const std::string field = name;
        on(EventType::Change, field, [this, field](Event&) { fieldChanged(field); });
        on(EventType::LostFocus, field, [this, field](Event&) { fieldLostFocus(field); });
        // On focus the whole caption is selected, unless changeGuard is set.
        on(EventType::GotFocus, field, [this, field](Event&) {
            if (changeGuard) return;
            Control& c = control(field);
            c.selStart = 0;
            c.selLength = static_cast<int>(c.caption.size());
        });
    }
}

void ComplexWindow::open() {
    // load runs onLoad, which resets state and sets the height, before the stored placement is
    // read.
    load();
    program_.placement().readPlace(*this);
    applyCaptions();
    show();
    focusEntry();
}

void ComplexWindow::onLoad() {
    // A window opened again starts afresh: its state lives only while it is loaded.
    complexStack.fill({});
    complexLastX = {};
    modulusText.clear();
    angleText.clear();
    realText.clear();
    imagText.clear();
    complexLiftArmed = changeGuard = entryEdited = moreFunctions = false;
    memoryKeyMode = errorKind = memoryFlag = 0;
    editedField_.clear();
    control("Check1").value = 0;
    PlacementStore& place = program_.placement();
    // Both layout flags are read from the placement store, with false as the default.
    compactLayout = place.readFlag("picc_c", false);
    reducedWindow = place.readFlag("piccom", false);
    control("Option1").value = 1;
    control("Option2").value = 0;
    applyLayoutFlags(compactLayout ? compactLoadHeight : fullHeight);
    // The reduced height overrides the compact or full height.
    if (reducedWindow) height = reducedLoadHeight;
    showFields();
    refreshComplexStack();
    // Saved records are read only when the program saves on exit; otherwise the window starts
    // empty.
    if (program_.saveOnExit()) readRecords();
    showFunctionKeys();
}

void ComplexWindow::onUnload() {
    PlacementStore& place = program_.placement();
    // Uses the same keys, "picc_c" and "piccom", that onLoad reads.
    place.writePlace(*this);
    place.writeFlag("picc_c", compactLayout);
    place.writeFlag("piccom", reducedWindow);
    if (program_.saveOnExit()) writeRecords();
}

// ---- Entry -------------------------------------------------------------------

std::string ComplexWindow::format(double v) const {
    const CalcState& s = program_.mainWindow().state;
    // The last value and text are kept in members that this const method writes.
    lastFormatValue_ = v;
    lastFormatText_ = formatComplexValue(v, s.decimals, s.sciDisplay != 0, program_.separators());
    return lastFormatText_;
}

void ComplexWindow::setEntryTexts(const ComplexParts& p) {
    // The texts hold number text that fieldValue reads back, not the formatted display.
    modulusText = numberToText(p.modulus);
    angleText = numberToText(p.angle);
    realText = numberToText(p.real);
    imagText = numberToText(p.imag);
}

bool ComplexWindow::completeEntry() {
    // The mode decides which pair of texts is read, modulus and angle in polar or real and
    // imaginary in cartesian; the other pair is derived from it.
    const bool polar = polarMode();
    const FieldRead first = readFieldNumber(polar ? modulusText : realText);
    const FieldRead second = readFieldNumber(polar ? angleText : imagText);
    if (first.kind == FieldReadKind::OutOfRange || second.kind == FieldReadKind::OutOfRange) {
        // Refused: the fields show X again, which the typed number never replaced.
        rebuildTextsFromX(false);
        entryEdited = false;
        reportOverflow();
        return false;
    }
    const ComplexParts p = polar ? completePolar(first.value, second.value) : completeCartesian(first.value, second.value);
    // A completed part that overflows is reported, but entryEdited stays set and the texts stay as
    // typed.
    if (!fitsText(p)) {
        reportOverflow();
        return false;
    }
    setEntryTexts(p);
    entryEdited = false;
    loadEntryIntoX();
    return true;
}

void ComplexWindow::loadEntryIntoX() {
    // X is read back from the texts, so it carries their text precision.
    complexStack[0] = {fieldValue(modulusText), fieldValue(angleText)};
    showFields();
}

void ComplexWindow::showFields() {
    // Each value is shown twice: in the editable field of the current mode and in its read-only
    // twin of the other mode.
    const std::string modulus = format(fieldValue(modulusText));
    const std::string angle = format(fieldValue(angleText));
    const std::string real = format(fieldValue(realText));
    const std::string imag = format(fieldValue(imagText));
    // Assigned directly: the program's own changes are not typing.
    control("vettore").caption = modulus;
    control("vet").caption = modulus;
    control("angolo").caption = angle;
    control("ang").caption = angle;
    control("reale").caption = real;
    control("ics").caption = real;
    control("immaginario").caption = imag;
    control("ips").caption = imag;
    // The degree, minute and second fields follow the angle text on every refresh.
    showDegreesMinutesSeconds(fieldValue(angleText));
    applyModeVisibility();
}

void ComplexWindow::showDegreesMinutesSeconds(double angle) {
    const DegreesMinutesSeconds d = splitDegrees(angle);
    control("gradi").caption = plainNumberText(d.degrees);
    control("primi").caption = plainNumberText(d.minutes);
    control("secondi").caption = plainNumberText(d.seconds);
}

void ComplexWindow::applyModeVisibility() {
    const bool polar = polarMode();
    const bool dms = dmsShown();
    control("vettore").visible = polar;
    // The angle field is hidden while degrees, minutes and seconds are shown, because they take
    // its row.
    control("angolo").visible = polar && !dms;
    control("ics").visible = polar;
    control("ips").visible = polar;
    control("reale").visible = !polar;
    control("immaginario").visible = !polar;
    control("vet").visible = !polar;
    control("ang").visible = !polar && !dms;
    // The degrees, minutes and seconds stand where the angle is: typed in polar
    // mode, shown grey in the row of the read-only parts in cartesian mode.
    const int top = polar ? find("angolo")->top : find("ang")->top;
    for (const char* name : {"gradi", "Label12", "primi", "Label13", "secondi", "Label14"}) {
        Control& c = control(name);
        c.visible = dms;
        c.top = top;
        if (c.kind == ControlKind::TextBox) {
            c.backColour = polar ? white : grey;
            c.readOnly = !polar;
        }
    }
    for (int k = 1; k <= 4; ++k) {
        // Copy and paste keys 1 and 2 (modulus and angle) show in polar mode, keys 3 and 4 (real
        // and imaginary) in cartesian mode.
        const bool shown = (k <= 2) == polar;
        control("copia" + std::to_string(k)).visible = shown;
        control("incolla" + std::to_string(k)).visible = shown;
    }
}

void ComplexWindow::refreshComplexStack() {
    const bool polar = polarMode();
    const double f = degreeFactor(false);
    // In cartesian mode each level is shown as real and imaginary parts computed from its polar
    // form; the stored values stay unchanged.
    for (int level = 0; level < 8; ++level) {
        const ComplexValue& v = complexStack[static_cast<std::size_t>(level)];
        const std::string k = std::to_string(level);
        control("stac" + k + "x").caption = format(polar ? v.modulus : v.modulus * std::cos(v.angle * f));
        control("stac" + k + "y").caption = format(polar ? v.angle : v.modulus * std::sin(v.angle * f));
    }
}

void ComplexWindow::focusEntry() {
    const char* first = polarMode() ? "vettore" : "reale";
    // Focus is given only when the window is shown and the field is visible.
    if (find(first)->visible && shown) setFocus(first);
}

void ComplexWindow::lift() {
    // Copies upward from the top: level 7 is lost, and X stays as it is while also being copied
    // into level 1.
    for (std::size_t k = 7; k >= 1; --k) complexStack[k] = complexStack[k - 1];
}

void ComplexWindow::drop() {
    // Levels 2–7 move down to 1–6, level 7 keeps its value, and level 0 is left for the caller to
    // overwrite with the result.
    for (std::size_t k = 1; k <= 6; ++k) complexStack[k] = complexStack[k + 1];
}

void ComplexWindow::rebuildTextsFromX(bool snapReal) {
    const ComplexValue x = complexStack[0];
    const double f = degreeFactor(false);
    ComplexParts p{x.modulus, x.angle, x.modulus * std::cos(x.angle * f), x.modulus * std::sin(x.angle * f)};
    // Only memory recall passes true, which zeroes a tiny real part such as cos(90°) noise.
    if (snapReal) p.real = snapped(p.real);
    setEntryTexts(p);
}

bool ComplexWindow::finishResult(const RawResult& raw, double tolerance) {
    // The shown angle is passed as the previous angle, so a 0 + 0i result keeps it.
    const ComplexParts p = normaliseResult(raw, fieldValue(angleText), tolerance, throughText);
    if (!finite(p)) {
        reportOverflow();
        return false;
    }
    setEntryTexts(p);
    loadEntryIntoX();
    refreshComplexStack();
    focusEntry();
    // Arming the lift makes the next typing push the result up instead of overwriting it.
    complexLiftArmed = true;
    return true;
}

// ---- Failures ----------------------------------------------------------------

void ComplexWindow::reportComplexError(int kind, int runtimeFault) {
    program_.playErrorSound();
    // errorKind is kept for the scenario view. The message is the main window's fault description
    // when a runtime fault is given, and text 4013 otherwise.
    errorKind = kind;
    complexLiftArmed = false;
    const std::string text =
        runtimeFault ? program_.mainWindow().faultDescription(runtimeFault) : program_.text(4013);
    program_.platform().messageBox(text, MsgButtons::Ok, MsgIcon::Exclamation, caption);
    refreshComplexStack();
    focusEntry();
}

void ComplexWindow::reportOverflow() {
    program_.playErrorSound();
    complexLiftArmed = false;
    const int number = runtime::overflow;
    const std::string text = program_.text(11500) + "\r\n" + program_.text(11501) + " Nr.: " + numberToText(number) +
                             ": " + program_.mainWindow().runtimeErrorText(number);
    program_.platform().messageBox(text, MsgButtons::Ok, MsgIcon::Critical, caption);
    // The fields are shown again from the texts, which drops the display of what was typed.
    showFields();
    refreshComplexStack();
    focusEntry();
}

// ---- Keys --------------------------------------------------------------------

// Every operation key: its sound, a pending edit taken, the entry completed.
bool ComplexWindow::beginKey() {
    program_.playKeySound();
    // A field still being edited has had no lost-focus event yet, so it is committed here before
    // completion.
    if (!editedField_.empty()) fieldLostFocus(editedField_);
    return completeEntry();
}

bool ComplexWindow::enterKey() {
    if (!beginKey()) return false;
    // X is copied into Y. With the lift disarmed, the next typing overwrites X, and memoryFlag is
    // cleared.
    lift();
    refreshComplexStack();
    complexLiftArmed = false;
    memoryFlag = 0;
    focusEntry();
    return true;
}

bool ComplexWindow::arithmeticKey(const std::string& name) {
    if (!beginKey()) return false;
    const ComplexValue x = complexStack[0];
    const ComplexValue y = complexStack[1];
    // These keys use Y, and the stack drops only after the result has passed every check.
    const bool twoOperands = name == "somma" || name == "differenza" || name == "moltiplicazione" ||
                             name == "divisione" || name == "potenza";
    // Division and 1/x by zero keep the last x as it was; Log by zero keeps only its modulus.
    const bool zeroDivisor = (name == "divisione" || name == "inverso") && x.modulus == 0;
    if (name == "log10" && x.modulus == 0) {
        complexLastX.modulus = x.modulus;
    } else if (!zeroDivisor) {
        complexLastX = x;
    }
    RawResult r;
    if (name == "somma") r = complexAdd(y, x);
    else if (name == "differenza") r = complexSubtract(y, x);
    else if (name == "moltiplicazione") r = complexMultiply(y, x);
    else if (name == "divisione") r = complexDivide(y, x);
    else if (name == "inverso") r = complexReciprocal(x);
    else if (name == "quadrato") r = complexSquare(x);
    else if (name == "radice") r = complexSquareRoot(x);
    else if (name == "logNat") r = complexLn(x);
    else if (name == "log10") r = complexLog10(x);
    else if (name == "epot") r = complexExp(fieldValue(realText), fieldValue(imagText));
    else r = complexPower(y, x, throughText);
    if (r.fault == ComplexFault::Overflow) {
        reportOverflow();
        return false;
    }
    if (r.fault != ComplexFault::None) {
        // Named as the failure it is: 1/0 and 0 to a negative power divide by
        // zero, the logarithm of 0 is an invalid call.
        int fault = 0;
        if (r.fault == ComplexFault::ZeroDivisor) fault = runtime::divisionByZero;
        else if (r.fault == ComplexFault::ZeroLogarithm) fault = runtime::invalidCall;
        else if (r.fault == ComplexFault::ZeroBase && fieldValue(realText) < 0) fault = runtime::divisionByZero;
        // The ComplexFault numbers double as errorKind.
        reportComplexError(static_cast<int>(r.fault), fault);
        return false;
    }
    // The result is checked before the stack moves, so an overflow changes nothing.
    const ComplexParts check = normaliseResult(r, fieldValue(angleText), arithmeticTolerance, throughText);
    if (!finite(check)) {
        reportOverflow();
        return false;
    }
    if (twoOperands) drop();
    return finishResult(r, arithmeticTolerance);
}

void ComplexWindow::functionKey(int index) {
    // An index outside 0–23 is ignored before any sound or entry completion.
    if (index < 0 || index >= complexFunctionCount) return;
    if (!beginKey()) return;
    const ComplexValue start = complexStack[0];
    // Last X is set before the function is tried, so a failing function still updates it.
    complexLastX = start;
    complexLiftArmed = false;
    const double x = fieldValue(realText);
    const double y = fieldValue(imagText);
    if (index == 11) return hyperbolicCotangentKey(x, y, start);
    const ComplexFunctionResult r = complexFunction(index, x, y);
    if (!r.ok) return reportComplexError(static_cast<int>(ComplexFault::FunctionFailure));
    // Both parts are rounded through text before normalising with the 1e-7 tolerance.
    const RawResult raw{false, throughText(r.re), throughText(r.im), ComplexFault::None};
    const ComplexParts check = normaliseResult(raw, fieldValue(angleText), functionTolerance, throughText);
    if (!finite(check)) return reportComplexError(static_cast<int>(ComplexFault::FunctionFailure));
    finishResult(raw, functionTolerance);
}

// The hyperbolic cotangent as the quotient of two numbers put through the
// window's own keys: the numerator entered, the denominator divided by.
void ComplexWindow::hyperbolicCotangentKey(double x, double y, ComplexValue startX) {
    // coth(x+iy) = (sinh 2x − i sin 2y) / (cosh 2x − cos 2y).
    const double numeratorRe = std::sinh(2 * x), numeratorIm = -std::sin(2 * y);
    const double denominator = std::cosh(2 * x) - std::cos(2 * y);
    if (!std::isfinite(numeratorRe) || !std::isfinite(denominator))
        return reportComplexError(static_cast<int>(ComplexFault::FunctionFailure));
    // The window is switched to cartesian mode so that enterKey completes from the real and
    // imaginary texts set next.
    control("Option1").value = 0;
    control("Option2").value = 1;
    setMode(false);
    realText = numberToText(numeratorRe);
    imagText = numberToText(numeratorIm);
    // The numerator is entered and lifted; the denominator then becomes a real-only X and the
    // division uses it, so a zero denominator fails through the division's own error.
    if (!enterKey()) return;
    realText = numberToText(denominator);
    imagText = "0";
    if (!arithmeticKey("divisione")) return;
    // arithmeticKey left the denominator in last X, so the function's argument is put back.
    complexLastX = startX;
    const RawResult raw{false, fieldValue(realText), fieldValue(imagText), ComplexFault::None};
    finishResult(raw, functionTolerance);
}

void ComplexWindow::swapKey() {
    if (!beginKey()) return;
    // The swap happens after completion, so a typed value takes part.
    std::swap(complexStack[0], complexStack[1]);
    rebuildTextsFromX(false);
    loadEntryIntoX();
    refreshComplexStack();
    complexLiftArmed = true;
    focusEntry();
}

void ComplexWindow::rollDownKey() {
    if (!beginKey()) return;
    const ComplexValue x = complexStack[0];
    // Each level moves down one, and the old X goes to level 7.
    for (std::size_t k = 0; k < 7; ++k) complexStack[k] = complexStack[k + 1];
    complexStack[7] = x;
    rebuildTextsFromX(false);
    loadEntryIntoX();
    refreshComplexStack();
    complexLiftArmed = true;
    focusEntry();
}

void ComplexWindow::lastXKey() {
    if (!beginKey()) return;
    lift();
    // After the lift, X is replaced by last X and goes through finishResult, which normalises it
    // and arms the lift.
    complexStack[0] = complexLastX;
    finishResult({true, complexLastX.modulus, complexLastX.angle, ComplexFault::None}, arithmeticTolerance);
}

void ComplexWindow::clearDisplayKey() {
    program_.playKeySound();
    // When armed, clearing first lifts the stack so the result stays in Y. Clearing empties only
    // the texts and captions; complexStack[0] keeps its value.
    if (complexLiftArmed) {
        lift();
        complexLiftArmed = false;
        refreshComplexStack();
    }
    modulusText.clear();
    angleText.clear();
    realText.clear();
    imagText.clear();
    for (const char* name : {"vettore", "angolo", "reale", "immaginario", "ics", "ips", "vet", "ang"})
        control(name).caption.clear();
    editedField_.clear();
    focusEntry();
}

void ComplexWindow::memoryKey(int memory) {
    program_.playKeySound();
    // Memory keys only focus the entry until mem or ric has been pressed; memoryKeyMode is not
    // reset here, so it stays set after use.
    if (memoryKeyMode == 0) return focusEntry();
    ComplexValue& slot = program_.complexMemories[static_cast<std::size_t>(memory)];
    if (!editedField_.empty()) fieldLostFocus(editedField_);
    if (!completeEntry()) return;
    // Store and recall both lift first, which leaves X unchanged.
    lift();
    memoryFlag = 1;
    if (memoryKeyMode == 1) {
        refreshComplexStack();
        // Store copies X into the program's shared memory slot.
        slot = complexStack[0];
        complexLiftArmed = false;
    } else {
        // Recall overwrites the lifted X with the slot, rebuilds the texts with the real part
        // snapped and completes the entry again.
        complexStack[0] = slot;
        rebuildTextsFromX(true);
        if (!completeEntry()) return;
        refreshComplexStack();
        complexLiftArmed = true;
    }
    focusEntry();
}

void ComplexWindow::copyKey(int which) {
    program_.playKeySound();
    Platform& platform = program_.platform();
    platform.clearClipboard();
    switch (which) {
    // Modulus and angle are copied from X as number text; real and imaginary are copied as their
    // entry texts.
    case 1: platform.setClipboardText(numberToText(complexStack[0].modulus)); break;
    case 2: platform.setClipboardText(numberToText(complexStack[0].angle)); break;
    case 3: platform.setClipboardText(realText); break;
    default: platform.setClipboardText(imagText); break;
    }
    focusEntry();
}

void ComplexWindow::pasteKey(int which) {
    program_.playKeySound();
    const std::optional<std::string> clip = program_.platform().clipboardText();
    if (clip) {
        editedField_.clear();
        if (which <= 2) {
            // A pasted modulus or angle is parsed and goes straight into X; out-of-range text is
            // reported. A pasted real or imaginary part is kept as raw text until the next
            // completion.
            const FieldRead read = readFieldNumber(*clip);
            if (read.kind == FieldReadKind::OutOfRange) return reportOverflow();
            const std::string text = numberToText(read.value);
            if (which == 1) {
                complexStack[0].modulus = read.value;
                modulusText = text;
                control("vettore").caption = text;
                control("vet").caption = text;
            } else {
                complexStack[0].angle = read.value;
                angleText = text;
                control("angolo").caption = text;
                control("ang").caption = text;
                showDegreesMinutesSeconds(read.value);
            }
            refreshComplexStack();
        } else if (which == 3) {
            realText = *clip;
            control("reale").caption = *clip;
            control("ics").caption = *clip;
        } else {
            imagText = *clip;
            control("immaginario").caption = *clip;
        }
        // Any successful paste arms the lift.
        complexLiftArmed = true;
    }
    focusEntry();
}

void ComplexWindow::setMode(bool polar) {
    program_.playKeySound();
    (void)polar;  // the option buttons themselves hold the mode
    showFields();
    refreshComplexStack();
    focusEntry();
}

void ComplexWindow::toggleMoreFunctions() {
    program_.playKeySound();
    moreFunctions = !moreFunctions;
    showFunctionKeys();
    focusEntry();
}

void ComplexWindow::showFunctionKeys() {
    // Toggling swaps keys 0, 1, 4, 5, 8, 9, 12 and 13 with keys 16–23; the other keys stay
    // visible.
    for (int i : {0, 1, 4, 5, 8, 9, 12, 13}) control("Command1", i).visible = !moreFunctions;
    for (int i = 16; i < 24; ++i) control("Command1", i).visible = moreFunctions;
}

void ComplexWindow::applyLayoutFlags(int normalHeight) {
    // The compact layout moves Frame3 to the top.
    control("Frame3").top = compactLayout ? 0 : keypadTop;
    height = compactLayout ? normalHeight : fullHeight;
}

void ComplexWindow::toggleCompactLayout() {
    program_.playKeySound();
    compactLayout = !compactLayout;
    // Toggling the compact layout clears the reduced window.
    reducedWindow = false;
    applyLayoutFlags(compactHeight);
    focusEntry();
}

void ComplexWindow::toggleReducedWindow() {
    reducedWindow = !reducedWindow;
    // With the reduced window off, the height goes back to the compact load height or to the full
    // height.
    height = reducedWindow ? reducedHeight : compactLayout ? compactLoadHeight : fullHeight;
}

// ---- Typing ------------------------------------------------------------------

void ComplexWindow::fieldChanged(const std::string& name) {
    if (changeGuard) return;
    // The first keystroke after a result lifts the stack.
    if (complexLiftArmed) {
        lift();
        complexLiftArmed = false;
        refreshComplexStack();
    }
    entryEdited = true;
    editedField_ = name;
    const std::string& typed = control(name).caption;
    // Stack level 0 mirrors the typed caption as it is, unformatted.
    if (name == "vettore" || name == "reale") control("stac0x").caption = typed;
    else if (name == "immaginario" || name == "angolo") control("stac0y").caption = typed;
}

void ComplexWindow::fieldLostFocus(const std::string& name) {
    // Only the field last changed is committed; losing focus on an untouched field does nothing.
    if (changeGuard || editedField_ != name) return;
    editedField_.clear();
    if (name == "gradi" || name == "primi" || name == "secondi") return commitDegreesMinutesSeconds();
    const std::string text = control(name).caption;
    const FieldRead read = readFieldNumber(text);
    if (read.kind == FieldReadKind::OutOfRange) {
        // Kept as typed for the completion, which refuses it; X stays as it was.
        if (name == "vettore") modulusText = text;
        else if (name == "angolo") angleText = text;
        else if (name == "reale") realText = text;
        else if (name == "immaginario") imagText = text;
        return;
    }
    const double value = read.value;
    const bool polar = polarMode();
    refreshComplexStack();
    if (name == "vettore") {
        modulusText = text;
        // In polar mode the modulus and angle update X at once; real and imaginary texts reach X
        // only at completion.
        if (polar) complexStack[0].modulus = value;
        control("stac0x").caption = format(value);
    } else if (name == "angolo") {
        angleText = text;
        if (polar) complexStack[0].angle = value;
        showDegreesMinutesSeconds(value);
        control("stac0y").caption = format(value);
    } else if (name == "reale") {
        realText = text;
        control("stac0x").caption = format(value);
    } else if (name == "immaginario") {
        imagText = text;
        control("stac0y").caption = format(value);
    }
}

void ComplexWindow::commitDegreesMinutesSeconds() {
    double parts[3] = {0, 0, 0};
    const char* const names[3] = {"gradi", "primi", "secondi"};
    for (int k = 0; k < 3; ++k) {
        Control& c = control(names[k]);
        // An empty degree, minute or second field counts as 0.
        if (c.caption.empty()) c.caption = "0";
        const FieldRead read = readFieldNumber(c.caption);
        if (read.kind != FieldReadKind::Number) {
            // Not a number: said, and the fields show the angle as it was.
            program_.playErrorSound();
            program_.platform().messageBox(program_.text(4007), MsgButtons::Ok, MsgIcon::Exclamation, caption);
            showDegreesMinutesSeconds(fieldValue(angleText));
            return;
        }
        parts[k] = read.value;
    }
    // The joined angle is rounded through text, then stored both as the angle text and as X's
    // angle.
    const double angle = throughText(joinDegrees(parts[0], parts[1], parts[2]));
    angleText = numberToText(angle);
    control("angolo").caption = angleText;
    complexStack[0].angle = angle;
    refreshComplexStack();
    control("stac0y").caption = format(angle);
}

// ---- Scenario view -----------------------------------------------------------

std::optional<Form::StateValue> ComplexWindow::stateField(const std::string& name, int index) const {
    // Levels 0–7 are valid; any other index gives no value.
    const auto level = [index](const std::array<ComplexValue, 8>& s) -> const ComplexValue* {
        return index >= 0 && index < 8 ? &s[static_cast<std::size_t>(index)] : nullptr;
    };
    if (name == "complexModulus" || name == "complexAngle") {
        const ComplexValue* v = level(complexStack);
        if (!v) return std::nullopt;
        return name == "complexModulus" ? v->modulus : v->angle;
    }
    if (name == "complexLastXModulus") return complexLastX.modulus;
    if (name == "complexLastXAngle") return complexLastX.angle;
    if (name == "modulusText") return modulusText;
    if (name == "angleText") return angleText;
    if (name == "realText") return realText;
    if (name == "imagText") return imagText;
    // Flags are reported as 1 or 0.
    if (name == "complexLiftArmed") return complexLiftArmed ? 1.0 : 0.0;
    if (name == "memoryKeyMode") return static_cast<double>(memoryKeyMode);
    if (name == "errorKind") return static_cast<double>(errorKind);
    if (name == "moreFunctions") return moreFunctions ? 1.0 : 0.0;
    if (name == "complexMemoryModulus" || name == "complexMemoryAngle") {
        // Only memories 0–3 exist.
        if (index < 0 || index > 3) return std::nullopt;
        const ComplexValue& m = program_.complexMemories[static_cast<std::size_t>(index)];
        return name == "complexMemoryModulus" ? m.modulus : m.angle;
    }
    return std::nullopt;
}

}  // namespace nubo
