// The compiled formulas against the text-rewriting evaluator: the same
// formulas, boxes, stored texts, registers and x values through an evaluator
// with the fast path and one without; every result sent to the calculator
// (so X and lastX), every error, every message and the evaluator's state must
// be the same, bit for bit. Random formulas (NUBO_FORMULA_DIFFERENTIAL_COUNT
// sets how many, a long run takes a million or more, and
// NUBO_FORMULA_DIFFERENTIAL_SEED another series) and the formulas of the
// scenario files.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "core/numfmt.h"
#include "formula/compiled_formula.h"
#include "formula/evaluator.h"
#include "formula/value_text.h"
#include "formula_generator.h"

namespace nubo {
namespace {

class RecordingHost : public FormulaHost {
public:
    double X = 0, lastX = 0;
    std::array<double, 8> stack{};
    std::array<double, 10> memories{};
    std::vector<std::uint64_t> results;  // bit patterns: -0 and 0 differ
    std::vector<std::pair<int, int>> errors;
    std::vector<std::string> messages;

    double stackValue(char reg) override {
        const std::string_view names = "XYZTRSUV";
        return reg == 'X' ? X : stack[names.find(reg)];
    }
    double memoryValue(int digit) override { return memories[static_cast<std::size_t>(digit)]; }
    void setResult(double value) override {
        lastX = X;
        X = value;
        results.push_back(std::bit_cast<std::uint64_t>(value));
    }
    void reportError(int errorCode, int runtimeError) override { errors.emplace_back(errorCode, runtimeError); }
    void checkMessage(const std::string& text) override { messages.push_back(text); }
    std::string text(int baseId) override { return "text " + std::to_string(baseId); }
    double seconds() override { return 0; }
    void showProgress() override {}
    void hideProgress() override {}
    void setProgressBars(double, double) override {}
    void processEvents() override {}
};

// What one evaluation leaves behind, as text for a readable failure.
std::string outcome(const RecordingHost& h, const FormulaEvaluator& e) {
    std::ostringstream out;
    out << "X " << std::bit_cast<std::uint64_t>(h.X) << " (" << valueText(h.X) << ") lastX "
        << std::bit_cast<std::uint64_t>(h.lastX) << " results";
    for (std::uint64_t r : h.results) out << ' ' << valueText(std::bit_cast<double>(r));
    out << " errors";
    for (const auto& [code, runtime] : h.errors) out << ' ' << code << '/' << runtime;
    out << " messages";
    for (const std::string& m : h.messages) out << " [" << m << ']';
    out << " aborted " << e.evaluationAborted << " errorSeen " << e.errorSeen << " stop " << e.stopRequested
        << " formula [" << e.pages[0].formula << "] checked " << e.pages[0].formulaChecked << " boxes";
    for (std::size_t k = 0; k < 8; ++k) out << " [" << e.boxWork[k] << '|' << e.boxEvaluated[k] << ']';
    return out.str();
}

// Two calculators, one through each path, driven alike.
struct Pair {
    RecordingHost fastHost, textHost;
    FormulaEvaluator fast{fastHost}, text{textHost};
    Pair() { text.fastPath = false; }

    template <class F>
    void both(F&& f) {
        f(fast, fastHost);
        f(text, textHost);
    }
    // "=" on the formula (or a point of a graph when externalX is set);
    // false, with the difference reported, when the two differ.
    bool evaluate(const std::string& formula, const std::string& context) {
        both([&](FormulaEvaluator& e, RecordingHost& h) {
            h.results.clear();
            h.errors.clear();
            h.messages.clear();
            e.evaluationAborted = e.errorSeen = e.stopRequested = false;
            e.evaluateFormula(formula);
        });
        const std::string a = outcome(fastHost, fast), b = outcome(textHost, text);
        EXPECT_EQ(a, b) << "formula [" << formula << "] " << context;
        return a == b;
    }
};

struct Calculation {
    bool radians = false, constantsNaming = false;
    std::array<std::string, 8> boxes, stored;
    std::array<double, 8> stack{};
    std::array<double, 10> memories{};
};

std::string describe(const Calculation& s) {
    std::ostringstream out;
    out << (s.radians ? "radians" : "degrees") << " boxes";
    for (const std::string& b : s.boxes) out << " [" << b << ']';
    out << " stored";
    for (const std::string& t : s.stored) out << " [" << t << ']';
    out << " stack";
    for (double v : s.stack) out << ' ' << valueText(v);
    return out.str();
}

// One formula in one setup: "=" twice (the second time with the boxes
// evaluated), then as a graph or an integral would, at a few x values.
bool compare(const std::string& formula, const Calculation& s, const std::vector<double>& xs) {
    Pair p;
    p.both([&](FormulaEvaluator& e, RecordingHost& h) {
        e.setAngleUnit(s.radians);
        e.constantsNaming = s.constantsNaming;
        h.stack = s.stack;
        h.X = s.stack[0];
        h.memories = s.memories;
        for (int k = 0; k < 8; ++k) {
            e.setBoxText(k, s.boxes[static_cast<std::size_t>(k)]);
            e.storeText(k, s.stored[static_cast<std::size_t>(k)]);
        }
        e.setFormula(formula);
    });
    const std::string context = describe(s);
    if (!p.evaluate(formula, context + " (=)") || !p.evaluate(formula, context + " (= again)")) return false;
    p.both([](FormulaEvaluator& e, RecordingHost&) { e.externalX = true; });
    for (double x : xs) {
        p.both([&](FormulaEvaluator& e, RecordingHost&) { e.boxWork[0] = valueText(x); });
        if (!p.evaluate(formula, context + " x=" + valueText(x))) return false;
    }
    return true;
}

Calculation randomSetup(testing::FormulaGenerator& g) {
    Calculation s;
    s.radians = g.chance(2);
    s.constantsNaming = g.chance(4);
    for (std::string& b : s.boxes) {
        if (g.chance(3)) b = g.chance(3) ? g.formula() : g.number();
        else if (g.chance(2)) b = valueText(g.value());
    }
    for (std::string& t : s.stored)
        if (g.chance(4)) t = g.formula();
    for (double& v : s.stack) v = g.value();
    for (double& v : s.memories) v = g.value();
    return s;
}

long fromEnvironment(const char* name, long fallback) {
    const char* text = std::getenv(name);
    if (!text || !*text) return fallback;
    return std::strtol(text, nullptr, 10);
}

// valueText writes its digits without the general number formatter, and
// fifteenDigitValue rounds without a text: both against the text round trip,
// on random bit patterns, on values of every magnitude and on exact ties
// (the binary value halfway between two 15-digit numbers rounds to even).
TEST(FormulaDifferential, ConversionsWithoutTextMatchTheTextRoundTrip) {
    std::mt19937_64 rng(42);
    std::vector<double> values = {0.5,       2.5,        12345678901234.5, 1234567890123.125, 1000000000000005.0,
                                  1e15 + 15, 99999999999999.95, 999999999999999.5, 999999999999999.4,
                                  1e-8,      9.9999999999999995e-9, 1e-4, 9.99999999999999999e-5, 0.1 + 0.2,
                                  1.7976931348623157e308, 4.9e-324, 2.2250738585072014e-308, 1e22, 1e23};
    for (int i = 0; i < 40000; ++i) {
        values.push_back(std::bit_cast<double>(rng()));
        const double unit = std::ldexp(static_cast<double>(rng() >> 11), -53);
        values.push_back(unit * std::pow(10.0, static_cast<int>(rng() % 44) - 22));
        values.push_back(static_cast<double>(rng() % 4000000000000000ULL) / static_cast<double>(1ULL << (rng() % 24)));
    }
    int failures = 0;
    for (double magnitude : values) {
        for (double v : {magnitude, -magnitude}) {
            if (!std::isfinite(v)) continue;
            std::string expected = numberToText(v);
            if (expected.front() == ' ') expected.erase(0, 1);
            const double read = leadingNumber(expected);
            const bool same = valueText(v) == expected &&
                              std::bit_cast<std::uint64_t>(fifteenDigitValue(v)) == std::bit_cast<std::uint64_t>(read);
            if (!same && ++failures <= 10)
                ADD_FAILURE() << std::bit_cast<std::uint64_t>(v) << ": " << valueText(v) << " / " << expected << ", "
                              << fifteenDigitValue(v) << " / " << read;
        }
    }
}

TEST(FormulaDifferential, RandomFormulasGiveTheSameOutcomeBothWays) {
    const long count = fromEnvironment("NUBO_FORMULA_DIFFERENTIAL_COUNT", 3000);
    testing::FormulaGenerator g(static_cast<std::uint64_t>(fromEnvironment("NUBO_FORMULA_DIFFERENTIAL_SEED", 20261214)));
    long compiled = 0, failures = 0;
    // One calculator pair for every formula besides, as a user types one
    // formula after another (a compiled form is rebuilt in place).
    Pair typing;
    typing.both([](FormulaEvaluator& e, RecordingHost&) {
        for (int k = 0; k < 8; ++k) e.setBoxText(k, std::to_string(k + 2));
    });
    for (long i = 0; i < count && failures < 5; ++i) {
        const std::string formula = g.formula();
        if (CompiledFormula::compile(formula)) ++compiled;
        const Calculation s = randomSetup(g);
        std::vector<double> xs;
        for (int k = g.uniform(1, 4); k > 0; --k) xs.push_back(g.value());
        if (!compare(formula, s, xs)) ++failures;
        typing.both([&](FormulaEvaluator& e, RecordingHost&) { e.setFormula(formula); });
        if (!typing.evaluate(formula, "one formula after another")) ++failures;
    }
    // The comparison is only worth something if most formulas take the
    // compiled path.
    EXPECT_GT(compiled, count / 2) << compiled << " of " << count << " formulas compiled";
    std::cout << count << " random formulas compared, " << compiled << " of them compiled\n";
}

// Every formula and box text that the scenario files type, each in a few
// setups: degrees and radians, boxes empty and filled, x positive and negative.
TEST(FormulaDifferential, ScenarioFormulasGiveTheSameOutcomeBothWays) {
    std::vector<std::string> formulas;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(NUBO_TEST_DIR) / "scenarios")) {
        std::ifstream in(entry.path());
        std::string line;
        while (std::getline(in, line)) {
            for (const char* prefix : {"text form1.display \"", "text form1.val_x("}) {
                if (!line.starts_with(prefix)) continue;
                const std::size_t open = line.find('"'), close = line.rfind('"');
                if (open != std::string::npos && close > open) formulas.push_back(line.substr(open + 1, close - open - 1));
            }
        }
    }
    ASSERT_GT(formulas.size(), 50u);
    testing::FormulaGenerator g(7);
    for (const std::string& formula : formulas) {
        for (int round = 0; round < 4; ++round) {
            Calculation s;
            s.radians = round % 2 == 1;
            if (round >= 2)
                for (std::size_t k = 0; k < 8; ++k) s.boxes[k] = valueText(g.value());
            for (double& v : s.stack) v = g.value();
            compare(formula, s, {2.5, -3, 0.1, 1e-9});
        }
    }
}

}  // namespace
}  // namespace nubo
