// The syntax checks of formulas, box texts and stored texts. They run once
// per change (the pages keep their flags), so that a graph or an integral
// evaluates the same formula many times without checking it again.
#include <string>

#include "formula/evaluator.h"
#include "formula/formula_syntax.h"

namespace nubo {

using namespace syntax;

namespace {

constexpr int textOperatorMissing = 4030;
constexpr int textWrongParenthesis = 4031;
constexpr int textTooManyOpen = 4032;
constexpr int textRecallsItself = 4035;
constexpr int textEmpty = 4036;
constexpr int textMemory = 4049;

// A character after "Rcl" that names a box slot, a stack register or a memory.
bool namesReference(char c) { return boxOfLetter(c) >= 0 || isDigit(c); }

}  // namespace

bool FormulaEvaluator::checkFormula(const std::string& text) {
    if (const auto failure = walk(text, CheckKind::Formula, -1)) return checkFailure(host_.text(failure->textId));
    page().formulaChecked = true;
    return true;
}

bool FormulaEvaluator::checkBox(int k) {
    const auto i = static_cast<std::size_t>(k);
    if (const auto failure = walk(page().boxText[i], CheckKind::Box, k)) {
        const int named = failure->namedBox >= 0 ? failure->namedBox : k;
        return checkFailure("Box " + boxName(named) + " - " + host_.text(failure->textId));
    }
    page().boxChecked[i] = true;
    return true;
}

bool FormulaEvaluator::checkStoredText(int k) {
    const auto i = static_cast<std::size_t>(k);
    const std::string& text = page().storedText[i];
    std::optional<CheckFailure> failure;
    if (isBlank(text))
        failure = CheckFailure{textEmpty};
    else
        failure = walk(text, CheckKind::Stored, k);
    if (failure)
        return checkFailure(host_.text(textMemory) + std::string(1, registerNames[i]) + " - " + host_.text(failure->textId));
    page().storedChecked[i] = true;
    return true;
}

// The message of a failed check; the caller ends the computation.
bool FormulaEvaluator::checkFailure(const std::string& message) {
    host_.checkMessage(message);
    evaluationAborted = true;
    progressDelay = 5;
    host_.hideProgress();
    return false;
}

// One walk over the text as it will be read (spaces dropped). `operand` says
// that the text so far ends with an operand (a number, a box letter, a
// constant, a reference, ")", "!" or "%"): what follows it must be an
// operator, ")" or a postfix sign, or the computation would run two operands
// together.
std::optional<FormulaEvaluator::CheckFailure> FormulaEvaluator::walk(std::string_view original, CheckKind kind, int slot) {
    const std::string text = withoutSpaces(original);
    const std::size_t n = text.size();
    int depth = 0, opened = 0;
    bool operand = false;
    for (std::size_t i = 0; i < n;) {
        progressStep(Phase::None, i, n);
        const char c = text[i];
        if (isAsciiLetter(c) || c == '/') {
            if (const auto name = functionNameAt(text, i)) {
                if (operand) return CheckFailure{textOperatorMissing};
                i += name->length;
                continue;
            }
        }
        if (isRclAt(text, i)) {
            if (operand || i + 3 >= n) return CheckFailure{textOperatorMissing};
            const char target = text[i + 3];
            if (kind == CheckKind::Stored) {
                // Stored texts are inserted as they stand: a reference in
                // them would never be resolved.
                const int k = indexIn(registerLetters, target);
                const bool itself = k == slot || k == 0 || upper(target) == 'X';
                return CheckFailure{itself ? textRecallsItself : textOperatorMissing};
            }
            if (!namesReference(target)) return CheckFailure{textOperatorMissing};
            i += 4;
            operand = true;
            continue;
        }
        if (isDigit(c) || c == '.' || c == ',') {
            if (operand) return CheckFailure{textOperatorMissing};
            while (i < n && (isDigit(text[i]) || text[i] == '.' || text[i] == ',')) ++i;
            if (i < n && text[i] == 'e') return CheckFailure{textOperatorMissing};
            if (i < n && text[i] == 'E') {
                std::size_t j = i + 1;
                if (j < n && (text[j] == '+' || text[j] == '-')) ++j;
                if (j >= n || !isDigit(text[j])) return CheckFailure{textOperatorMissing};
                while (j < n && isDigit(text[j])) ++j;
                i = j;
            }
            operand = true;
            continue;
        }
        if (c == '(') {
            if (operand) return CheckFailure{textOperatorMissing};
            if (++opened > maxOpenParentheses) return CheckFailure{textTooManyOpen};
            ++depth;
            ++i;
            continue;
        }
        if (c == ')') {
            if (--depth < 0) return CheckFailure{textWrongParenthesis};
            operand = true;
            ++i;
            continue;
        }
        if (isOperator(c)) {
            operand = false;
            ++i;
            continue;
        }
        if (c == '!' || c == '%') {
            if (!operand) return CheckFailure{textOperatorMissing};
            ++i;
            continue;
        }
        if (c == 'p' || c == 'P') {  // pi: p and one more letter
            if (operand || i + 1 >= n || !isAsciiLetter(text[i + 1])) return CheckFailure{textOperatorMissing};
            i += 2;
            operand = true;
            continue;
        }
        if (c == 'e') {
            if (operand) return CheckFailure{textOperatorMissing};
            ++i;
            operand = true;
            continue;
        }
        if (const int k = boxOfLetter(c); k >= 0) {
            if (operand) return CheckFailure{textOperatorMissing};
            if (kind != CheckKind::Formula) {
                const char next = i + 1 < n ? text[i + 1] : '\0';
                const bool standsAlone = next == '\0' || isOperator(next) || next == ')';
                if (standsAlone && (k == slot || k == 0)) return CheckFailure{textRecallsItself};
                if (kind == CheckKind::Box && indexIn(registerLetters, c) >= 0 &&
                    isBlank(page().boxText[static_cast<std::size_t>(k)]))
                    return CheckFailure{textEmpty, k};
            }
            ++i;
            operand = true;
            continue;
        }
        // Letters that name nothing, "E" outside a number, other characters.
        return CheckFailure{textOperatorMissing};
    }
    if (depth > 0) return CheckFailure{textTooManyOpen};
    return std::nullopt;
}

}  // namespace nubo
