// A formula read once and run many times with its values kept as doubles.
//
// The evaluator rewrites the text of a formula: every piece it computes is
// replaced by its 15-digit text and read back. A compiled formula performs
// the same operations in the same order, on the same operands, with each
// value kept as a double beside the double its text reads back as
// (fifteenDigitValue), so it gives the same result, the same error and the
// same results of the parenthesised groups, digit for digit, without writing
// and reading texts. A graph or an integral runs one compiled formula at
// every x.
//
// It takes only the texts whose rewriting it reproduces exactly: numbers,
// box letters, pi, e, functions, parentheses and the five operators, each
// operand with at most one "-" in front of it. Anything else (references,
// "!", "%", a sign before a name's argument other than one "-", letters that
// name nothing, empty groups, unbalanced parentheses, malformed numbers) is
// left to the text-rewriting evaluator, and so is a run in which a "-" stands
// before a value whose text begins with "-" (the text "--3" reads otherwise
// than -(-3)).
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "formula/functions.h"

namespace nubo {

class CompiledFormula {
public:
    static constexpr int boxCount = 8;
    static constexpr std::size_t maxLength = 4096;  // longer texts are left to the rewriting evaluator

    // The formula as the evaluator would rewrite it, or nullopt when it is
    // not one the compiled form reproduces exactly.
    static std::optional<CompiledFormula> compile(std::string_view formula);
    // The same in place, reusing this object's lists: false, and nothing to
    // run, when the formula has no compiled form.
    bool assign(std::string_view formula);

    // The boxes the formula uses, in the order the evaluator substitutes them.
    const std::vector<int>& boxes() const { return boxes_; }

    struct Outcome {
        enum class Kind { Done, Failed, Unsure } kind = Kind::Done;
        int errorCode = 0;     // Failed: as for the error routine
        int runtimeError = 0;
    };
    // Runs the formula. boxValues[k]: the value box k's letter stands for,
    // for every box of boxes(). Appends the value of each parenthesised
    // group and then of the whole (what the evaluator sends to setResult, in
    // its order) to `results`, up to a failure. Unsure: this run would read
    // a text otherwise than the compiled form does; `results` is then to be
    // discarded and the formula evaluated as text.
    Outcome run(const std::array<double, boxCount>& boxValues, double angleFactor, std::vector<double>& results);

private:
    // A value as the text would hold it: `value` is the number whose text
    // stands in the formula, `read` what reading that text back gives.
    struct Value {
        double value = 0;
        double read = 0;
        bool negative = false;  // its text begins with "-"
    };
    enum class Kind : unsigned char { Function, Operator, Result };
    struct Step {
        Kind kind;
        char op = 0;               // Operator
        MathFunction function{};   // Function
        bool leftSign = false;     // a "-" before operand a
        bool rightSign = false;    // a "-" before operand b
        bool absorbSign = false;   // Function: the "-" in front of a name at the start negates its value
        bool last = false;         // Result: the value of the last operation (else operand a as read)
        bool readLater = false;    // a later step reads the value's text
        int a = 0, b = 0, to = 0;  // value slots
    };
    struct Operand {  // of a text without parentheses
        int slot = 0;
        bool sign = false;
        bool isName = false;
        MathFunction function{};
        bool argumentSign = false;
    };
    struct Token {
        enum class Kind { Number, Value, E, Name, Open, Close, Operator } kind;
        char op = 0;
        MathFunction function{};
        int slot = 0;
    };
    // The compiler's lists, kept from one formula to the next.
    struct Scratch {
        std::string compact;
        std::vector<Token> tokens, contents;
        std::vector<Operand> operands, left;
        std::vector<char> operators, rest;
        std::vector<std::size_t> close, opens, stack;
        std::vector<int> groupSlot;
        std::vector<bool> read;
    };
    class Compiler;

    std::optional<double> signedRead(int slot, bool sign) const;

    std::vector<Step> steps_;
    std::vector<Value> values_;         // the constants filled in, the rest at each run
    std::array<int, boxCount> boxSlot_{};
    std::vector<int> boxes_;
    int piSlot_ = -1;
    Scratch scratch_;
};

}  // namespace nubo
