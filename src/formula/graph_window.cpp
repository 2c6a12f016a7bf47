/*
 * Runs the graph window. In plotting mode it plots the main window's display formula over the
 * typed range; when y(min) and y(max) are both 0 it scans for zeros instead and writes each one
 * into the next val_x box. In point-entry mode it fits curves to the typed points and plots each
 * fit in turn. Every value is obtained by writing x as box work 0's text, evaluating the display
 * and reading X. Long loops process events between points, so interrupting, the main window's Stop
 * and unloading can end them, while evaluating_ blocks re-entry; commonEnd restores shared state
 * afterwards.
 */
#include "formula/graph_window.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "core/numfmt.h"
#include "core/runtime_errors.h"
#include "formula/evaluator.h"
#include "formula/value_text.h"
#include "rpn/main_window.h"
#include "shell/program.h"

namespace nubo {

namespace {

// Ids of the texts fetched through program_.text for captions and messages.
constexpr int textClearAll = 1100, textShow = 1101, textInterrupt = 1102, textNext = 1103, textMorePrecision = 1104,
              textExit = 1105, textOverlap = 1106, textDegrees = 1134, textRadians = 1135;
constexpr int textUnforeseen = 11502, textError = 11501;
constexpr int textInterrupted = 28017, textGraphMode = 28018;
constexpr int textGraphsTitle = 23206, textPlotSaved = 23204, textPlotNotSaved = 23205;
// Zeros within 1e-8 of 0 are shown as 0. The scan starts with steps of 0.1 and gives up once
// refinement falls below 1e-14.
constexpr double zeroTolerance = 1e-8, smallestStep = 1e-14, searchStep = 0.1;
constexpr int circleRadius = 25;
// Labels and buttons start at column, and the text boxes start at boxLeft. The four rows are
// rowPitch apart.
constexpr int column = 4380, boxLeft = 5100, rowPitch = 330;

// A value of exactly 0 has a sign of its own, so it differs from both neighbours and ends the scan
// as a sign change.
int sign(double v) { return v > 0 ? 1 : v < 0 ? -1 : 0; }

// The finest step a zero is refined to near x: ten significant digits, and
// nine decimals for zeros below 1 (steps made by dividing by 10 drift by a
// few units in the last place, hence the margin).
bool stepBelowShownDigits(double step, double x) {
    // For x = 0.5 the magnitude is 1, giving a limit of 1.5e-9. For x = 123 the magnitude is 10^2,
    // giving 1.5e-7, so ten significant digits.
    const double magnitude = std::max(std::fabs(x), 1.0);
    return step <= 1.5 * std::pow(10.0, std::floor(std::log10(magnitude)) - 9);
}

double readNumber(std::string text) {
    // Accepts a comma as the decimal point too. A non-finite result counts as 0.
    std::replace(text.begin(), text.end(), ',', '.');
    const double v = textToNumber(text);
    return std::isfinite(v) ? v : 0;
}

}  // namespace

GraphWindow::GraphWindow(Program& program) : Form("form34"), program_(program) {
    caption = "Grafici";
    fixedBorder = true;
    maxButton = false;
    keyPreview = true;
    setClientSize(6360, 3375);
    // The controls are created by build, which is handed over to run on first load; open calls
    // load before it touches any control.
    buildWhenFirstLoaded([this] { build(); });
}

void GraphWindow::build() {
    Control& graf = add(ControlKind::PictureBox, "graf", -1, 60, 60, plot::boxWidth, plot::boxHeight);
    graf.backColour = plot::black;
    for (int i = 0; i <= 4; ++i) {
        // Axis labels are children of graf, so their places are in the picture box's twips, as
        // plot::yLabelTop and plot::xLabelLeft compute them.
        Control& l = add(ControlKind::Label, "asc", i, 0, 2610, 700, 195, "", "graf");
        l.backColour = plot::black, l.foreColour = plot::labelColour, l.transparent = true;
        l.font.size = 6.75;
    }
    for (int i = 0; i <= 5; ++i) {
        Control& l = add(ControlKind::Label, "ord", i, 10, plot::yLabelTop(i), 560, 195, "", "graf");
        l.backColour = plot::black, l.foreColour = plot::labelColour, l.transparent = true;
        l.font.size = 6.75;
    }
    const char* labels[4] = {"x(min)", "x(max)", "y(min)", "y(max)"};
    const char* boxes[4] = {"x_minimo", "x_massimo", "y_minimo", "y_massimo"};
    for (int r = 0; r < 4; ++r) {
        add(ControlKind::Label, "Label" + std::to_string(r + 1), -1, column, 75 + r * rowPitch, 700, 255, labels[r]);
        add(ControlKind::TextBox, boxes[r], -1, boxLeft, 45 + r * rowPitch, 1200, 285);
    }
    // Point entry, in the places of the range boxes.
    add(ControlKind::TextBox, "precisione", -1, boxLeft, 45, 1200, 285).readOnly = true;
    add(ControlKind::TextBox, "valorex", -1, boxLeft, 45 + rowPitch, 1200, 285);
    Control& up = add(ControlKind::CommandButton, "fun_su", -1, column, 30 + 2 * rowPitch, 330, 315, "\xC3\xA1");  // U+00E1, an up arrow in the symbol font
    up.font.name = "Wingdings";
    Control& down = add(ControlKind::CommandButton, "fun_giu", -1, column + 360, 30 + 2 * rowPitch, 330, 315, "\xC3\xA2");  // U+00E2, a down arrow
    down.font.name = "Wingdings";
    Control& count = add(ControlKind::TextBox, "contat", -1, boxLeft, 45 + 2 * rowPitch, 1200, 285, "1");
    count.readOnly = true, count.foreColour = 0x00FFFF00, count.backColour = plot::black, count.tabStop = false;
    add(ControlKind::TextBox, "valorey", -1, boxLeft, 45 + 3 * rowPitch, 1200, 285);
    // A point is typed x, Tab, y: the arrow keys between the two boxes come after.
    setTabOrder({&control("valorex"), &control("valorey")});
    add(ControlKind::CheckBox, "Check1", -1, column, 1410, 1920, 255, "Sovrapponi");
    add(ControlKind::CheckBox, "precis", -1, column, 1680, 1920, 255, "&magg.precisione");
    add(ControlKind::CommandButton, "mostra", -1, column, 2010, 930, 375, "&mostra").isDefault = true;
    add(ControlKind::CommandButton, "interrompi", -1, column + 990, 2010, 930, 375, "&interrompi");
    add(ControlKind::CommandButton, "prossima", -1, column, 2445, 930, 375, "&successiva");
    add(ControlKind::CommandButton, "chiudi", -1, column + 990, 2445, 930, 375, "&esci").isCancel = true;
    add(ControlKind::CommandButton, "appross", -1, column, 2880, 930, 375, "?&f(x)");
    add(ControlKind::CommandButton, "canc_tutto", -1, column + 990, 2880, 930, 375, "&canc. tutto");
    Control& unit = add(ControlKind::TextBox, "Text1", -1, 60, 3000, plot::boxWidth, 285);
    unit.readOnly = true, unit.tabStop = false;
    // The window starts in plotting mode.
    showLayout(false);

    on(EventType::Load, "", [this](Event&) { clearPlot(); });
    on(EventType::Activate, "", [this](Event&) {
        program_.applyAlwaysOnTop(*this);
        // externalX is set while the window is active and cleared on Unload.
        main().formula().externalX = true;
        setCaptions();
    });
    // Unload clears the range, the points, the fits and every run flag, and gives box work 0 and
    // the keypad back to the main window.
    on(EventType::Unload, "", [this](Event&) {
        FormulaEvaluator& ev = main().formula();
        range_ = {};
        haveRange_ = false;
        stored_.fill(false);
        px_.fill(0);
        py_.fill(0);
        pointIndex_ = firstPoint;
        haveFits_ = false;
        graphRunning_ = evaluating_ = nextZeroRequested_ = graphInterrupted_ = false;
        skipZeroAtStart_ = false;
        zeroX_ = 0;
        ev.externalX = false;
        ev.errorSeen = false;
        ev.boxWork[0].clear();
        program_.platform().setMousePointer(MousePointer::Default);
        main().setKeypadEnabled(true);
        restoreDesign();
    });
    on(EventType::Click, "chiudi", [this](Event&) {
        program_.playKeySound();
        unload();
    });
    on(EventType::Click, "interrompi", [this](Event&) { interrupt(); });
    on(EventType::Click, "mostra", [this](Event&) { showMostra(); });
    on(EventType::Click, "prossima", [this](Event&) { showNext(); });
    on(EventType::Click, "appross", [this](Event&) {
        program_.playKeySound();
        toggleDataMode();
    });
    on(EventType::Click, "fun_su", [this](Event&) { pointUp(); });
    on(EventType::Click, "fun_giu", [this](Event&) { pointDown(); });
    on(EventType::Click, "canc_tutto", [this](Event&) { clearPoints(); });
    for (const char* box :
         {"x_minimo", "x_massimo", "y_minimo", "y_massimo", "precisione", "valorex", "contat", "valorey", "Text1"})
        on(EventType::GotFocus, box, [this, box](Event&) {
            Control& c = control(box);
            c.selStart = 0;
            c.selLength = static_cast<int>(c.caption.size());
        });
    on(EventType::KeyDown, "", [this](Event& e) {
        if (e.keyCode == 'S' && (e.shift & key::ctrlMask)) {
            e.consumed = true;
            savePlot();
            return;
        }
        // PageUp and PageDown step through the points only in point-entry mode. showPoint moves
        // the focus to valorex, whose text is then selected.
        if (!dataMode_ || (e.keyCode != key::PageUp && e.keyCode != key::PageDown)) return;
        e.consumed = true;
        if (e.keyCode == key::PageUp) pointUp();
        else pointDown();
        Control& x = control("valorex");
        x.selStart = 0;
        x.selLength = static_cast<int>(x.caption.size());
    });
}

MainWindow& GraphWindow::main() { return program_.mainWindow(); }

// Exposes internal state by name. fit and fitR2 answer only once fits exist and the index is
// within them, and any other name gives nullopt.
std::optional<Form::StateValue> GraphWindow::stateField(const std::string& name, int index) const {
    if (name == "zeroCount") return static_cast<double>(zeroCount_);
    if (name == "pointIndex") return static_cast<double>(pointIndex_);
    if (name == "dataMode") return dataMode_ ? 1.0 : 0.0;
    if (name == "graphRunning") return graphRunning_ ? 1.0 : 0.0;
    if (name == "drawCount") {
        const Control* graf = find("graf");
        return static_cast<double>(graf ? graf->drawing.size() : 0);
    }
    if (name == "fit" && index >= 0 && index < static_cast<int>(fits_.size()) && haveFits_) return fits_[static_cast<std::size_t>(index)].formula;
    if (name == "fitR2" && index >= 0 && index < static_cast<int>(fits_.size()) && haveFits_) return fits_[static_cast<std::size_t>(index)].r2;
    if (name == "xmin") return range_.xmin;
    if (name == "xmax") return range_.xmax;
    if (name == "ymin") return range_.ymin;
    if (name == "ymax") return range_.ymax;
    return std::nullopt;
}

void GraphWindow::setCaptions() {
    const bool radians = main().state.radiansMode != 0;
    control("Text1").caption = program_.text(radians ? textRadians : textDegrees);
    const std::pair<const char*, int> captions[] = {{"canc_tutto", textClearAll}, {"mostra", textShow},
                                                    {"prossima", textNext}, {"precis", textMorePrecision},
                                                    {"chiudi", textExit}, {"Check1", textOverlap}};
    for (auto [name, id] : captions) control(name).caption = program_.text(id);
    // Once a run has been interrupted, the interrupted text stays on the button across activations
    // until the next plot resets it.
    if (!interruptShown_) control("interrompi").caption = program_.text(textInterrupt);
    else control("interrompi").caption = program_.text(textInterrupted);
    caption = program_.text(textGraphsTitle);
}

void GraphWindow::open() {
    MainWindow& m = main();
    program_.playKeySound();
    m.setFocus("display");
    load();
    zeroCount_ = 0;
    // Opens 75 twips right of the main window and 1740 below its top. zeroCount_ restarts, so
    // zeros fill val_x from box 0 again.
    left = m.left + 75;
    top = m.top + 1740;
    control("contat").caption = "1";
    pointIndex_ = firstPoint;
    show();
    requestActivation();
    setFocus(dataMode_ ? "valorex" : "x_minimo");
}

void GraphWindow::interrupt() {
    program_.playKeySound();
    // Only sets the flag. The running loop notices it in interrupted() after processing events.
    graphInterrupted_ = true;
    main().setKeypadEnabled(true);
}

// ---- Drawing ------------------------------------------------------------------------

void GraphWindow::clearPlot() {
    // Replacing the whole list with the grid drops every earlier curve and circle.
    control("graf").drawing = plot::grid();
    for (int i = 0; i <= 4; ++i) control("asc", i).caption.clear();
    for (int i = 0; i <= 5; ++i) control("ord", i).caption.clear();
}

void GraphWindow::drawAxisLabels() {
    const NumberSeparators sep = program_.separators();
    for (int i = 0; i <= 4; ++i) {
        Control& l = control("asc", i);
        l.caption = plot::xLabel(plot::xLabelValue(range_, i), sep);
        // The left edge depends on the text's length, so it is set again for each new caption.
        l.left = plot::xLabelLeft(i, l.caption);
    }
    for (int i = 0; i <= 5; ++i) control("ord", i).caption = plot::yLabel(plot::yLabelValue(range_, i), sep);
}

// ---- mostra -------------------------------------------------------------------------

void GraphWindow::showMostra() {
    MainWindow& m = main();
    FormulaEvaluator& ev = m.formula();
    program_.playKeySound();
    if (evaluating_) return;  // a plot or search already runs; its own loop goes on
    // Clears the current page's formula check and box 0's check before any run.
    ev.pages[static_cast<std::size_t>(ev.currentPage)].formulaChecked = false;
    ev.pages[static_cast<std::size_t>(ev.currentPage)].boxChecked[0] = false;
    main().setKeypadEnabled(false);
    ev.stopRequested = false;
    // A "successiva" request resumes the zero search where it stopped, without reading the range
    // again.
    if (nextZeroRequested_) return zeroSearch(true);
    control("interrompi").caption = program_.text(textInterrupt);
    const bool overlap = control("Check1").value != 0;
    interruptShown_ = false;
    // With overlap the earlier drawing stays. If a range already exists, the boxes are not reread
    // either, so the new curve uses the same scale and labels.
    if (!overlap) clearPlot();
    if (dataMode_) return fitPoints();
    if (!overlap || !haveRange_) readRange();
    if (range_.xmax == range_.xmin) {
        setText(control("x_massimo"), "Ugale al minimo");
        return commonEnd();
    }
    // y(min) = y(max) = 0 selects the zero search, which uses only xmin and xmax.
    if (range_.ymin == 0 && range_.ymax == 0) return zeroSearch(false);
    if (range_.ymax == range_.ymin) {
        setText(control("y_massimo"), "Uguale al minimo");
        return commonEnd();
    }
    // The plot divides by both spans; one beyond the double range (x from
    // -1E308 to 1E308) overflows. The zero search never takes the span.
    if (!std::isfinite(range_.xmax - range_.xmin) || !std::isfinite(range_.ymax - range_.ymin))
        return unforeseenError(runtime::overflow, main().runtimeErrorText(runtime::overflow));
    // Labels are drawn only on a cleared plot, because overlapping curves keep the first range.
    if (!overlap) drawAxisLabels();
    haveRange_ = true;
    // A plot after a zero search: its keys are back as they were.
    control("prossima").visible = false;
    control("precis").visible = true;
    plotFormula();
    commonEnd();
}

// Reads the range boxes and writes each back as the number it was read as.
void GraphWindow::readRange() {
    const char* boxes[4] = {"x_minimo", "x_massimo", "y_minimo", "y_massimo"};
    double* values[4] = {&range_.xmin, &range_.xmax, &range_.ymin, &range_.ymax};
    for (int k = 0; k < 4; ++k) {
        *values[k] = readNumber(control(boxes[k]).caption);
        setText(control(boxes[k]), valueText(*values[k]));
    }
}

// Passes x to the formula as the text of box work 0, evaluates the display's formula and takes the
// result from X. It returns nullopt with outcome Aborted or Interrupted, and returns `previous`
// when pointFailed_ is set during the evaluation.
std::optional<double> GraphWindow::evaluateAt(double x, double previous, Outcome& outcome) {
    MainWindow& m = main();
    FormulaEvaluator& ev = m.formula();
    ev.boxWork[0] = valueText(x);
    pointFailed_ = false;
    const std::string formula = m.control("display").caption;
    ev.evaluateFormula(formula);
    if (ev.evaluationAborted) {
        outcome = Outcome::Aborted;
        return std::nullopt;
    }
    if (ev.stopRequested) {
        // "Stop" of the main window ends the plot as "interrompi" does; the
        // point it stopped has no value.
        graphInterrupted_ = true;
        ev.stopRequested = false;
        interrupted(outcome);
        return std::nullopt;
    }
    // A point that failed keeps the last value.
    return pointFailed_ ? previous : m.state.X;
}

bool GraphWindow::interrupted(Outcome& outcome) {
    // An unload during processEvents counts as Aborted, because the controls are gone.
    if (!loaded()) {
        outcome = Outcome::Aborted;
        return true;
    }
    if (!graphInterrupted_) return false;
    control("interrompi").caption = program_.text(textInterrupted);
    interruptShown_ = true;
    // The flag is consumed here, so the next run starts uninterrupted.
    graphInterrupted_ = false;
    outcome = Outcome::Interrupted;
    return true;
}

GraphWindow::Outcome GraphWindow::plotFormula() {
    MainWindow& m = main();
    FormulaEvaluator& ev = m.formula();
    graphRunning_ = true;
    evaluating_ = true;
    // Setting errorSeen keeps failing points from being reported.
    ev.errorSeen = true;  // a failing point is not reported
    ev.beginLongWork();
    program_.platform().setMousePointer(MousePointer::Hourglass);
    const bool overlap = control("Check1").value != 0;
    const bool morePrecision = control("precis").value != 0;
    const Colour dotColour = overlap ? plot::blue : plot::green;
    // For xmin 0 and xmax 10 without more precision, step is 0.09, and the 112 points run from x =
    // 0 to 9.99.
    const double step = plot::stepFraction(morePrecision) * (range_.xmax - range_.xmin);
    const int count = plot::pointCount(morePrecision);
    // Room for up to one dot and one line per point.
    control("graf").drawing.reserve(control("graf").drawing.size() + 2 * static_cast<std::size_t>(count));
    Outcome outcome = Outcome::Done;
    // y starts as X, so a first point that fails keeps that value.
    double y = m.state.X, lastX = 0, lastY = 0;
    for (int k = 0; k < count; ++k) {
        const double x = range_.xmin + k * step;
        const auto value = evaluateAt(x, y, outcome);
        if (!value) break;
        y = *value;
        const double sx = plot::px(range_, x), sy = plot::py(range_, y);
        // The drawing list is the control's; take it again, as events may have run.
        std::vector<DrawOp>& ops = control("graf").drawing;
        if (auto d = plot::dot(sx, sy, dotColour)) ops.push_back(*d);
        // Each point after the first is joined to the previous one by a red segment clipped to the
        // box; points far outside still give their visible part.
        if (k > 0)
            if (auto l = plot::line(lastX, lastY, sx, sy, plot::red)) ops.push_back(*l);
        lastX = sx, lastY = sy;
        // Lets the interrupt button, Stop and unloading run between points.
        program_.platform().processEvents();
        if (interrupted(outcome)) break;
    }
    evaluating_ = false;
    ev.endLongWork();
    program_.platform().setMousePointer(MousePointer::Default);
    return outcome;
}

// Runs after every plot, fit or error. It puts box work 0 back to val_x(0)'s text, hides the
// progress display and enables the keypad again.
void GraphWindow::commonEnd() {
    MainWindow& m = main();
    FormulaEvaluator& ev = m.formula();
    evaluating_ = false;
    program_.platform().setMousePointer(MousePointer::Default);
    // Box w's working text is its own text again, so "=" reads a zero written there.
    ev.boxWork[0] = m.control("val_x", 0).caption;
    ev.boxEvaluated[0] = false;
    graphRunning_ = false;
    nextZeroRequested_ = false;
    ev.progressDelay = 5;
    ev.stopRequested = false;
    m.showProgress(false);
    ev.phaseBarActive = false;
    main().setKeypadEnabled(true);
}

// ---- Zeros --------------------------------------------------------------------------

void GraphWindow::zeroSearch(bool resume) {
    MainWindow& m = main();
    FormulaEvaluator& ev = m.formula();
    graphRunning_ = true;
    evaluating_ = true;
    ev.errorSeen = true;  // failing points keep the last value, silently
    nextZeroRequested_ = false;
    ev.beginLongWork();
    // A resumed search starts at zeroX_, where the previous one stopped.
    double x = resume ? zeroX_ : range_.xmin;
    double step = searchStep;
    // When the previous zero was an exact 0 at zeroX_, the resumed search meets it again as its
    // first f0, and that point is skipped.
    const bool skipFirst = resume && skipZeroAtStart_;
    skipZeroAtStart_ = false;
    Outcome outcome = Outcome::Done;
    double f0 = m.state.X, f1 = f0;
    // |f0 - f1| of the sign change one refinement earlier: near a zero it
    // shrinks with the step, near a pole it grows.
    double previousSpan = std::numeric_limits<double>::quiet_NaN();
    bool found = false, converged = true, first = true;
    int evaluations = 0;
    // Wraps evaluateAt with event processing and the interrupt check, writing the outcome into the
    // search's own variable.
    auto f = [&](double at, double previous) -> std::optional<double> {
        const auto v = evaluateAt(at, previous, outcome);
        if (!v) return v;
        program_.platform().processEvents();
        if (interrupted(outcome)) return std::nullopt;
        return v;
    };
    for (;;) {
        const auto v0 = f(x, f1);
        if (!v0) break;
        f0 = *v0;
        bool refine = false;
        while (!refine) {
            const double next = x + step;
            // evaluations counts steps over all refinements. Past maxZeroSteps, or when x + step
            // rounds back to x, the search ends as not converged.
            if (next == x || ++evaluations > maxZeroSteps) {
                // The step is below the spacing of doubles here: a sign change
                // that does not converge, like a pole.
                converged = false;
                break;
            }
            x = next;
            // y_minimo shows the current x as progress.
            setText(control("y_minimo"), valueText(x));
            const auto v1 = f(x, f0);
            if (!v1) break;
            f1 = *v1;
            if (skipFirst && first && f0 == 0 && f1 != 0) {
                // The zero where the search stopped has been reported already.
                first = false;
                f0 = f1;
                continue;
            }
            first = false;
            if (sign(f0) == sign(f1)) {
                // x is tested after evaluating, so the last point may pass xmax by less than one
                // step.
                if (x < range_.xmax) continue;
                break;  // nothing found before xmax
            }
            // The values alone say nothing at a sign change, where |f0 - f1| is
            // |f0| + |f1| at any scale of f: the step says when the zero is known.
            const double span = std::fabs(f0 - f1);
            // previousSpan starts as NaN, and any comparison with NaN is false. So without an
            // exact 0 at least two sign changes are needed before the span can count as shrinking.
            if (f1 == 0 || f0 == 0 || (stepBelowShownDigits(step, x) && span < previousSpan)) {
                found = true;
                break;
            }
            previousSpan = span;
            refine = true;
        }
        // The search also ends when the inner loop stopped without a sign change, that is at xmax
        // or on a failed evaluation.
        if (found || !converged || outcome != Outcome::Done || !refine) break;
        // Returns to the left end of the sign change and scans it ten times finer.
        x -= step;
        step /= 10;
        if (step < smallestStep) {
            converged = false;
            break;
        }
    }
    evaluating_ = false;
    ev.endLongWork();
    // The window was unloaded during the search, so nothing is left to update.
    if (outcome == Outcome::Aborted && !loaded()) return;
    // Removes the progress text when no zero could be pinned down.
    if (!converged) setText(control("y_minimo"), "");
    // When a zero is found, commonEnd is not called: graphRunning_ stays true, and showNext needs
    // it to offer the next zero.
    if (!found) return commonEnd();

    // f exactly 0 at the new point: that point is the zero; otherwise the left end of the step.
    double z = f1 == 0 && f0 != 0 ? x : x - step;
    skipZeroAtStart_ = f1 == 0 && f0 != 0;
    zeroX_ = x;
    if (std::fabs(z) < zeroTolerance) z = 0;
    // When every box already holds a zero, the search reports run-time error 9 instead.
    if (zeroCount_ >= FormulaEvaluator::boxCount) {
        // There is no ninth box.
        unforeseenError(9, "Subscript out of range");
        return;
    }
    std::string shown = valueText(z);
    // A leading zero is added, so ".5" becomes "0.5" and "-.5" becomes "-0.5". The decimal
    // separator is swapped only for display, and the val_x box gets valueText unchanged.
    if (shown.starts_with('.')) shown.insert(0, "0");
    else if (shown.starts_with("-.")) shown.insert(1, "0");
    const std::string decimal = program_.separators().decimal;
    if (auto dot = shown.find('.'); dot != std::string::npos) shown.replace(dot, 1, decimal);
    setText(control("y_minimo"), shown);
    // Zero k goes into main box k: its shown text, the page's text and the working text. It is
    // unchecked and unevaluated, so the evaluator reads it afresh.
    const int k = zeroCount_++;
    FormulaPage& page = ev.pages[static_cast<std::size_t>(ev.currentPage)];
    m.setText(m.control("val_x", k), valueText(z));
    page.boxText[static_cast<std::size_t>(k)] = valueText(z);
    page.boxChecked[static_cast<std::size_t>(k)] = false;
    ev.boxWork[static_cast<std::size_t>(k)] = valueText(z);
    ev.boxEvaluated[static_cast<std::size_t>(k)] = false;
    control("prossima").visible = true;
    control("precis").visible = false;
    ev.progressDelay = 5;
    m.showProgress(false);
    main().setKeypadEnabled(true);
    program_.platform().setMousePointer(MousePointer::Default);
}

void GraphWindow::showNext() {
    program_.playKeySound();
    if (evaluating_) return;
    if (dataMode_) {
        if (!haveFits_) return;
        // Moves the next fit to the front, where showFit takes it.
        std::rotate(fits_.begin(), fits_.begin() + 1, fits_.end());
        clearPlot();
        main().setKeypadEnabled(false);
        showFit();
        return commonEnd();
    }
    if (!graphRunning_) return;
    // In plotting mode this applies only after a zero was found, and it resumes the search through
    // showMostra.
    nextZeroRequested_ = true;
    showMostra();
}

// ---- Point entry and fitting -----------------------------------------------------------

void GraphWindow::toggleDataMode() {
    dataMode_ = !dataMode_;
    showLayout(dataMode_);
    if (dataMode_) {
        MainWindow& m = main();
        left = m.left + 75;
        top = m.top + 1740;
        setFocus("valorex");
    } else if (loaded()) {
        setFocus("x_minimo");
    }
}

// Which controls show, and the captions that differ, in point-entry mode or in
// plotting mode. "successiva" is of use at once only for the fits; a plot
// shows it once a zero has been found.
void GraphWindow::showLayout(bool pointEntry) {
    const bool d = pointEntry;
    for (const char* name : {"y_minimo", "precis", "Text1", "Label3", "x_minimo", "x_massimo", "y_massimo"})
        control(name).visible = !d;
    for (const char* name : {"valorex", "valorey", "precisione", "fun_su", "fun_giu", "contat", "canc_tutto"})
        control(name).visible = d;
    control("prossima").visible = d;
    control("Label1").caption = d ? "prec." : "x(min)";
    control("Label2").caption = d ? "x" : "x(max)";
    control("Label4").caption = d ? "y" : "y(max)";
    control("appross").caption = d ? program_.text(textGraphMode) : "?&f(x)";
}

// Unloading discards what the user and the computations left in the controls,
// so that the next opening shows the window as it was built: plotting mode,
// empty boxes, nothing checked.
void GraphWindow::restoreDesign() {
    dataMode_ = false;
    showLayout(false);
    for (const char* box : {"x_minimo", "x_massimo", "y_minimo", "y_massimo", "valorex", "valorey", "precisione"})
        setText(control(box), "");
    setText(control("contat"), "1");
    control("Check1").value = 0;
    control("precis").value = 0;
    control("interrompi").caption = program_.text(textInterrupt);
    interruptShown_ = false;
}

void GraphWindow::showPoint() {
    const auto i = static_cast<std::size_t>(pointIndex_);
    setText(control("valorex"), stored_[i] ? valueText(px_[i]) : "");
    setText(control("valorey"), stored_[i] ? valueText(py_[i]) : "");
    setText(control("contat"), std::to_string(pointIndex_ - 1));
    setFocus("valorex");
}

// Stores the boxes into slot pointIndex_ and advances. A point only typed, not stepped past, is
// not stored, and fitPoints leaves it out.
void GraphWindow::pointUp() {
    if (pointIndex_ >= lastIndex) {
        program_.platform().beep();
        return;
    }
    const auto i = static_cast<std::size_t>(pointIndex_);
    px_[i] = readNumber(control("valorex").caption);
    py_[i] = readNumber(control("valorey").caption);
    stored_[i] = true;
    ++pointIndex_;
    showPoint();
}

void GraphWindow::pointDown() {
    // Moving back discards what was typed in the boxes.
    if (pointIndex_ <= firstPoint) {
        program_.platform().beep();
        return;
    }
    --pointIndex_;
    showPoint();
}

void GraphWindow::clearPoints() {
    program_.playKeySound();
    stored_.fill(false);
    px_.fill(0);
    py_.fill(0);
    setText(control("valorex"), "");
    setText(control("valorey"), "");
    pointIndex_ = firstPoint;
    setText(control("contat"), "1");
}

void GraphWindow::fitPoints() {
    // Only the slots before pointIndex_ are fitted. A failure is shown with its run-time error
    // number, and the range is taken from the data.
    const int n = pointIndex_ - firstPoint;
    std::vector<double> xs, ys;
    for (int k = firstPoint; k < firstPoint + n; ++k) {
        xs.push_back(px_[static_cast<std::size_t>(k)]);
        ys.push_back(py_[static_cast<std::size_t>(k)]);
    }
    const auto result = fitCurves(xs, ys);
    if (const auto* failure = std::get_if<FitFailure>(&result)) {
        const int e = failure->runtimeError;
        return unforeseenError(e, main().faultDescription(e));
    }
    fits_ = std::get<std::vector<CurveFit>>(result);
    haveFits_ = true;
    const DataRange r = dataRange(xs, ys);
    range_ = {r.xmin, r.xmax, r.ymin, r.ymax};
    haveRange_ = true;
    showFit();
    commonEnd();
}

// The points, the first fit's r^2 and formula, and its curve.
void GraphWindow::showFit() {
    MainWindow& m = main();
    drawAxisLabels();
    std::vector<DrawOp>& ops = control("graf").drawing;
    for (int k = firstPoint; k < pointIndex_; ++k) {
        const auto i = static_cast<std::size_t>(k);
        // Each stored point becomes a red circle of 25 twips.
        if (auto c = plot::circle(plot::px(range_, px_[i]), plot::py(range_, py_[i]), circleRadius, plot::red))
            ops.push_back(*c);
    }
    // precisione shows the first six characters of r^2.
    setText(control("precisione"), valueText(fits_[0].r2).substr(0, 6));
    // The fit's formula becomes the display's text, so plotFormula evaluates and draws that fit.
    m.setText(m.control("display"), fits_[0].formula);
    plotFormula();
}

void GraphWindow::unforeseenError(int runtimeError, const std::string& description) {
    program_.platform().beep();
    program_.platform().messageBox(program_.text(textUnforeseen) + "\r\n" + program_.text(textError) +
                                       std::to_string(runtimeError) + ": " + description,
                                   MsgButtons::Ok, MsgIcon::Critical, caption);
    // After the message, the run's state is put back as after any other run.
    commonEnd();
}

// ---- Saving -------------------------------------------------------------------------------

void GraphWindow::savePlot() {
    Platform& platform = program_.platform();
    const DateTime t = platform.now();
    char stamp[40];
    // Each field is reduced to its width, so the stamp always fits the buffer.
    std::snprintf(stamp, sizeof stamp, "%04d%02d%02d-%02d%02d%02d", t.year % 10000, t.month % 100, t.day % 100,
                  t.hour % 100, t.minute % 100, t.second % 100);
    const std::filesystem::path file = platform.programDir() / ("grafico-" + std::string(stamp) + ".png");
    // The picture is saved in the program's folder, and a message reports either outcome with the
    // file's path.
    if (platform.savePicture(*this, control("graf"), file))
        platform.messageBox(program_.text(textPlotSaved) + file.string(), MsgButtons::Ok, MsgIcon::Information, caption);
    else
        platform.messageBox(program_.text(textPlotNotSaved) + file.string(), MsgButtons::Ok, MsgIcon::Exclamation,
                            caption);
}

}  // namespace nubo
