/*
 * Runs a two-part polynomial window. The upper part reads up to five numbers from Text1..Text5,
 * solves them in closed form, echoes the equation in labels and lists up to four roots, which can
 * be copied or stored as modulus and angle in the complex memories. The lower part (Frame1) takes
 * coefficients in the Text6 array, runs solveNewton, and shows each root in Text7/Text8 as it
 * arrives. A progress callback processes events and checks breakRequested between steps. Handlers
 * are wired once, while onLoad resets the shared state (roots, rootPolar, coefficients,
 * selectedRoot) every time the window opens.
 */
#include "equations/equation_window.h"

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

// Index k of these arrays is the k-th upper box, its result row and its echo term; c[k] from
// boxNames[k] is the k-th argument of solveClosedForm.
const char* const boxNames[5] = {"Text1", "Text2", "Text3", "Text4", "Text5"};
const char* const rowNames[4] = {"primo", "secondo", "terzo", "quarto"};
// The echo labels of b..e: the coefficient, its "x" and its exponent.
const char* const echoValue[5] = {"Label11", "Label12", "Label14", "Label17", "Label23"};
// An entry of nullptr means that term has no label of that kind: only k ≥ 1 gets an "x" and only k
// ≥ 2 an exponent.
const char* const echoX[5] = {nullptr, "Label13", "Label15", "Label18", "Label24"};
const char* const echoPower[5] = {nullptr, nullptr, "Label16", "Label19", "Label25"};

// Spaces and tabs alone, or an empty text, count as blank and are read as a zero coefficient.
bool blank(const std::string& text) { return text.find_first_not_of(" \t") == std::string::npos; }

// Width of a label's text, roughly, in twips.
int textWidth(const std::string& text) { return static_cast<int>(text.size()) * 100 + 30; }

}  // namespace

EquationWindow::EquationWindow(Program& program) : Form("Form30"), program_(program) {
    // buildLayout runs before wireHandlers inside the deferred build, so the controls named in the
    // handlers exist when they are wired.
    buildWhenFirstLoaded([this] {
        buildLayout();
        wireHandlers();
    });
}

void EquationWindow::wireHandlers() {
    on(EventType::Load, "", [this](Event&) { onLoad(); });
    on(EventType::Unload, "", [this](Event&) { onUnload(); });
    on(EventType::Activate, "", [this](Event&) {
        program_.applyAlwaysOnTop(*this);
        applyCaptions();
        // Focus goes back to Text1 only when no run is going on and the lower part is hidden.
        if (!running && !find("Frame1")->visible) focusA();
    });
    on(EventType::Click, "calcola", [this](Event&) { solveKey(); });
    on(EventType::Click, "Command1", [this](Event&) { clearUpper(); });
    on(EventType::Click, "copia_tutte", [this](Event&) { copyAllUpper(); });
    for (int k = 1; k <= 4; ++k) {
        const std::string n = std::to_string(k);
        // Rows are 1-based here: copyN a copies the real part and copyN b the imaginary part of
        // root N.
        on(EventType::Click, "copia" + n + "a", [this, k](Event&) { copyPart(k, false); });
        on(EventType::Click, "copia" + n + "b", [this, k](Event&) { copyPart(k, true); });
        // The memN keys only pick a root; mem_a..mem_d then store that root into complex memory
        // 0..3.
        on(EventType::Click, "mem" + n, [this, k](Event&) {
            program_.playKeySound();
            selectedRoot = k;
            focusA();
        });
        on(EventType::Click, std::string("mem_") + static_cast<char>('a' + k - 1),
           [this, k](Event&) { storeIntoMemory(k - 1); });
    }
    const char* const pasteKeys[5] = {"incolla_a", "incolla_b", "incolla_c", "incolla_d", "incolla_e"};
    for (int k = 0; k < 5; ++k) on(EventType::Click, pasteKeys[k], [this, k](Event&) { pasteInto(k); });
    on(EventType::Click, "sup", [this](Event&) {
        program_.playKeySound();
        showLower(true);
        height = lowerHeight;
        setFocus("Text6", 0);
    });
    on(EventType::Click, "esci", [this](Event&) {
        program_.playKeySound();
        unload();
        program_.mainWindow().requestActivation();
    });
    on(EventType::Click, "run", [this](Event&) { runKey(); });
    on(EventType::Click, "break", [this](Event&) {
        breakRequested = true;
        setFocus("Text6", 0);
    });
    on(EventType::Click, "canc_m", [this](Event&) { clearLower(); });
    on(EventType::Click, "copia_tutte_m", [this](Event&) { copyAllLower(); });
    on(EventType::Click, "esci1", [this](Event&) {
        program_.playKeySound();
        showLower(false);
        height = upperHeight;
        focusA();
    });
    on(EventType::Change, "Text6", [this](Event&) { coefficientEdited = true; });
    // Selecting the whole coefficient on entry lets typing replace it.
    on(EventType::GotFocus, "Text6", [this](Event& e) {
        Control& c = control("Text6", e.index);
        c.selStart = 0;
        c.selLength = static_cast<int>(c.caption.size());
    });
    on(EventType::LostFocus, "Text6", [this](Event& e) { coefficientLostFocus(e.index); });
    wireToolWindowMenus(*this, program_, "sempre");
    onMenu("ingombro", [this](Event&) {
        compactLayout = !compactLayout;
        // The compact height wins when it is on; otherwise the height depends on which part is in
        // view.
        height = compactLayout ? compactHeight : find("Frame1")->visible ? lowerMenuHeight : upperHeight;
    });
}

void EquationWindow::open() {
    load();
    // The saved place is read before show, so the window appears there.
    program_.placement().readPlace(*this);
    applyCaptions();
    show();
}

void EquationWindow::onLoad() {
    // A window opened again starts afresh.
    for (const char* name : boxNames) control(name).caption.clear();
    for (int k = 0; k < 4; ++k) {
        const std::string n = std::to_string(k + 1);
        for (const std::string& name : {std::string(rowNames[k]), "sol" + n, "copia" + n + "a", "copia" + n + "b",
                                        "mem" + n})
            control(name).visible = false;
        control("sol" + n).caption.clear();
    }
    for (const char* name : {"Label10", "Label11", "Label12", "Label13", "Label14", "Label15", "Label16", "Label17",
                             "Label18", "Label19", "Label23", "Label24", "Label25"})
        control(name).visible = false;
    roots.fill({});
    rootPolar.fill({});
    selectedRoot = 0;
    coefficients.fill(0);
    savedCoefficients.fill(0);
    for (int i = 0; i <= maxPolynomialDegree; ++i) control("Text6", i).caption.clear();
    clearResultBoxes();
    showLower(false);
    compactLayout = program_.placement().readFlag("pice", false);
    height = compactLayout ? compactLoadHeight : upperHeight;
    if (program_.saveOnExit()) readRecords();
}

void EquationWindow::onUnload() {
    // The place is saved only when the height exceeds 500.
    if (height > 500) program_.placement().writePlace(*this);
    program_.placement().writeFlag("pice", compactLayout);
    if (program_.saveOnExit()) writeRecords();
    // A run in progress stops with the window.
    breakRequested = true;
}

void EquationWindow::focusA() {
    if (shown) setFocus("Text1");
}

std::string EquationWindow::root(double v) const {
    const CalcState& s = program_.mainWindow().state;
    // The last value and its text are kept in members, so each call overwrites what the previous
    // root left.
    lastRootValue_ = v;
    lastRootText_ = formatRoot(v, s.decimals, s.sciDisplay != 0, program_.separators());
    return lastRootText_;
}

// ---- Upper part ----------------------------------------------------------------

void EquationWindow::solveKey() {
    program_.playKeySound();
    double c[5] = {0, 0, 0, 0, 0};
    for (int k = 0; k < 5; ++k) {
        const std::string& text = control(boxNames[k]).caption;
        if (blank(text)) continue;
        const FieldRead read = readFieldNumber(text);
        // A box that is neither blank nor a number stops the whole solve at that box, before
        // anything is echoed.
        if (read.kind == FieldReadKind::Nothing) {
            // A box with something that is not a number: said, and nothing is solved.
            program_.playErrorSound();
            program_.platform().messageBox(program_.text(4007), MsgButtons::Ok, MsgIcon::Exclamation, caption);
            setFocus(boxNames[k]);
            return;
        }
        if (read.kind == FieldReadKind::OutOfRange) {
            // A number beyond range is reported as run-time error 6, "Overflow".
            reportUnforeseen(runtime::overflow);
            setFocus(boxNames[k]);
            return;
        }
        c[k] = read.value;
    }
    const ClosedFormResult r = solveClosedForm(c[0], c[1], c[2], c[3], c[4]);
    // A degree of 0 means there is no equation to show, so nothing is echoed and no roots change.
    if (r.degree == 0) return focusA();
    // The echo is drawn before the fault check, so the equation stays in view beside the error
    // message.
    showEcho(c);
    if (r.fault != 0) {
        reportUnforeseen(r.fault);
        return focusA();
    }
    showRoots(r);
    focusA();
}

void EquationWindow::showEcho(const double (&c)[5]) {
    const CalcState& s = program_.mainWindow().state;
    control("Label10").visible = true;
    // Terms are laid out from Label10's right edge in index order, and zero coefficients take no
    // room.
    int left = control("Label10").left + control("Label10").width;
    for (int k = 0; k < 5; ++k) {
        Control& value = control(echoValue[k]);
        Control* x = echoX[k] ? &control(echoX[k]) : nullptr;
        Control* power = echoPower[k] ? &control(echoPower[k]) : nullptr;
        const bool shown = c[k] != 0;
        value.visible = shown;
        if (x) x->visible = shown;
        if (power) power->visible = shown;
        if (!shown) continue;
        lastEchoValue_ = std::fabs(c[k]);
        lastEchoText_ = formatEchoCoefficient(lastEchoValue_, s.decimals, s.sciDisplay != 0, program_.separators());
        // The sign is shown apart from the magnitude: -2.5 appears as "- " followed by 2.5 in the
        // display format.
        value.caption = std::string(c[k] < 0 ? "- " : "+ ") + lastEchoText_;
        styleEchoTerm(k);
        value.left = left;
        left += value.width;
        if (x) {
            x->left = left;
            left += x->width;
        }
        if (power) {
            power->left = left;
            // A fixed 105-twip slot follows each "x", with or without an exponent. Example for k =
            // 2 with "+ 3": 330 for the value, 150 for the x, 105 for the slot and a 60 gap give
            // 645 twips.
            left += 105;
        } else if (x) {
            left += 105;
        }
        left += 60;
    }
}

void EquationWindow::styleEchoTerm(int k) {
    Control& value = control(echoValue[k]);
    value.width = textWidth(value.caption);
    if (echoX[k]) {
        Control& x = control(echoX[k]);
        x.caption = "x";
        x.width = 150;
    }
    if (echoPower[k]) {
        Control& power = control(echoPower[k]);
        power.caption = std::to_string(k);
        // The exponent is raised 90 twips above Label10 and set in a smaller font so that it reads
        // as a superscript.
        power.top = control("Label10").top - 90;
        power.width = 120;
        power.font.size = 6.75;
    }
}

std::string EquationWindow::rootText(const PolyRoot& x) const {
    std::string text = root(x.re);
    // A negative imaginary part is written with " - " and its magnitude, e.g. re 1, im -2 gives "1
    // - 2i" in the display format.
    if (x.im != 0) text += (x.im > 0 ? " + " : " - ") + root(std::fabs(x.im)) + "i";
    return text;
}

void EquationWindow::showRoots(const ClosedFormResult& r) {
    lastImagMagnitude = r.lastImagMagnitude;
    for (int k = 0; k < 4; ++k) {
        const std::string n = std::to_string(k + 1);
        const bool shown = k < r.degree;
        for (const std::string& name : {std::string(rowNames[k]), "sol" + n, "copia" + n + "a", "mem" + n})
            control(name).visible = shown;
        const PolyRoot& x = r.roots[static_cast<std::size_t>(k)];
        // The imaginary-part copy key is shown only for a root with a nonzero imaginary part.
        control("copia" + n + "b").visible = shown && x.im != 0;
        // Rows beyond the degree are zeroed, so stateField and storeIntoMemory read 0 for them
        // rather than roots from an earlier solve.
        roots[static_cast<std::size_t>(k)] = shown ? x : PolyRoot{};
        rootPolar[static_cast<std::size_t>(k)] = rootPolarForm(roots[static_cast<std::size_t>(k)]);
        control("sol" + n).caption = shown ? rootText(x) : std::string();
    }
}

void EquationWindow::reportUnforeseen(int number) {
    program_.playErrorSound();
    // The message is text 11502 on one line, then text 11501 followed by the number and the
    // run-time error's own text.
    const std::string text = program_.text(11502) + "\r\n" + program_.text(11501) + numberToText(number) + ": " +
                             program_.mainWindow().runtimeErrorText(number);
    program_.platform().messageBox(text, MsgButtons::Ok, MsgIcon::Critical, caption);
}

void EquationWindow::copyPart(int row, bool imaginary) {
    program_.playKeySound();
    const PolyRoot& x = roots[static_cast<std::size_t>(row - 1)];
    program_.platform().clearClipboard();
    program_.platform().setClipboardText(numberToText(imaginary ? x.im : x.re));
    focusA();
}

void EquationWindow::storeIntoMemory(int memory) {
    program_.playKeySound();
    // With no root picked (selectedRoot 0 after onLoad), the key only plays its sound and
    // refocuses.
    if (selectedRoot >= 1 && selectedRoot <= 4) {
        const RootPolar& p = rootPolar[static_cast<std::size_t>(selectedRoot - 1)];
        program_.complexMemories[static_cast<std::size_t>(memory)] = {p.modulus, p.angle};
    }
    focusA();
}

void EquationWindow::pasteInto(int box) {
    program_.playKeySound();
    if (const std::optional<std::string> clip = program_.platform().clipboardText())
        control(boxNames[box]).caption = *clip;
    focusA();
}

void EquationWindow::clearUpper() {
    program_.playKeySound();
    // Clears the shown roots but leaves the rows visible and the roots array unchanged;
    // copyAllUpper then finds every caption empty and copies nothing.
    for (int k = 1; k <= 4; ++k) control("sol" + std::to_string(k)).caption.clear();
    for (const char* name : boxNames) control(name).caption.clear();
    focusA();
}

void EquationWindow::copyAllUpper() {
    program_.playKeySound();
    std::string lines;
    for (int k = 0; k < 4; ++k) {
        const Control& sol = control("sol" + std::to_string(k + 1));
        if (!sol.visible || sol.caption.empty()) continue;
        const PolyRoot& x = roots[static_cast<std::size_t>(k)];
        // Each root becomes one CRLF-ended line with the real and imaginary parts separated by a
        // tab.
        lines += plainNumberText(x.re) + "\t" + plainNumberText(x.im) + "\r\n";
    }
    // The clipboard is left as it was when no row has a shown root.
    if (!lines.empty()) {
        program_.platform().clearClipboard();
        program_.platform().setClipboardText(lines);
    }
    focusA();
}

// ---- Lower part ----------------------------------------------------------------

void EquationWindow::showLower(bool shown) {
    control("Frame1").visible = shown;
    // The lower part covers the upper one: Enter, Escape and Tab work on the part in view.
    for (auto& c : controls())
        if (c->container.empty() && (c->kind == ControlKind::TextBox || c->kind == ControlKind::CommandButton))
            c->tabStop = !shown;
    control("calcola").isDefault = !shown;
    control("esci").isCancel = !shown;
    control("run").isDefault = shown;
    control("esci1").isCancel = shown;
}

void EquationWindow::coefficientLostFocus(int index) {
    // Reads only after a Change event and never during a run, so moving through boxes without
    // typing keeps their values untouched.
    if (!coefficientEdited || running) return;
    coefficientEdited = false;
    Control& box = control("Text6", index);
    if (blank(box.caption)) return;
    const FieldRead read = readFieldNumber(box.caption);
    const CalcState& s = program_.mainWindow().state;
    if (read.kind != FieldReadKind::Number) {
        // Not a number (or beyond the range of one): said, and the coefficient stays as it was.
        program_.playErrorSound();
        program_.platform().messageBox(program_.text(4007), MsgButtons::Ok, MsgIcon::Exclamation, caption);
        const double kept = coefficients[static_cast<std::size_t>(index)];
        // A zero coefficient is shown as an empty box.
        box.caption = kept == 0 ? "" : formatComplexValue(kept, s.decimals, s.sciDisplay != 0, program_.separators());
        return;
    }
    coefficients[static_cast<std::size_t>(index)] = read.value;
    box.caption = formatComplexValue(read.value, s.decimals, s.sciDisplay != 0, program_.separators());
}

void EquationWindow::runKey() {
    program_.playKeySound();
    // processEvents inside the run can deliver another click on run, so a second run never starts
    // while one is going.
    if (running) return;
    restarts = 0;
    setFocus("Text6", 0);
    breakRequested = false;
    running = true;
    for (const char* name : {"run", "canc_m", "esci1"}) control(name).enabled = false;
    // finishRun copies this back into coefficients, so the values entered before the run are what
    // remain afterwards.
    savedCoefficients = coefficients;
    for (int i = 0; i <= maxPolynomialDegree; ++i) control("Text6", i).readOnly = true;
    clearResultBoxes();
    Platform& platform = program_.platform();
    const NewtonOutcome outcome = solveNewton(
        coefficients,
        [this, &platform] {
            // Handles pending events so that the break key and unloading the window can act during
            // the run.
            platform.processEvents();
            return !breakRequested;
        },
        [this](const NewtonRoot& r) { showLowerRoot(r); });
    restarts = outcome.restarts;
    // The window is made usable again before any message is shown; outcomes other than Overflow
    // and NotConverged show no message.
    finishRun();
    if (outcome.end == NewtonEnd::Overflow) {
        program_.playErrorSound();
        platform.messageBox(numberToText(runtime::overflow) + ": " +
                                program_.mainWindow().runtimeErrorText(runtime::overflow),
                            MsgButtons::Ok, MsgIcon::Critical, caption);
    } else if (outcome.end == NewtonEnd::NotConverged) {
        program_.playErrorSound();
        platform.messageBox(program_.text(24005), MsgButtons::Ok, MsgIcon::Exclamation, caption);
    }
}

void EquationWindow::clearResultBoxes() {
    // There is one result pair per root, so maxPolynomialDegree boxes, while Text6 has one box
    // more for the constant term.
    for (int i = 0; i < maxPolynomialDegree; ++i) {
        for (const char* name : {"Text7", "Text8"}) {
            Control& box = control(name, i);
            box.caption.clear();
            box.visible = false;
        }
        lowerRootShown[static_cast<std::size_t>(i)] = false;
    }
}

void EquationWindow::showLowerRoot(const NewtonRoot& r) {
    const int n = r.degreeBefore;
    const auto put = [this](int box, double re, double im, bool showReal, bool showImag) {
        if (box < 0 || box >= maxPolynomialDegree) return;
        const std::size_t b = static_cast<std::size_t>(box);
        lowerRoots[b] = {re, im};
        lowerRootShown[b] = true;
        Control& real = control("Text7", box);
        Control& imag = control("Text8", box);
        real.caption = showReal ? root(re) : "";
        real.visible = showReal;
        imag.caption = showImag ? root(im) : "";
        imag.visible = showImag;
    };
    if (r.im == 0) {
        // Roots are placed by the degree reported with them: a real root found at degree 5 goes to
        // box 4.
        put(n - 1, r.re, 0, true, false);
    } else {
        put(n - 1, r.re, r.im, r.re != 0, true);
        // A complex root also fills the box below with its conjugate, e.g. 1+2i at degree 5 gives
        // box 4 (1, 2) and box 3 (1, -2). A real part of 0 leaves the real box hidden.
        put(n - 2, r.re, -r.im, r.re != 0, true);
    }
}

void EquationWindow::finishRun() {
    breakRequested = false;
    running = false;
    coefficients = savedCoefficients;
    for (int i = 0; i <= maxPolynomialDegree; ++i) control("Text6", i).readOnly = false;
    for (const char* name : {"run", "canc_m", "esci1"}) {
        control(name).enabled = true;
        // Also shows these keys again, whatever state they were left in.
        control(name).visible = true;
    }
}

void EquationWindow::clearLower() {
    program_.playKeySound();
    for (int i = 0; i <= maxPolynomialDegree; ++i) control("Text6", i).caption.clear();
    clearResultBoxes();
    coefficients.fill(0);
    savedCoefficients.fill(0);
    // Clearing the edited flag keeps the next LostFocus from re-reading the now empty box.
    coefficientEdited = false;
    setFocus("Text6", 0);
}

void EquationWindow::copyAllLower() {
    program_.playKeySound();
    std::string lines;
    for (int i = 0; i < maxPolynomialDegree; ++i) {
        // Uses the shown flags rather than the captions, so a root whose real-part box is hidden
        // is still copied with its 0 real part.
        if (!lowerRootShown[static_cast<std::size_t>(i)]) continue;
        const PolyRoot& x = lowerRoots[static_cast<std::size_t>(i)];
        lines += plainNumberText(x.re) + "\t" + plainNumberText(x.im) + "\r\n";
    }
    if (!lines.empty()) {
        program_.platform().clearClipboard();
        program_.platform().setClipboardText(lines);
    }
}

// ---- Scenario view -------------------------------------------------------------

std::optional<Form::StateValue> EquationWindow::stateField(const std::string& name, int index) const {
    // Names read by the scenario checks: roots are indexed 1..4 and coefficients
    // 0..maxPolynomialDegree. Indexes out of range and unknown names give no value.
    if (name == "selectedRoot") return static_cast<double>(selectedRoot);
    if (name == "rootRe" || name == "rootIm" || name == "rootModulus" || name == "rootAngle") {
        if (index < 1 || index > 4) return std::nullopt;
        const std::size_t k = static_cast<std::size_t>(index - 1);
        if (name == "rootRe") return roots[k].re;
        if (name == "rootIm") return roots[k].im;
        return name == "rootModulus" ? rootPolar[k].modulus : rootPolar[k].angle;
    }
    if (name == "coefficient") {
        if (index < 0 || index > maxPolynomialDegree) return std::nullopt;
        return coefficients[static_cast<std::size_t>(index)];
    }
    if (name == "breakRequested") return breakRequested ? 1.0 : 0.0;
    if (name == "solverRestarts") return static_cast<double>(restarts);
    return std::nullopt;
}

}  // namespace nubo
