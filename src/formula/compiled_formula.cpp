/*
 * Compiles a formula text into a flat list of steps over numbered value slots, then runs those
 * steps for given box values. Compiling strips spaces and splits the text into numbers, box
 * letters, pi, e, function names, parentheses and operators, giving each constant, box and pi a
 * slot. It then lowers each parenthesised group, last "(" first, through flat into function steps,
 * then operator steps by precedence, then a Result step whose slot replaces the group in the text
 * around it. A final pass marks which slots a later step reads as text, so run rounds only those
 * to their fifteen-digit reading.
 */
#include "formula/compiled_formula.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/runtime_errors.h"
#include "formula/formula_syntax.h"
#include "formula/value_text.h"

namespace nubo {

using namespace syntax;

// Writes into the formula it holds; its list references alias that formula's scratch, so every
// assign reuses the same buffers.
class CompiledFormula::Compiler {
public:
    explicit Compiler(CompiledFormula& f) : f_(f) {}

    bool compile(std::string_view formula);

private:
    // A constant's text is already its reading, so value and read both hold the number read, and
    // its slot never changes at run.
    int constant(double read) {
        f_.values_.push_back(Value{read, read, read < 0});
        return static_cast<int>(f_.values_.size()) - 1;
    }
    // An empty slot that run fills: a box, pi or a step's result.
    int newSlot() {
        f_.values_.emplace_back();
        return static_cast<int>(f_.values_.size()) - 1;
    }
    bool tokenize(std::string_view text);
    std::optional<int> flat(const std::vector<Token>& tokens);

    // Declared before the references below, which are bound from it in declaration order.
    CompiledFormula& f_;
    std::vector<Token>& tokens_ = f_.scratch_.tokens;
    std::vector<Token>& contents_ = f_.scratch_.contents;
    std::vector<Operand>& operands_ = f_.scratch_.operands;
    std::vector<Operand>& left_ = f_.scratch_.left;
    std::vector<char>& operators_ = f_.scratch_.operators;
    std::vector<char>& rest_ = f_.scratch_.rest;
};

std::optional<CompiledFormula> CompiledFormula::compile(std::string_view formula) {
    CompiledFormula f;
    if (!f.assign(formula)) return std::nullopt;
    return f;
}

// Every list is reset first; on failure steps_ and boxes_ are emptied, so a run after a failed
// assign executes no step and fills no box.
bool CompiledFormula::assign(std::string_view formula) {
    steps_.clear();
    values_.clear();
    // -1 marks a box not yet used; its first use allocates a slot and appends it to boxes_.
    boxSlot_.fill(-1);
    boxes_.clear();
    piSlot_ = -1;
    Compiler c(*this);
    if (c.compile(formula)) return true;
    steps_.clear();
    boxes_.clear();
    return false;
}

// The tokens of the text as the substitution pass leaves it: names copied
// whole, pi and box letters as values, "," as the decimal mark.
bool CompiledFormula::Compiler::tokenize(std::string_view text) {
    const std::size_t n = text.size();
    for (std::size_t i = 0; i < n;) {
        const char c = text[i];
        if (isAsciiLetter(c) || c == '/') {
            // Names are tried before pi and box letters, so a name that begins with a box letter
            // is read as the name.
            if (const auto name = functionNameAt(text, i)) {
                tokens_.push_back(Token{Token::Kind::Name, 0, name->function});
                i += name->length;
                continue;
            }
            if (isRclAt(text, i)) return false;
        }
        // Pi is "p" or "P" followed by any letter, two characters in all; every occurrence shares
        // one slot.
        if (c == 'p' || c == 'P') {
            if (i + 1 >= n || !isAsciiLetter(text[i + 1])) return false;
            if (f_.piSlot_ < 0) f_.piSlot_ = newSlot();
            tokens_.push_back(Token{Token::Kind::Value, 0, {}, f_.piSlot_});
            i += 2;
            continue;
        }
        // Repeated uses of a letter share its slot: "a+a" gives one slot and boxes_ holds its box
        // once.
        if (const int k = isAsciiLetter(c) ? boxOfLetter(c) : -1; k >= 0) {
            // A box letter must be followed by an operator or ")".
            if (i + 1 < n && !isOperator(text[i + 1]) && text[i + 1] != ')') return false;
            int& slot = f_.boxSlot_[static_cast<std::size_t>(k)];
            if (slot < 0) {
                slot = newSlot();
                f_.boxes_.push_back(k);
            }
            tokens_.push_back(Token{Token::Kind::Value, 0, {}, slot});
            ++i;
            continue;
        }
        // Only lower-case "e"; each occurrence gets its own constant, and the kind E is kept apart
        // because flat refuses it as a name's argument.
        if (c == 'e') {
            tokens_.push_back(Token{Token::Kind::E, 0, {}, constant(fifteenDigitValue(eConstant()))});
            ++i;
            continue;
        }
        // Digits, "." and "," then an optional "E", sign and at least one digit: "1,5E-3" becomes
        // "1.5E-3", while "2E" and "2E+" fail.
        if (isDigit(c) || c == '.' || c == ',') {
            std::size_t j = i;
            while (j < n && (isDigit(text[j]) || text[j] == '.' || text[j] == ',')) ++j;
            if (j < n && text[j] == 'E') {
                std::size_t k = j + 1;
                if (k < n && (text[k] == '+' || text[k] == '-')) ++k;
                if (k >= n || !isDigit(text[k])) return false;
                while (k < n && isDigit(text[k])) ++k;
                j = k;
            }
            std::string number(text.substr(i, j - i));
            std::replace(number.begin(), number.end(), ',', '.');
            // One number, read whole: not "1.2.3" nor ".".
            if (numberLength(number) != number.size()) return false;
            tokens_.push_back(Token{Token::Kind::Number, 0, {}, constant(leadingNumber(number))});
            i = j;
            continue;
        }
        if (c == '(' || c == ')') {
            tokens_.push_back(Token{c == '(' ? Token::Kind::Open : Token::Kind::Close});
            ++i;
            continue;
        }
        if (isOperator(c)) {
            tokens_.push_back(Token{Token::Kind::Operator, c});
            ++i;
            continue;
        }
        return false;  // "!", "%", "E" outside a number, letters that name nothing, other characters
    }
    return true;
}

// The groups in the evaluator's order, the last "(" first, then the rest.
bool CompiledFormula::Compiler::compile(std::string_view formula) {
    if (formula.size() > maxLength) return false;
    Scratch& scratch = f_.scratch_;
    std::string& compact = scratch.compact;
    compact.clear();
    // Spaces are dropped before tokenizing, so "1 2" reads as the number 12.
    for (char c : formula)
        if (c != ' ') compact += c;
    tokens_.clear();
    if (!tokenize(compact)) return false;
    const std::size_t n = tokens_.size();
    std::vector<std::size_t>& close = scratch.close;
    std::vector<std::size_t>& opens = scratch.opens;
    // close[i] is the index of the ")" matching the "(" at i; opens lists the "(" in text order.
    close.assign(n, 0);
    opens.clear();
    {
        std::vector<std::size_t>& stack = scratch.stack;
        stack.clear();
        for (std::size_t i = 0; i < n; ++i) {
            if (tokens_[i].kind == Token::Kind::Open) {
                stack.push_back(i);
                opens.push_back(i);
            } else if (tokens_[i].kind == Token::Kind::Close) {
                if (stack.empty()) return false;
                close[stack.back()] = i;
                stack.pop_back();
            }
        }
        if (!stack.empty()) return false;
    }
    std::vector<int>& groupSlot = scratch.groupSlot;
    groupSlot.assign(n, -1);
    // The tokens from `from` to `to` with the groups inside already
    // evaluated taking their result's place.
    auto contents = [&](std::size_t from, std::size_t to) -> const std::vector<Token>& {
        contents_.clear();
        for (std::size_t i = from; i < to; ++i) {
            if (tokens_[i].kind == Token::Kind::Open) {
                contents_.push_back(Token{Token::Kind::Value, 0, {}, groupSlot[i]});
                i = close[i];
            } else {
                contents_.push_back(tokens_[i]);
            }
        }
        return contents_;
    };
    // In reverse, each group opened later, nested ones included, comes first: in "(1+(2))*(3)" the
    // group "(3)" is compiled first, then "(2)", then the outer one, and run appends their results
    // in that order.
    for (auto o = opens.rbegin(); o != opens.rend(); ++o) {
        // An empty group gives flat no tokens, which fails.
        const auto slot = flat(contents(*o + 1, close[*o]));
        if (!slot) return false;
        groupSlot[*o] = *slot;
    }
    if (!flat(contents(0, n))) return false;
    // Only the values that a later step reads need their text's reading.
    std::vector<bool>& read = scratch.read;
    read.assign(f_.values_.size(), false);
    for (const Step& s : f_.steps_) {
        // A Result of the last step reads its value, not its text, so it marks nothing; function
        // and operator steps and a plain Result read operand a.
        if (s.kind != Kind::Result || !s.last) read[static_cast<std::size_t>(s.a)] = true;
        if (s.kind == Kind::Operator) read[static_cast<std::size_t>(s.b)] = true;
    }
    for (Step& s : f_.steps_) s.readLater = read[static_cast<std::size_t>(s.to)];
    return true;
}

// A text without parentheses: "-"? operand (operator "-"? operand)*. The
// names from the left, then "^", then "*" and "/", then "+" and "-", each
// from the left; then the result the evaluator sends to setResult.
std::optional<int> CompiledFormula::Compiler::flat(const std::vector<Token>& tokens) {
    using K = Token::Kind;
    std::vector<Operand>& operands = operands_;
    std::vector<char>& operators = operators_;
    operands.clear();
    operators.clear();
    const std::size_t n = tokens.size();
    auto isMinus = [&](std::size_t i) { return i < n && tokens[i].kind == K::Operator && tokens[i].op == '-'; };
    // Each pass reads one operand; after it the text must end or have an operator followed by
    // more, so "1+" fails while "1+-2" puts the "-" on 2.
    for (std::size_t i = 0;;) {
        Operand o;
        if (isMinus(i)) {
            o.sign = true;
            ++i;
        }
        if (i >= n) return std::nullopt;
        const Token& t = tokens[i++];
        if (t.kind == K::Number || t.kind == K::Value || t.kind == K::E) {
            o.slot = t.slot;
        } else if (t.kind == K::Name) {
            o.isName = true;
            o.function = t.function;
            if (isMinus(i)) {
                o.argumentSign = true;
                ++i;
            }
            // A name's argument is a number or a value: "e" or another name
            // there would be read as no number.
            if (i >= n || (tokens[i].kind != K::Number && tokens[i].kind != K::Value)) return std::nullopt;
            o.slot = tokens[i++].slot;
        } else {
            return std::nullopt;
        }
        operands.push_back(o);
        if (i == n) break;
        if (tokens[i].kind != K::Operator || i + 1 == n) return std::nullopt;
        operators.push_back(tokens[i++].op);
    }

    // marked says whether any step was emitted; lastSlot is the target of the newest one.
    bool marked = false;
    int lastSlot = 0;
    // Functions go first, left to right, each replaced by an operand on its result slot.
    for (std::size_t k = 0; k < operands.size(); ++k) {
        Operand& o = operands[k];
        if (!o.isName) continue;
        Step s{Kind::Function};
        s.function = o.function;
        s.a = o.slot;
        s.leftSign = o.argumentSign;
        // Only a "-" before a name at the start is absorbed into its value; elsewhere, as in
        // "3*-sin2", it stays on the operand and the operator step applies it.
        s.absorbSign = k == 0 && o.sign;
        s.to = newSlot();
        f_.steps_.push_back(s);
        o = Operand{s.to, o.sign && !s.absorbSign};
        marked = true;
        lastSlot = s.to;
    }
    auto passOf = [](char op) { return op == '^' ? 0 : op == '*' || op == '/' ? 1 : 2; };
    // Each pass folds its operators left to right into left.back(). In "2+3*4^2": pass 0 gives
    // s1=4^2, pass 1 s2=3*s1, pass 2 s3=2+s2; "2^3^2" is (2^3)^2.
    for (int pass = 0; pass < 3; ++pass) {
        std::vector<Operand>& left = left_;
        std::vector<char>& rest = rest_;
        left.assign(1, operands.front());
        rest.clear();
        for (std::size_t k = 0; k < operators.size(); ++k) {
            if (passOf(operators[k]) != pass) {
                rest.push_back(operators[k]);
                left.push_back(operands[k + 1]);
                continue;
            }
            Step s{Kind::Operator};
            s.op = operators[k];
            s.a = left.back().slot;
            s.leftSign = left.back().sign;
            s.b = operands[k + 1].slot;
            s.rightSign = operands[k + 1].sign;
            s.to = newSlot();
            f_.steps_.push_back(s);
            // The "-" of the left operand was used in leftSign, so the result carries none.
            left.back() = Operand{s.to};
            marked = true;
            lastSlot = s.to;
        }
        operands.swap(left);
        operators.swap(rest);
    }
    Step s{Kind::Result};
    s.last = marked;
    // With no step, as in "(-3)", the Result reads the single operand's text with its sign.
    s.a = marked ? lastSlot : operands.front().slot;
    s.leftSign = !marked && operands.front().sign;
    s.to = newSlot();
    f_.steps_.push_back(s);
    return s.to;
}

// An operand as the text reads it: "-" and a text that begins with "-"
// would not read as its negation.
std::optional<double> CompiledFormula::signedRead(int slot, bool sign) const {
    const Value& v = values_[static_cast<std::size_t>(slot)];
    if (!sign) return v.read;
    if (v.negative) return std::nullopt;
    return v.read == 0 ? 0.0 : -v.read;
}

CompiledFormula::Outcome CompiledFormula::run(const std::array<double, boxCount>& boxValues, double angleFactor,
                                              std::vector<double>& results) {
    // Slots that no later step reads keep their exact value as read, skipping the fifteen-digit
    // rounding.
    auto set = [this](int slot, double value, bool readLater = true) {
        values_[static_cast<std::size_t>(slot)] = Value{value, readLater ? fifteenDigitValue(value) : value, value < 0};
    };
    auto failed = [](const FunctionResult& r) {
        // A function's value beyond the double range is an overflow, as the
        // evaluator's check of every value has it.
        if (r.ok()) return Outcome{Outcome::Kind::Failed, 0, runtime::overflow};
        return Outcome{Outcome::Kind::Failed, r.errorCode, r.runtimeError};
    };
    // Boxes are filled in the order of their first use in the text.
    for (int k : boxes_) set(boxSlot_[static_cast<std::size_t>(k)], boxValues[static_cast<std::size_t>(k)]);
    // Pi's value depends on angleFactor, so it is filled at every run.
    if (piSlot_ >= 0) set(piSlot_, piConstant(angleFactor));
    for (const Step& s : steps_) {
        const auto a = signedRead(s.a, s.leftSign);
        if (!a) return Outcome{Outcome::Kind::Unsure};
        switch (s.kind) {
        case Kind::Function: {
            const FunctionResult r = applyFunction(s.function, *a, angleFactor);
            if (!r.ok() || !std::isfinite(r.value)) return failed(r);
            set(s.to, s.absorbSign ? -r.value : r.value, s.readLater);
            break;
        }
        case Kind::Operator: {
            const auto b = signedRead(s.b, s.rightSign);
            if (!b) return Outcome{Outcome::Kind::Unsure};
            const FunctionResult r = operatorResult(s.op, *a, *b);
            if (!r.ok()) return failed(r);
            set(s.to, r.value, s.readLater);
            break;
        }
        case Kind::Result: {
            // A Result of the last step takes the exact double, not its fifteen-digit reading.
            double value = s.last ? values_[static_cast<std::size_t>(s.a)].value : *a;
            if (!std::isfinite(value)) return Outcome{Outcome::Kind::Failed, 0, runtime::overflow};
            if (value == 0) value = 0;  // no -0
            results.push_back(value);
            set(s.to, value, s.readLater);
            break;
        }
        }
    }
    // Done with zero error codes; results holds every group's value and then the whole.
    return Outcome{};
}

}  // namespace nubo
