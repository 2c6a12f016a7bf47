// The evaluation proper: parenthesised groups, then the name pass and the
// three operator passes over a text without parentheses.
#include <algorithm>
#include <cmath>

#include "formula/evaluator.h"
#include "core/runtime_errors.h"
#include "formula/formula_syntax.h"
#include "formula/value_text.h"

namespace nubo {

using namespace syntax;

namespace {

constexpr int codeUnbalanced = 1;

// The text a function argument or a right operand takes: its first character
// always (so that a sign may follow the name or the operator), then digits,
// '.', ',' and an "E" with the sign or digit after it.
std::size_t operandLength(std::string_view text) {
    if (text.empty()) return 0;
    std::size_t i = 1;
    while (i < text.size()) {
        const char c = text[i];
        if (isDigit(c) || c == '.' || c == ',') {
            ++i;
        } else if (c == 'E' && i + 1 < text.size() && (text[i + 1] == '+' || text[i + 1] == '-')) {
            i += 2;
        } else if (c == 'E' && i + 1 < text.size() && isDigit(text[i + 1])) {
            ++i;
        } else {
            break;
        }
    }
    return i;
}

// Where the left operand of an operator starts, reading back from the end of
// `text`: digits, '.', ',' and "E" (with the sign after an E), and a '-' that
// stands first or directly after an operator.
std::size_t leftOperandStart(std::string_view text) {
    std::size_t j = text.size();
    while (j > 0) {
        const char c = text[j - 1];
        if (isDigit(c) || c == '.' || c == ',' || c == 'E') {
            --j;
        } else if ((c == '+' || c == '-') && j >= 2 && text[j - 2] == 'E') {
            j -= 2;
        } else {
            break;
        }
    }
    if (j > 0 && text[j - 1] == '-' && (j == 1 || isOperator(text[j - 2]))) --j;
    return j;
}

// "E", its sign and its digits.
std::size_t exponentLength(std::string_view text) {
    std::size_t i = 1;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    while (i < text.size() && isDigit(text[i])) ++i;
    return i;
}

bool mayStartName(char c) { return isAsciiLetter(c) || c == '/'; }

}  // namespace

// ---- Groups ------------------------------------------------------------------------

// The last "(" with the first ")" after it, again and again; the innermost
// group on the right goes first, so (1+1)*(2+2) evaluates 2+2, then 1+1.
double FormulaEvaluator::reduceParentheses(const std::string& text) {
    if (stopRequested) throw Ended{};
    const bool savedPhaseBar = phaseBarActive;
    phaseBarActive = false;
    if (std::count(text.begin(), text.end(), '(') != std::count(text.begin(), text.end(), ')'))
        fail(codeUnbalanced, 0);
    EditText& t = groups_;
    t.assign(text);
    t.moveTo(text.size());
    for (;;) {
        const std::size_t open = t.behind().rfind('(');
        if (open == std::string_view::npos) break;
        t.moveTo(open + 1);
        const std::size_t close = t.ahead().find(')');
        if (close == std::string_view::npos) fail(codeUnbalanced, 0);
        progressStep(Phase::None, t.position(), t.size());
        // The group's characters stay where they are until the next insertion.
        const std::string_view inner = t.ahead().substr(0, close);
        t.dropAhead(close + 1);
        t.truncateBehind(open);
        const double value = evaluateFlat(inner);
        t.insertAhead(valueText(value));
    }
    phaseBarActive = savedPhaseBar;
    t.rewind();
    return evaluateFlat(t.ahead());
}

// ---- A text without parentheses -------------------------------------------------

double FormulaEvaluator::evaluateFlat(std::string_view text) {
    if (stopRequested) throw Ended{};
    marked_ = false;
    EditText& t = flat_;
    t.assign(text);
    namePass(t);
    operatorPass(t, Phase::Powers, '^', '^');
    operatorPass(t, Phase::Products, '*', '/');
    operatorPass(t, Phase::Sums, '+', '-');
    // The last operation in full precision; a text without one is read.
    double value = marked_ ? lastValue_ : finite(leadingNumber(t.behind()));
    if (value == 0) value = 0;  // no -0
    host_.setResult(value);
    if (display_) page().formula = *display_;
    return value;
}

// Functions, "e", "!" and "%" from the left. A name's value replaces the name
// and its argument and the scan goes on one character further; a postfix
// sign's value replaces the number and the sign and the scan looks at the
// same position again.
void FormulaEvaluator::namePass(EditText& t) {
    while (!t.atEnd()) {
        const std::string_view rest = t.ahead();
        // Digits, points, operators: nothing to do there.
        std::size_t plain = 0;
        while (plain < rest.size() && !mayStartName(rest[plain]) && rest[plain] != '!' && rest[plain] != '%') ++plain;
        if (plain > 0) {
            t.advance(plain);
            progressStep(Phase::Names, t.position(), t.size(), static_cast<int>(plain));
            continue;
        }
        progressStep(Phase::Names, t.position(), t.size());
        const char c = rest.front();
        if (const auto name = functionNameAt(rest, 0)) {
            applyName(t, *name);
        } else if (c == '!' || c == '%') {
            applyPostfix(t, c);
        } else if (c == 'e') {
            const std::size_t p = t.position();
            t.dropAhead(1);
            t.insertAhead(valueText(eConstant()));
            t.moveTo(p + 1);
        } else if (c == 'E') {
            t.advance(exponentLength(rest));  // a number's exponent is stepped over
        } else {
            t.advance(1);
        }
    }
    progressStep(Phase::Names, t.size(), t.size());
}

void FormulaEvaluator::applyName(EditText& t, const FunctionName& name) {
    const std::size_t p = t.position();
    const std::string_view argument = t.ahead().substr(name.length);
    const std::size_t taken = operandLength(argument);
    double y = functionValue(applyFunction(name.function, leadingNumber(argument.substr(0, taken)), angleFactor));
    t.dropAhead(name.length + taken);
    // A sign in front of a name at the start is the sign of its value.
    if (p == 1 && t.behind().front() == '-') {
        y = -y;
        t.eraseFirst();
    }
    mark(y);
    t.insertAhead(valueText(y));
    t.moveTo(p + 1);
}

void FormulaEvaluator::applyPostfix(EditText& t, char sign) {
    const std::size_t p = t.position();
    const std::string_view before = t.behind();
    std::size_t s = p;
    while (s > 0 && (isDigit(before[s - 1]) || before[s - 1] == '.' || before[s - 1] == ',')) --s;
    const double x = leadingNumber(before.substr(s));
    double y = sign == '!' ? functionValue(factorial(x)) : x / 100;
    t.truncateBehind(s);
    t.dropAhead(1);
    if (s == 1 && t.behind().front() == '-') {
        y = -y;
        t.eraseFirst();
    }
    mark(y);
    t.insertAhead(valueText(y));
    t.moveTo(p);
}

// One operator pass. It starts at the second character (a sign in first
// place is never an operator) and goes on after each inserted result, so
// operators of one pass group from the left: 2^3^2 is 64.
void FormulaEvaluator::operatorPass(EditText& t, Phase phase, char op1, char op2) {
    t.rewind();
    t.advance(1);
    while (!t.atEnd()) {
        const std::string_view rest = t.ahead();
        std::size_t k = 0;
        while (k < rest.size() && rest[k] != op1 && rest[k] != op2) ++k;
        if (k > 0) {
            t.advance(k);
            progressStep(phase, t.position(), t.size(), static_cast<int>(k));
            continue;
        }
        progressStep(phase, t.position(), t.size());
        // In the sum pass a sign after "E" belongs to an exponent.
        if (phase == Phase::Sums && t.behind().back() == 'E')
            t.advance(1);
        else
            applyOperator(t, rest.front());
    }
    progressStep(phase, t.size(), t.size());
}

void FormulaEvaluator::applyOperator(EditText& t, char op) {
    const std::string_view right = t.ahead().substr(1);
    const std::size_t rightLength = operandLength(right);
    const double b = leadingNumber(right.substr(0, rightLength));
    const std::size_t start = leftOperandStart(t.behind());
    const double a = leadingNumber(t.behind().substr(start));
    const double r = functionValue(operatorResult(op, a, b));
    mark(r);
    t.truncateBehind(start);
    t.dropAhead(1 + rightLength);
    t.appendBehind(valueText(r));
}

double FormulaEvaluator::functionValue(const FunctionResult& result) {
    if (!result.ok()) fail(result.errorCode, result.runtimeError);
    return finite(result.value);
}

void FormulaEvaluator::mark(double value) {
    marked_ = true;
    lastValue_ = value;
}

}  // namespace nubo
