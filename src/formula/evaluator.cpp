// The formula evaluator: the computation as a whole, the reference and
// substitution passes, boxes, errors and the progress display.
#include "formula/evaluator.h"
#include "core/runtime_errors.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <stdexcept>
#include <vector>

#include "formula/formula_syntax.h"
#include "formula/value_text.h"

namespace nubo {

using namespace syntax;

namespace {

constexpr int textOperatorMissing = 4030;
constexpr int textEmpty = 4036;

}  // namespace

FormulaEvaluator::FormulaEvaluator(FormulaHost& host) : angleFactor(angleFactorFor(false)), host_(host) {}

// ---- State changes -----------------------------------------------------------

void FormulaEvaluator::setFormula(const std::string& text) {
    page().formula = text;
    page().formulaChecked = false;
    boxEvaluated.fill(false);
}

void FormulaEvaluator::setBoxText(int k, const std::string& text) {
    const auto i = static_cast<std::size_t>(k);
    page().boxText[i] = text;
    page().boxChecked[i] = false;
    boxWork[i] = text;
    boxEvaluated[i] = false;
}

void FormulaEvaluator::storeText(int k, const std::string& text) {
    const auto i = static_cast<std::size_t>(k);
    page().storedText[i] = text;
    page().storedChecked[i] = false;
}

void FormulaEvaluator::selectPage(int pageNumber) {
    currentPage = std::clamp(pageNumber, 0, pageCount - 1);
    boxWork = page().boxText;
    boxEvaluated.fill(false);
}

void FormulaEvaluator::setAngleUnit(bool radians) {
    angleFactor = angleFactorFor(radians);
    for (FormulaPage& p : pages) {
        p.boxChecked.fill(false);
        p.storedChecked.fill(false);
    }
}

std::string FormulaEvaluator::boxName(int k) const {
    return std::string(1, (constantsNaming ? constantNames : registerNames)[static_cast<std::size_t>(k)]);
}

// ---- The computation -----------------------------------------------------------

void FormulaEvaluator::beginComputation() {
    computing_ = true;
    stepsUntilClock_ = 0;
    phaseWidth_ = 0;
    if (longWork_) return;  // the delay counts from the start of the work
    progressShown_ = false;
    lastRefresh_ = host_.seconds();
}

void FormulaEvaluator::endComputation() {
    phaseBarActive = false;
    computing_ = false;
    display_ = nullptr;
    if (longWork_) return;  // the progress display stays up until the work ends
    host_.hideProgress();
    progressShown_ = false;
}

void FormulaEvaluator::beginLongWork() {
    longWork_ = true;
    progressShown_ = false;
    compiledUntilClock_ = compiledClockInterval;
    lastRefresh_ = host_.seconds();
}

void FormulaEvaluator::endLongWork() {
    longWork_ = false;
    progressShown_ = false;
    phaseBarActive = false;
    progressDelay = 5;
    host_.hideProgress();
}

void FormulaEvaluator::evaluateFormula(const std::string& display) {
    if (!externalX) {
        // Box w starts again from its text, so it no longer holds its value.
        boxWork[0] = page().boxText[0];
        boxEvaluated[0] = false;
    }
    if (stopRequested) {
        stop();
        return;
    }
    evaluationAborted = false;
    beginComputation();
    display_ = &display;
    try {
        if (!page().formulaChecked && !checkFormula(display)) endByCheck();
        if (!(fastPath && evaluateCompiled(display))) {
            std::string text = referencePass(display, Phase::References);
            text = substitutionPass(text, -1, Phase::Substitution);
            phaseBarActive = true;
            reduceParentheses(text);
        }
    } catch (const Ended&) {
    } catch (const std::bad_alloc&) {
        reportFault(0, runtime::outOfMemory);
    } catch (const std::length_error&) {
        reportFault(0, runtime::outOfMemory);
    }
    endComputation();
}

std::optional<double> FormulaEvaluator::evaluateText(const std::string& text) {
    beginComputation();
    std::optional<double> value;
    try {
        std::string t = referencePass(text, Phase::None);
        t = substitutionPass(t, -1, Phase::None);
        value = reduceParentheses(t);
    } catch (const Ended&) {
    } catch (const std::bad_alloc&) {
        reportFault(0, runtime::outOfMemory);
    } catch (const std::length_error&) {
        reportFault(0, runtime::outOfMemory);
    }
    endComputation();
    return value;
}

void FormulaEvaluator::stop() {
    stopRequested = true;
    host_.hideProgress();
    phaseBarActive = false;
}

// ---- Reference pass --------------------------------------------------------------

// "Rcl" and one character are replaced by the text they name; an inserted
// text is not scanned again, so references never chain.
std::string FormulaEvaluator::referencePass(std::string_view original, Phase phase) {
    std::string compact;
    std::string_view text = original;
    if (original.find(' ') != std::string_view::npos) {
        compact = withoutSpaces(original);
        text = compact;
    }
    const std::size_t n = text.size();
    std::string out;
    out.reserve(n);
    for (std::size_t i = 0; i < n;) {
        // Up to the next R or r, nothing changes.
        std::size_t plain = 0;
        while (i + plain < n && text[i + plain] != 'R' && text[i + plain] != 'r') ++plain;
        if (plain > 0) {
            out.append(text, i, plain);
            i += plain;
            progressStep(phase, i, n, static_cast<int>(plain));
            continue;
        }
        progressStep(phase, i, n);
        if (i + 3 < n && isRclAt(text, i)) {
            out += resolveReference(text[i + 3]);
            if (out.size() > maxTextLength) fail(0, runtime::outOfMemory);
            i += 4;
        } else {
            out += text[i++];
        }
    }
    progressStep(phase, n, n);
    return out;
}

std::string FormulaEvaluator::resolveReference(char c) {
    if (const int slot = indexIn(registerLetters, c); slot >= 0) {
        const auto k = static_cast<std::size_t>(slot);
        if (!page().storedChecked[k] && !checkStoredText(slot)) endByCheck();
        std::string text = page().storedText[k];
        std::replace(text.begin(), text.end(), ',', '.');
        return text;
    }
    if (indexIn(constantLetters, c) >= 0) return valueText(finite(host_.stackValue(upper(c))));
    if (c >= '0' && c <= '9') return valueText(finite(host_.memoryValue(c - '0')));
    return {};
}

// ---- Substitution pass -------------------------------------------------------------

// Boxes and pi become numbers, "," becomes "." and spaces go; names are
// copied whole so that their letters are not taken for boxes. `box` is the
// box whose text this is, or -1 for the formula.
std::string FormulaEvaluator::substitutionPass(std::string_view text, int box, Phase phase) {
    const std::size_t n = text.size();
    std::string out;
    out.reserve(n + 16);
    for (std::size_t i = 0; i < n;) {
        progressStep(phase, i, n);
        const char c = text[i];
        if (c == ',') {
            out += '.';
            ++i;
            continue;
        }
        if (c == ' ') {
            ++i;
            continue;
        }
        if (isAsciiLetter(c) || c == '/') {
            if (const auto name = functionNameAt(text, i)) {
                out.append(text, i, name->length);
                i += name->length;
                continue;
            }
            if (isRclAt(text, i)) {
                out.append(text, i, 3);
                i += 3;
                continue;
            }
        }
        if (c == 'p' || c == 'P') {
            out += valueText(piConstant(angleFactor));
            i += 2;
            continue;
        }
        if (const int k = boxOfLetter(c); k >= 0) {
            if (i + 1 < n && std::string_view("+-*/^)").find(text[i + 1]) == std::string_view::npos)
                substitutionError(host_.text(textOperatorMissing));
            out += boxValueText(k, box);
            if (out.size() > maxTextLength) fail(0, runtime::outOfMemory);
            ++i;
            continue;
        }
        out += c;  // digits, '.', operators, parentheses, '!', '%', 'e', 'E', ...
        ++i;
    }
    progressStep(phase, n, n);
    return out;
}

// The text that replaces the letter of box k. In the formula the box is
// evaluated first; in a box text (inBox >= 0) its current working text is
// read as it stands, so that box texts never evaluate each other.
std::string FormulaEvaluator::boxValueText(int k, int inBox) {
    if (inBox < 0) return valueText(boxValue(k));
    const auto i = static_cast<std::size_t>(k);
    if (!page().boxChecked[i] && !checkBox(k)) endByCheck();
    if (isBlank(boxWork[i])) substitutionError("Box " + boxName(k) + " - " + host_.text(textEmpty));
    if (!boxEvaluated[i] && !(k == 0 && externalX)) {
        std::string raw = withoutSpaces(boxWork[i]);
        std::replace(raw.begin(), raw.end(), ',', '.');
        return valueText(finite(leadingNumber(raw)));
    }
    return valueText(finite(leadingNumber(boxWork[i])));
}

// The value box k's letter stands for in the formula: the box is evaluated
// first.
double FormulaEvaluator::boxValue(int k) {
    const auto i = static_cast<std::size_t>(k);
    if (!boxEvaluated[i] && !(k == 0 && externalX)) evaluateBox(k);
    if (isBlank(boxWork[i])) substitutionError("Box " + boxName(k) + " - " + host_.text(textEmpty));
    return finite(leadingNumber(boxWork[i]));
}

void FormulaEvaluator::evaluateBox(int k) {
    const auto i = static_cast<std::size_t>(k);
    if (!page().boxChecked[i] && !checkBox(k)) endByCheck();
    if (isBlank(boxWork[i])) {
        boxEvaluated[i] = true;
        return;
    }
    std::string text = referencePass(boxWork[i], Phase::None);
    text = substitutionPass(text, k, Phase::None);
    boxWork[i] = valueText(reduceParentheses(text));
    boxEvaluated[i] = true;
}

// ---- Compiled formulas -------------------------------------------------------------

// The formula as a compiled formula, when it has one: the boxes are
// substituted as the substitution pass does, then the compiled steps run and
// their results go to the host as evaluateFlat sends them. False when the
// formula is to be rewritten as text; the boxes substituted so far are then
// evaluated already, and substituting them again changes nothing.
bool FormulaEvaluator::evaluateCompiled(const std::string& display) {
    if (!compiledKnown_ || compiledText_ != display) {
        compiledOk_ = compiled_.assign(display);
        compiledText_ = display;
        compiledKnown_ = true;
    }
    if (!compiledOk_) return false;
    std::array<double, boxCount> values{};
    for (int k : compiled_.boxes()) values[static_cast<std::size_t>(k)] = boxValue(k);
    compiledResults_.clear();
    const CompiledFormula::Outcome outcome = compiled_.run(values, angleFactor, compiledResults_);
    if (outcome.kind == CompiledFormula::Outcome::Kind::Unsure) return false;
    phaseBarActive = true;
    // One run is too short to need the clock; long work reads it once in so
    // many runs. The progress display then stands as at the end of the last
    // pass, and a Stop pressed meanwhile leaves no result.
    if (longWork_ && --compiledUntilClock_ <= 0) {
        compiledUntilClock_ = compiledClockInterval;
        const std::size_t length = display.size();
        checkClock(Phase::Sums, length, length);
    }
    for (double value : compiledResults_) host_.setResult(value);
    if (!compiledResults_.empty() && page().formula != display) page().formula = display;
    if (outcome.kind == CompiledFormula::Outcome::Kind::Failed) fail(outcome.errorCode, outcome.runtimeError);
    return true;
}

// ---- Errors ------------------------------------------------------------------------

// A message of the substitution pass: no result, and the formula is
// checked again next time.
void FormulaEvaluator::substitutionError(const std::string& message) {
    host_.checkMessage(message);
    evaluationAborted = true;
    page().formulaChecked = false;
    progressDelay = 5;
    host_.hideProgress();
    throw Ended{};
}

void FormulaEvaluator::reportFault(int errorCode, int runtimeError) {
    host_.reportError(errorCode, runtimeError);
    errorSeen = true;
}

void FormulaEvaluator::fail(int errorCode, int runtimeError) {
    reportFault(errorCode, runtimeError);
    throw Ended{};
}

// A check has given its message: the computation ends as after Stop.
void FormulaEvaluator::endByCheck() {
    stopRequested = true;
    throw Ended{};
}

double FormulaEvaluator::finite(double value) {
    if (!std::isfinite(value)) fail(0, runtime::overflow);
    return value;
}

// ---- Progress ----------------------------------------------------------------------

// The progress display refreshes once the delay has passed: 5 s before the
// first refresh of a computation, then 1 s.
void FormulaEvaluator::checkClock(Phase phase, std::size_t position, std::size_t length) {
    const double now = host_.seconds();
    if (now - lastRefresh_ < progressDelay) return;
    if (!progressShown_) {
        host_.showProgress();
        progressShown_ = true;
    }
    lastRefresh_ = now;
    host_.processEvents();
    if (stopRequested) throw Ended{};
    const double fraction = length == 0 ? 1.0 : std::min(1.0, static_cast<double>(position) / static_cast<double>(length));
    // The reference and substitution passes of the formula are phases 1 and
    // 2; the passes of the final evaluation are 3 to 6.
    const bool moves = phase == Phase::References || phase == Phase::Substitution ||
                       (phaseBarActive && phase != Phase::None);
    if (moves) {
        const double phaseLength = phaseBarWidth / 6;
        const double start = phaseLength * (static_cast<int>(phase) - 1);
        phaseWidth_ = std::max(phaseWidth_, std::min(start + phaseLength * fraction, start + phaseLength));
    }
    host_.setProgressBars(phaseWidth_, positionBarWidth * fraction);
    progressDelay = 1;
}

}  // namespace nubo
