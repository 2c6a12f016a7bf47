/*
 * Runs the integral or the derivative of the main window's formula, in one dialog with two layouts
 * picked by derivativeMode_. The open methods set the mode, load and place the dialog and call
 * applyLayout; calculate saves X and lastX and hands over to integrate or derivative. Each point
 * is evaluated by writing x as text into box w's working text (boxWork[0]), evaluating the
 * display's formula and reading the value back from X. Every run ends in finish, which restores
 * the registers when there is no result, resets the controls, closes the dialog and puts box w's
 * working text back.
 */
#include "formula/integration_dialog.h"

#include <algorithm>
#include <cmath>

#include "core/numfmt.h"
#include "core/runtime_errors.h"
#include "formula/evaluator.h"
#include "formula/formula_syntax.h"
#include "formula/value_text.h"
#include "rpn/main_window.h"
#include "shell/program.h"

namespace nubo {

namespace {

// Text ids for program_.text; setCaptions fetches the captions again on every Load and Activate.
constexpr int textCompute = 94, textExit = 91, textNumerical = 95, textPrecision = 96;
constexpr int textGaussian = 28019;
constexpr int textDegrees = 10007, textRadians = 10008;
constexpr int textUnforeseen = 11502, textError = 11501;
// Texts of this dialog.
constexpr int textInfinityRefused = 23200, textStepRefused = 23201, textIntegralTitle = 23202,
              textDerivativeTitle = 23203;
// Compared with a time of day in seconds, so a refresh comes at most every two seconds of
// wall-clock time.
constexpr double refreshSeconds = 2;
// Points between two refreshes of the partial value.
constexpr std::size_t simpsonChunk = 10, stripChunk = 20;

// Client areas of the two layouts; the lower part moves up in derivative mode.
constexpr int barStartWidth = 15;
// In derivative mode everything below the step box moves up by derivativeShift. For example, the
// client height becomes 3030 - 1635 = 1395, Text1 moves to 465 and the buttons to 825.
constexpr int dialogWidth = 2280, integrationHeight = 3030, lowerTop = 2100, derivativeShift = 1635;

}  // namespace

IntegrationDialog::IntegrationDialog(Program& program) : Form("Form33"), program_(program) {
    fixedBorder = true;
    controlBox = false;
    minButton = false;
    showInTaskbar = false;
    setClientSize(dialogWidth, integrationHeight);
    // The controls and their handlers are created on the first load, not in the constructor.
    buildWhenFirstLoaded([this] { build(); });
}

void IntegrationDialog::build() {
    add(ControlKind::Label, "Label1", -1, 90, 105, 200, 255, "a");
    add(ControlKind::TextBox, "coeff_a", -1, 330, 75, 1830, 285, " ");
    add(ControlKind::Label, "Label2", -1, 90, 435, 200, 255, "b");
    add(ControlKind::TextBox, "coeff_b", -1, 330, 405, 1830, 285, " ");
    Control& delta = add(ControlKind::Label, "delta", -1, 90, 750, 200, 255, "/\\");
    delta.font.bold = true;
    delta.font.underline = true;
    add(ControlKind::TextBox, "intervallo", -1, 330, 735, 1830, 285);
    add(ControlKind::Label, "Label6", -1, 90, 135, 1000, 255, "Precisione").visible = false;
    add(ControlKind::Frame, "scelta", -1, 90, 1080, 2070, 930);
    // Option1 gets its caption from setCaptions; its value 1 makes the Gaussian method the
    // default.
    add(ControlKind::OptionButton, "Option1", -1, 150, 180, 1800, 255, "", "scelta").value = 1;
    add(ControlKind::OptionButton, "Option2", -1, 150, 420, 1800, 255, "Simpson", "scelta");
    add(ControlKind::OptionButton, "Option3", -1, 150, 660, 1800, 255, "numerico", "scelta");
    Control& unit = add(ControlKind::TextBox, "Text1", -1, 90, lowerTop, 2070, 285);
    unit.readOnly = true;
    unit.tabStop = false;
    add(ControlKind::CommandButton, "coeff_ok", -1, 90, lowerTop + 360, 1000, 375, "&calcola").isDefault = true;
    add(ControlKind::CommandButton, "esci", -1, 1160, lowerTop + 360, 1000, 375, "&esci").isCancel = true;
    // The holder is 30 wider than barWidth so the bar fits inside its border. It stays hidden
    // until the first refresh of a long run.
    Control& holder = add(ControlKind::Label, "portabarra", -1, 150 - 15, lowerTop + 825, barWidth + 30, 90);
    holder.border = true;
    holder.visible = false;
    Control& bar = add(ControlKind::Label, "barra", -1, 0, 0, barStartWidth, 60, "", "portabarra");
    bar.backColour = 0x00800000;  // dark blue

    // externalX stays true only while the dialog is loaded; the Unload handler sets it back to
    // false.
    on(EventType::Load, "", [this](Event&) {
        control("intervallo").visible = false;
        control("delta").visible = false;
        main().formula().externalX = true;
        setCaptions();
    });
    on(EventType::Activate, "", [this](Event&) {
        program_.applyAlwaysOnTop(*this);
        setCaptions();
    });
    on(EventType::Unload, "", [this](Event&) {
        // A run left behind would go on evaluating with box w's own text.
        if (computing()) cancelRun();
        main().formula().externalX = false;
        main().setKeypadEnabled(true);
    });
    on(EventType::Click, "esci", [this](Event&) {
        program_.playKeySound();
        // A run is cancelled first; its end closes the dialog.
        if (computing()) return cancelRun();
        unload();
    });
    on(EventType::Click, "coeff_ok", [this](Event&) { calculate(); });
    for (int k = 1; k <= 3; ++k)
        on(EventType::Click, "Option" + std::to_string(k), [this, k](Event&) { chooseMethod(k); });
    // Selecting the whole text on focus lets typing replace the old limit or step.
    for (const char* box : {"coeff_a", "coeff_b", "intervallo"})
        on(EventType::GotFocus, box, [this, box](Event&) {
            Control& c = control(box);
            c.selStart = 0;
            c.selLength = static_cast<int>(c.caption.size());
        });
}

MainWindow& IntegrationDialog::main() { return program_.mainWindow(); }

// Reports the two flags as 1 or 0, and the bar width (barStartWidth before build has made the
// bar). The index is ignored and any other name gives nullopt.
std::optional<Form::StateValue> IntegrationDialog::stateField(const std::string& name, int) const {
    if (name == "derivativeMode") return derivativeMode_ ? 1.0 : 0.0;
    if (name == "integrationRunning") return integrationRunning_ ? 1.0 : 0.0;
    if (name == "barWidth") {
        const Control* bar = find("barra");
        return static_cast<double>(bar ? bar->width : barStartWidth);
    }
    return std::nullopt;
}

void IntegrationDialog::setCaptions() {
    caption = program_.text(derivativeMode_ ? textDerivativeTitle : textIntegralTitle);
    if (!integrationRunning_) control("coeff_ok").caption = program_.text(textCompute);
    control("esci").caption = program_.text(textExit);
    control("Option1").caption = program_.text(textGaussian);
    control("Option3").caption = program_.text(textNumerical);
    control("Label6").caption = program_.text(textPrecision);
    const std::string unit = program_.text(main().state.radiansMode ? textRadians : textDegrees);
    // Drops the unit text's first character. The empty check matters because substr(1) on an empty
    // string throws std::out_of_range.
    control("Text1").caption = unit.empty() ? unit : unit.substr(1);
}

void IntegrationDialog::applyLayout() {
    const bool d = derivativeMode_;
    for (const char* name : {"Label1", "coeff_a", "Label2", "coeff_b", "scelta"}) control(name).visible = !d;
    // Hidden because the option reset at the end of this method selects Gauss again, which has no
    // step.
    control("delta").visible = false;  // the Gaussian method, chosen below, has no step
    control("Label6").visible = d;
    Control& step = control("intervallo");
    step.visible = d;
    if (d) {
        step.left = 1110, step.top = 105, step.width = 1050;
        const NumberSeparators sep = program_.separators();
        // The default relative step 0.0001 uses the program's decimal separator. calculate turns
        // commas into dots before the text is read as a number.
        setText(step, "0" + sep.decimal + "0001");
    } else {
        step.left = 330, step.top = 735, step.width = 1830;
        setText(step, "");
    }
    const int shift = d ? derivativeShift : 0;
    control("Text1").top = lowerTop - shift;
    control("coeff_ok").top = lowerTop + 360 - shift;
    control("esci").top = lowerTop + 360 - shift;
    control("portabarra").top = lowerTop + 825 - shift;
    setClientSize(dialogWidth, integrationHeight - shift);
    control("Option1").value = 1;
    control("Option2").value = 0;
    control("Option3").value = 0;
}

void IntegrationDialog::openForIntegration() {
    MainWindow& m = main();
    program_.playKeySound();
    m.setFocus("display");
    derivativeMode_ = false;
    load();
    left = m.left + 2240;
    top = m.top + 2880;
    applyLayout();
    setCaptions();
    show();
    setFocus("coeff_a");
}

void IntegrationDialog::openForDerivative() {
    MainWindow& m = main();
    derivativeMode_ = true;
    m.setFocus("display");
    program_.playKeySound();
    load();
    left = m.left + 2000;
    top = m.top + 2600;
    applyLayout();
    setCaptions();
    show();
    setFocus("intervallo");
}

void IntegrationDialog::chooseMethod(int option) {
    program_.playKeySound();
    // Only option 1 (Gauss) has no step; the other two show the step box with 0.01, which gives
    // 100 strips.
    const bool stepped = option != 1;
    control("delta").visible = stepped;
    control("intervallo").visible = stepped;
    setText(control("intervallo"), stepped ? "0.01" : "");
}

IntegrationMethod IntegrationDialog::method() const {
    // Checked in this order, so Simpson wins over strips, and Gauss is the answer when neither is
    // set.
    if (find("Option2")->value) return IntegrationMethod::Simpson;
    if (find("Option3")->value) return IntegrationMethod::Strips;
    return IntegrationMethod::Gauss;
}

// ---- The computation -------------------------------------------------------------

void IntegrationDialog::calculate() {
    program_.playKeySound();
    // While a run is going, the same button reads "annulla", so a second press cancels instead.
    if (computing()) return cancelRun();  // "annulla"
    MainWindow& m = main();
    FormulaEvaluator& ev = m.formula();
    main().setKeypadEnabled(false);
    ev.beginLongWork();
    // Clearing both checks makes the formula and box w be validated again. derivative relies on
    // this to call checkBox(0).
    ev.pages[static_cast<std::size_t>(ev.currentPage)].formulaChecked = false;
    ev.pages[static_cast<std::size_t>(ev.currentPage)].boxChecked[0] = false;
    std::string stepText = control("intervallo").caption;
    std::replace(stepText.begin(), stepText.end(), ',', '.');
    // A failure left over from an earlier computation must not silence this one.
    ev.errorSeen = false;
    ev.stopRequested = false;
    integrationFailed_ = false;
    // finish puts these back whenever a run ends without a result.
    savedX_ = m.state.X;
    savedLastX_ = m.state.lastX;
    if (derivativeMode_) derivative(stepText);
    else integrate(stepText);
}

// The running loop sees it after its point and ends at once, without
// evaluating anything again; an evaluation under way ends at its next
// progress step.
void IntegrationDialog::cancelRun() {
    integrationRunning_ = false;
    derivativeRunning_ = false;
    main().formula().stopRequested = true;
}

// The x value is written as text into box w's working text, the display's formula is evaluated,
// and the result is read back from X. processEvents after every point lets an "annulla" or "Stop"
// click be noticed by interrupted before the next point.
std::optional<double> IntegrationDialog::valueAt(double x, End& end) {
    MainWindow& m = main();
    FormulaEvaluator& ev = m.formula();
    ev.boxWork[0] = valueText(x);
    const std::string formula = m.control("display").caption;
    ev.evaluateFormula(formula);
    // integrationFailed_ is set by computationFailed; errorSeen and evaluationAborted come from
    // the evaluator.
    if (integrationFailed_ || ev.errorSeen || ev.evaluationAborted) {
        end = End::Failed;
        return std::nullopt;
    }
    const double y = m.state.X;
    program_.platform().processEvents();
    if (interrupted(end)) return std::nullopt;
    return y;
}

// "annulla" clears the running flag; "Stop" makes every evaluation return at
// once, so the computation ends with it too.
bool IntegrationDialog::interrupted(End& end) {
    if (integrationFailed_) {
        end = End::Failed;
        return true;
    }
    if (main().formula().stopRequested || !computing()) {
        end = End::Cancelled;
        return true;
    }
    return false;
}

// The limit text is put into the display for its evaluation and savedDisplay_ is put back right
// after, so integrate must save the display first. The formula check is cleared because the
// display's text has changed twice.
std::optional<double> IntegrationDialog::limit(const std::string& text, End& end) {
    MainWindow& m = main();
    FormulaEvaluator& ev = m.formula();
    m.setText(m.control("display"), text);
    ev.evaluateFormula(text);
    m.setText(m.control("display"), savedDisplay_);
    ev.pages[static_cast<std::size_t>(ev.currentPage)].formulaChecked = false;
    if (integrationFailed_ || ev.errorSeen || ev.evaluationAborted) {
        end = End::Failed;
        return std::nullopt;
    }
    // Checked after the failure flags, so a failing limit counts as Failed even if Stop was also
    // pressed.
    if (ev.stopRequested) {
        end = End::Cancelled;
        return std::nullopt;
    }
    return m.state.X;
}

// Central difference: (f(x0 + δ/2) - f(x0 - δ/2)) / δ. For example, x0 = 2 and h = 0.0001 give δ =
// 0.0002, with points 1.9999 and 2.0001.
void IntegrationDialog::derivative(const std::string& stepText) {
    MainWindow& m = main();
    FormulaEvaluator& ev = m.formula();
    const double h = textToNumber(stepText);
    savedBox_ = ev.boxWork[0];
    derivativeRunning_ = true;
    End end = End::Done;
    // x0: box w evaluated on its own, as "=" would.
    const std::string boxText = m.control("val_x", 0).caption;
    std::optional<double> x0;
    // A box that fails its check ends the run as Failed. A blank box means x0 = 0, where
    // derivativeStep uses h itself as the step.
    if (ev.pages[static_cast<std::size_t>(ev.currentPage)].boxChecked[0] || ev.checkBox(0)) {
        x0 = syntax::isBlank(boxText) ? std::optional<double>(0.0) : ev.evaluateText(boxText);
        // A missing x0 ends as Cancelled when Stop was requested, and as Failed otherwise.
        if (!x0 || ev.errorSeen) end = ev.stopRequested ? End::Cancelled : End::Failed;
    } else {
        end = End::Failed;
    }
    if (end != End::Done) return finish(end);
    const double delta = derivativeStep(*x0, h);
    if (!std::isfinite(delta)) return unforeseenError(runtime::overflow);
    const auto lower = valueAt(*x0 - delta / 2, end);
    if (!lower) return finish(end);
    const auto upper = valueAt(*x0 + delta / 2, end);
    if (!upper) return finish(end);
    // A step that vanished (x0*h below the smallest double, or a step text that
    // is no number) takes both points at x0: 0/0.
    const double rise = *upper - *lower;
    if (const int fault = runtime::divisionFault(rise, delta)) return unforeseenError(fault);
    const double slope = rise / delta;
    // After a result, finish writes x0's value text into box w's working text instead of the text
    // saved at the start.
    savedBox_ = valueText(*x0);
    m.state.X = slope;
    m.refreshRegistersWindow();
    m.control("risultat").caption = m.formatForDisplay(slope);
    finish(End::Done);
}

void IntegrationDialog::integrate(const std::string& stepText) {
    MainWindow& m = main();
    FormulaEvaluator& ev = m.formula();
    const IntegrationMethod how = method();
    const std::string upperText = control("coeff_b").caption;
    const bool toInfinity = upperText.starts_with('i') || upperText.starts_with('I');
    const double step = textToNumber(stepText);
    // Refused before any point, the dialog kept as it is so the choice can be changed.
    if (toInfinity && how != IntegrationMethod::Gauss) return refuse(textInfinityRefused);
    // A trial rule on [0, 1] checks the step before any limit is evaluated; the strip count
    // depends only on the step. The rule is built again below with the real limits.
    if (how != IntegrationMethod::Gauss && !QuadratureRule::make(how, 0, 1, false, step)) return refuse(textStepRefused);

    ev.externalX = true;
    savedBox_ = ev.boxWork[0];
    savedDisplay_ = m.control("display").caption;
    // Set before the limits, so a cancel during a limit's evaluation is caught too.
    integrationRunning_ = true;  // the limits can be cancelled too
    End end = End::Done;
    const auto a = limit(control("coeff_a").caption, end);
    if (!a) return finish(end);
    double b = 0;
    if (!toInfinity) {
        const auto value = limit(upperText, end);
        if (!value) return finish(end);
        b = *value;
    }
    // A width that is not finite (an infinite or NaN limit, or b - a overflowing) ends the run as
    // an unforeseen error.
    if (!std::isfinite(b - *a)) return unforeseenError(6);
    const auto rule = QuadratureRule::make(how, *a, b, toInfinity, step);
    if (!rule) return refuse(textStepRefused);

    control("coeff_ok").caption = "annulla";
    program_.platform().setMousePointer(MousePointer::Hourglass);
    const DateTime started = program_.platform().now();
    // Seconds since midnight.
    lastRefresh_ = started.hour * 3600.0 + started.minute * 60.0 + started.second + started.millisecond / 1000.0;
    const std::size_t chunk = how == IntegrationMethod::Simpson ? simpsonChunk : stripChunk;
    double sum = 0;
    for (std::size_t j = 0; j < rule->pointCount(); ++j) {
        const auto y = valueAt(rule->x(j), end);
        if (!y) return finish(end);
        sum += rule->weight(j) * *y;
        if (!std::isfinite(sum)) return unforeseenError(6);
        // Between chunks (the first one a point longer): the partial value,
        // and every two seconds the bar.
        const std::size_t done = j + 1;
        // Simpson refreshes after 11, 21, 31… points and strips after 20, 40…; Gauss, with its 6
        // points, never does. Simpson's partial value still lacks f(b).
        const bool chunkEnds = how == IntegrationMethod::Simpson ? done > 1 && done % chunk == 1
                               : how == IntegrationMethod::Strips ? done % chunk == 0
                                                                  : false;
        if (!chunkEnds) continue;
        m.control("risultat").caption = valueText(rule->partial(sum));
        const DateTime t = program_.platform().now();
        const double now = t.hour * 3600.0 + t.minute * 60.0 + t.second + t.millisecond / 1000.0;
        // now < lastRefresh_ catches the clock passing midnight.
        if (now - lastRefresh_ >= refreshSeconds || now < lastRefresh_) {
            lastRefresh_ = now;
            program_.platform().processEvents();
            if (interrupted(end)) return finish(end);
            control("portabarra").visible = true;
            // The bar grows with the covered fraction and is never narrower than 15. For example,
            // j = 49 of 100 points gives 0.5 × barWidth.
            control("barra").width = std::max(15, static_cast<int>(barWidth * rule->covered(j)));
        }
    }
    const double integral = rule->result(sum);
    if (!std::isfinite(integral)) return unforeseenError(6);
    m.state.X = integral;
    m.refreshRegistersWindow();
    m.control("risultat").caption = m.formatForDisplay(integral);
    finish(End::Done);
}

// Sets integrationFailed_, which valueAt, limit and interrupted turn into End::Failed. The unload
// runs the Unload handler, which cancels any run still going.
void IntegrationDialog::computationFailed() {
    integrationFailed_ = true;
    derivativeMode_ = false;
    if (loaded()) unload();
}

// Used for every end, so each run leaves the controls reset and the dialog closed.
void IntegrationDialog::finish(End end) {
    MainWindow& m = main();
    FormulaEvaluator& ev = m.formula();
    if (end != End::Done) {
        // No result: X and lastX as they were before "calcola", whatever the points left there.
        m.state.X = savedX_;
        m.state.lastX = savedLastX_;
        m.refreshRegistersWindow();
    }
    if (end == End::Cancelled) m.control("risultat").caption = "annullato";
    program_.platform().setMousePointer(MousePointer::Default);
    // Cleared so the next evaluation is not stopped by this run's request.
    ev.stopRequested = false;
    ev.endLongWork();
    integrationRunning_ = false;
    derivativeRunning_ = false;
    integrationFailed_ = false;
    derivativeMode_ = false;
    control("coeff_ok").caption = program_.text(textCompute);
    setText(control("intervallo"), "");
    control("intervallo").visible = false;
    control("delta").visible = false;
    control("Option1").value = 1;
    control("Option2").value = 0;
    control("Option3").value = 0;
    control("portabarra").visible = false;
    control("barra").width = barStartWidth;
    main().setKeypadEnabled(true);
    if (loaded()) unload();
    // Restored after the unload, so box w gets back the text saved at the start, or x0's value
    // after a derivative.
    ev.boxWork[0] = savedBox_;
    ev.errorSeen = false;
}

// A fault of the computation itself rather than of the formula.
void IntegrationDialog::unforeseenError(int runtimeError) {
    MainWindow& m = main();
    program_.platform().beep();
    program_.platform().messageBox(program_.text(textUnforeseen) + "\r\n" + program_.text(textError) +
                                       std::to_string(runtimeError) + ": " + m.runtimeErrorText(runtimeError),
                                   MsgButtons::Ok, MsgIcon::Critical, m.caption);
    m.control("risultat").caption.clear();
    finish(End::Failed);
}

// Unlike finish, this leaves the dialog loaded and its fields unchanged so the choice can be
// corrected. It only undoes what calculate started: the long work and the disabled keypad.
void IntegrationDialog::refuse(int textId) {
    program_.platform().beep();
    program_.platform().messageBox(program_.text(textId), MsgButtons::Ok, MsgIcon::Exclamation, caption);
    integrationRunning_ = false;
    main().formula().endLongWork();
    main().setKeypadEnabled(true);
}

}  // namespace nubo
