// Random formulas for tests of the formula evaluator: mostly texts that the
// language accepts (numbers of every shape, box letters, constants, every
// function spelling, signs, groups, the five operators), some with the
// language's odd corners ("!", "%", references, doubled signs, spaces,
// decimal commas), and some with characters changed at random.
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <string_view>

#include "formula/functions.h"

namespace nubo::testing {

class FormulaGenerator {
public:
    explicit FormulaGenerator(std::uint64_t seed) : rng_(seed) {}

    // A formula: well formed most of the time, with odd corners or random
    // edits otherwise.
    std::string formula() {
        oddness_ = chance(4) ? 6 : 0;  // one formula in four uses the odd corners
        std::string f = expression(0);
        if (chance(10)) f = edited(f);
        return f;
    }

    // A number as a user types it, in every shape the language reads.
    std::string number() {
        static constexpr std::string_view shapes[] = {
            "0",     "1",       "2",      "3",     "10",       "0.5",    "2.5",    ".25",     "1,5",
            "1E5",   "2.5E-3",  "1E+20",  "7E-08", "1E300",    "1E-320", "1E400",  "123456789012345678",
            "0.1",   "3.75",    "100",    "45",    "90",       "180",    "0.001",  "99999999999999.95",
            "1.2.3", "5.",      "."};
        if (chance(3)) return std::to_string(uniform(0, 1000));
        if (chance(4)) return std::to_string(uniform(0, 99)) + "." + std::to_string(uniform(0, 9999));
        const std::size_t count = sizeof shapes / sizeof shapes[0] - (oddness_ ? 0 : 2);
        return std::string(shapes[static_cast<std::size_t>(uniform(0, static_cast<int>(count) - 1))]);
    }

    // A value for a register, a memory or x: integers, fractions, signs,
    // huge and tiny magnitudes.
    double value() {
        switch (uniform(0, 7)) {
        case 0: return uniform(-20, 20);
        case 1: return std::uniform_real_distribution<double>(-10, 10)(rng_);
        case 2: return std::uniform_real_distribution<double>(-1, 1)(rng_) * 1e-9;
        case 3: return std::uniform_real_distribution<double>(-1, 1)(rng_) * 1e18;
        case 4: return uniform(-4, 4) * 0.5;
        case 5: return 1.0 / uniform(1, 9);
        case 6: return std::ldexp(std::uniform_real_distribution<double>(-1, 1)(rng_), uniform(-1070, 1023));
        default: return 0;
        }
    }

    bool chance(int oneIn) { return uniform(1, oneIn) == 1; }
    int uniform(int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng_); }

private:
    std::string expression(int depth) {
        std::string e = sign() + operand(depth);
        const int more = depth > 2 ? uniform(0, 1) : uniform(0, 4);
        for (int i = 0; i < more; ++i) e += binaryOperator() + sign() + operand(depth);
        return e;
    }

    std::string sign() {
        if (oddness_ && chance(8)) return chance(2) ? "+" : "--";
        return chance(5) ? "-" : "";
    }

    std::string binaryOperator() {
        static constexpr char ops[] = {'+', '-', '*', '/', '^'};
        std::string op(1, ops[uniform(0, 4)]);
        if (oddness_ && chance(15)) op = " " + op + " ";
        return op;
    }

    std::string operand(int depth) {
        std::string o;
        switch (depth > 3 ? uniform(0, 3) : uniform(0, 6)) {
        case 0:
        case 1: o = number(); break;
        case 2: o = boxLetter(); break;
        case 3: o = constant(); break;
        case 4: o = "(" + expression(depth + 1) + ")"; break;
        default: o = functionName() + argument(depth); break;
        }
        if (oddness_ && chance(6)) o += chance(2) ? "!" : "%";
        if (oddness_ && chance(12)) o = "Rcl" + std::string(1, "XyZ0479wAbHq"[uniform(0, 11)]);
        return o;
    }

    std::string argument(int depth) {
        if (chance(2) && depth < 4) return "(" + expression(depth + 1) + ")";
        std::string s = chance(5) ? "-" : "";
        if (oddness_ && chance(6)) return s + functionName() + number();
        return s + (chance(2) ? number() : boxLetter());
    }

    std::string boxLetter() {
        static constexpr std::string_view letters = "wABCDFGHxyztrsuvWabcdfghXYZTRSUV";
        return std::string(1, letters[static_cast<std::size_t>(uniform(0, static_cast<int>(letters.size()) - 1))]);
    }

    std::string constant() {
        static constexpr std::string_view names[] = {"pi", "PI", "Pi", "e"};
        return std::string(names[uniform(0, 3)]);
    }

    std::string functionName() {
        const auto& spellings = functionSpellings();
        return spellings[static_cast<std::size_t>(uniform(0, static_cast<int>(spellings.size()) - 1))].first;
    }

    // One to three characters deleted, doubled or replaced.
    std::string edited(std::string f) {
        static constexpr std::string_view alphabet = "0123456789.,+-*/^()!%eEpixAwRcl ";
        for (int edits = uniform(1, 3); edits > 0 && !f.empty(); --edits) {
            const auto at = static_cast<std::size_t>(uniform(0, static_cast<int>(f.size()) - 1));
            const char c = alphabet[static_cast<std::size_t>(uniform(0, static_cast<int>(alphabet.size()) - 1))];
            switch (uniform(0, 2)) {
            case 0: f.erase(at, 1); break;
            case 1: f.insert(at, 1, f[at]); break;
            default: f[at] = c; break;
            }
        }
        return f;
    }

    std::mt19937_64 rng_;
    int oddness_ = 0;
};

}  // namespace nubo::testing
