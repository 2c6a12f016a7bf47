// The formula evaluator through formulas: values digit for digit, errors,
// check messages, boxes and references, long texts, Stop and the progress bars.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/texttable.h"
#include "formula/evaluator.h"
#include "formula/value_text.h"

namespace nubo {
namespace {

const TextTable& texts() {
    static const TextTable table = [] {
        TextTable t;
        t.load(resourceDir() / "texts.tsv");
        return t;
    }();
    return table;
}

// The calculator as the evaluator sees it, recording what it is asked to do.
class FakeHost : public FormulaHost {
public:
    double X = 0, lastX = 0;
    std::map<char, double> stack{{'X', 0}, {'Y', 0}, {'Z', 0}, {'T', 0}, {'R', 0}, {'S', 0}, {'U', 0}, {'V', 0}};
    std::array<double, 10> memories{};
    std::vector<double> results;
    std::vector<std::pair<int, int>> errors;
    std::vector<std::string> messages;
    double clock = 0, clockStep = 0;  // seconds() advances by clockStep per call
    int shows = 0, hides = 0, eventCalls = 0;
    int stopAtEventCall = 0;  // > 0: the Stop key is pressed during that call
    FormulaEvaluator* evaluator = nullptr;
    std::vector<std::pair<double, double>> bars;

    double stackValue(char reg) override { return reg == 'X' ? X : stack.at(reg); }
    double memoryValue(int digit) override { return memories.at(static_cast<std::size_t>(digit)); }
    void setResult(double value) override {
        lastX = X;
        X = value;
        results.push_back(value);
    }
    void reportError(int errorCode, int runtimeError) override { errors.emplace_back(errorCode, runtimeError); }
    void checkMessage(const std::string& text) override { messages.push_back(text); }
    std::string text(int baseId) override { return texts().get(baseId); }
    double seconds() override { return clock += clockStep; }
    void showProgress() override { ++shows; }
    void hideProgress() override { ++hides; }
    void setProgressBars(double phase, double position) override { bars.emplace_back(phase, position); }
    void processEvents() override {
        if (++eventCalls == stopAtEventCall) evaluator->stop();
    }
};

struct Calculator {
    FakeHost host;
    FormulaEvaluator eval{host};
    Calculator() { host.evaluator = &eval; }

    // The "=" key on a freshly typed formula.
    void press(const std::string& formula) {
        eval.setFormula(formula);
        eval.evaluateFormula(formula);
    }
};

const std::string operatorMissing = "Manca operatore";
const std::string tooManyOpen = "Numero di parentesi sbagliato: troppe (";
const std::string wrongParenthesis = "Parentesi errata";
const std::string recallsItself = "contiene un richiamo a se stesso";
const std::string isEmpty = "è vuoto";

TEST(FormulaValueText, WritesFifteenDigitsWithoutLeadingZeroOrBlank) {
    const std::vector<std::pair<double, std::string>> rows = {
        {0.5, ".5"},
        {-0.25, "-.25"},
        {0, "0"},
        {-0.0, "0"},
        {1e20, "1E+20"},
        {1.5e-7, "1.5E-07"},
        {2.0 / 3.0, ".666666666666667"},
        {0.666666666666666, ".666666666666666"},
        {123456789012345, "123456789012345"},
        {1234567890123456, "1.23456789012346E+15"},
        {999999999999999.9, "1E+15"},
        {0.0001, ".0001"},
        {0.00009, "9E-05"},
        {-1e-300, "-1E-300"},
        {180, "180"},
        {3.14159265358979323, "3.14159265358979"},
    };
    for (const auto& [value, text] : rows) {
        EXPECT_EQ(valueText(value), text) << value;
        // Every text reads back to the value it stands for.
        EXPECT_EQ(valueText(leadingNumber(text)), text);
    }
}

TEST(FormulaValueText, LeadingNumberReadsTheLongestNumberAtTheStart) {
    const std::vector<std::pair<std::string, double>> rows = {
        {"12", 12},          {"-.25", -0.25},      {"+5", 5},           {"1.5E-07", 1.5e-7},
        {"2E5", 2e5},        {"6.02E+23x", 6.02e23}, {"2E", 2},         {"2E+", 2},
        {"1.2.3", 1.2},      {"5.", 5},            {".", 0},            {"-", 0},
        {"", 0},             {"abc", 0},           {"n5", 0},           {"0,5", 0},
        {"1e5", 1},          {"-0", 0},            {"1E+999", INFINITY}, {"-1E+999", -INFINITY},
        {"1E-999", 0},       {"0.000E+999", 0},
    };
    for (const auto& [text, value] : rows) {
        EXPECT_EQ(leadingNumber(text), value) << text;
        EXPECT_FALSE(std::signbit(leadingNumber(text)) && value == 0) << text;
    }
}

struct ValueRow {
    std::string formula;
    std::string x;  // valueText of register X afterwards
    bool radians = false;
};

TEST(FormulaEvaluation, ValuesOfFormulasDigitForDigit) {
    const std::vector<ValueRow> rows = {
        // precedence and signs
        {"2+3*4", "14"}, {"2^3^2", "64"}, {"-3^2", "9"}, {"-2^2", "4"}, {"2*-3", "-6"}, {"3-2^2", "-1"},
        {"6/-2^2", "1.5"}, {"2^-1", ".5"}, {"1-2-3", "-4"}, {"8/2/2", "2"}, {"2*3*4", "24"},
        {"-(2+3)", "-5"}, {"2*(3+4)", "14"}, {"((2))", "2"}, {"(1+1)*(2+2)", "8"},
        // 15-digit intermediate texts
        {"1/3+1/3", ".666666666666666"}, {"1/3*3", ".999999999999999"}, {"(1/3)*3", ".999999999999999"},
        {"0.5*2*3", "3"}, {"2.50^2^2", "39.0625"}, {"0,5+0.25", ".75"}, {"2 + 3", "5"},
        // exponents in operands
        {"1E+20*10", "1E+21"}, {"1.5E-7*2", "3E-07"}, {"2E5+1", "200001"}, {"10-1E+2", "-90"},
        {"1E+2-10", "90"}, {"1E-5+1E-5", "2E-05"},
        // postfix signs
        {"50+10%", "50.1"}, {"200*10%", "20"}, {"-5!", "-120"}, {"3!", "6"}, {"(2+1)!", "6"}, {"3!!", "720"},
        {"INT5!", "120"}, {"INT5%", ".05"},
        {"0!", "1"}, {"0.5!", ".886226995917969"},
        // functions and constants
        {"sen30^2", ".25"}, {"sen(30+60)", "1"}, {"sen-30", "-.5"}, {"-Ln10", "-2.30258509299405"},
        {"pi", "180"}, {"sen(pi/6)", ".5"}, {"e", "2.71828182845905"}, {"e^1", "2.71828182845905"},
        {"Gamma4.5", "11.6317293214233"}, {"Gamma0.5", "1.77245399183594"}, {"Gamma5", "24"},
        {"INT-2.5", "-2"}, {"FRA-2.5", "-.5"}, {"-ABS3", "-3"}, {"/\xC2\xAF" "0", "0"}, {"2*/\xC2\xAF" "16", "8"},
        {"aTa1", "45"}, {"Log1000", "3"},
        {"pi", "3.14159265358979", true}, {"sen(pi/2)", "1", true}, {"aSe1", "1.5707963267949", true},
        {"-haS1", "-.881373587019543", true},
        // empty texts and trailing operators
        {"", "0"}, {"()", "0"}, {"2*", "0"}, {"5", "5"}, {"-0", "0"},
    };
    for (const ValueRow& row : rows) {
        Calculator c;
        c.eval.setAngleUnit(row.radians);
        c.host.X = -777;
        c.press(row.formula);
        EXPECT_TRUE(c.host.errors.empty() && c.host.messages.empty()) << row.formula;
        EXPECT_EQ(valueText(c.host.X), row.x) << row.formula;
        EXPECT_FALSE(c.eval.errorSeen || c.eval.evaluationAborted || c.eval.stopRequested) << row.formula;
        EXPECT_EQ(c.eval.pages[0].formula, row.formula);
    }
}

TEST(FormulaEvaluation, GroupsGoFromTheLastOpenedAndEachSetsX) {
    Calculator c;
    c.host.X = 5;
    c.press("(1+1)*(2+2)");
    EXPECT_EQ(c.host.results, (std::vector<double>{4, 2, 8}));
    EXPECT_EQ(c.host.X, 8);
    EXPECT_EQ(c.host.lastX, 2);

    // X keeps the last operation in full precision; the texts carry 15 digits.
    c.press("1/3");
    EXPECT_EQ(c.host.X, 1.0 / 3.0);
    c.press("(1/3)");
    EXPECT_EQ(c.host.X, leadingNumber(".333333333333333"));
}

TEST(FormulaEvaluation, ReferencesToRegistersMemoriesAndStoredTexts) {
    struct Row {
        std::string formula, x;
    };
    const std::vector<Row> rows = {
        {"RclX+1", "6"}, {"2*Rcl  X", "10"}, {"Rcl y*2", "-3"}, {"rclv", ".125"}, {"RCL3*2", "14"},
        {"Rcl A*2", "8"}, {"RclA*2", "8"}, {"(RclA)*2", "10"}, {"RclB", "1.5"}, {"Rclw+1", "8"},
    };
    for (const Row& row : rows) {
        Calculator c;
        c.host.X = 5;
        c.host.stack['Y'] = -1.5;
        c.host.stack['V'] = 0.125;
        c.host.memories[3] = 7;
        c.eval.storeText(1, "2+3");  // inserted as it stands: Rcl A*2 reads 2+3*2
        c.eval.storeText(2, "1,5");
        c.eval.storeText(0, "7");
        c.press(row.formula);
        EXPECT_TRUE(c.host.messages.empty()) << row.formula << ": " << (c.host.messages.empty() ? "" : c.host.messages[0]);
        EXPECT_EQ(valueText(c.host.X), row.x) << row.formula;
    }
}

TEST(FormulaEvaluation, ArithmeticErrorsEndWithoutAResult) {
    struct Row {
        std::string formula;
        int code, runtime;
    };
    const std::vector<Row> rows = {
        {"2/", 1, 0},      {"2/0", 1, 0},         {"1+2/(1-1)", 1, 0}, {"0^-1", 0, 11},   {"-8^0.5", 0, 5},
        {"1E+200^2", 0, 6}, {"1E+300*1E+300", 0, 6}, {"10^400", 0, 6},  {"171!", 0, 6},   {"1E+999", 0, 6},
        {"Ln0", 2, 0},     {"/\xC2\xAF-4", 15, 0},  {"Gamma0", 21, 0},  {"Gamma-2", 20, 0}, {"aSe1.5", 14, 0},
    };
    for (const Row& row : rows) {
        Calculator c;
        c.host.X = 42;
        c.press(row.formula);
        ASSERT_EQ(c.host.errors.size(), 1u) << row.formula;
        EXPECT_EQ(c.host.errors[0], std::make_pair(row.code, row.runtime)) << row.formula;
        EXPECT_TRUE(c.eval.errorSeen) << row.formula;
        EXPECT_FALSE(c.eval.evaluationAborted) << row.formula;
        // Only completed groups reach X.
        EXPECT_EQ(c.host.results.size(), row.formula == "1+2/(1-1)" ? 1u : 0u) << row.formula;
    }
}

TEST(FormulaEvaluation, UncheckedTextsWithBadParenthesesGiveErrorCodeOne) {
    for (const std::string text : {"(2", "2)", "1)+(2", ")(", "((1)"}) {
        Calculator c;
        EXPECT_FALSE(c.eval.evaluateText(text).has_value()) << text;
        EXPECT_EQ(c.host.errors, (std::vector<std::pair<int, int>>{{1, 0}})) << text;
    }
}

TEST(FormulaChecks, RejectedFormulasShowTheirMessageAndEndInterrupted) {
    const std::string deep(121, '(');
    const std::vector<std::pair<std::string, std::string>> rows = {
        {"2A", operatorMissing}, {"2pi", operatorMissing}, {"2(3)", operatorMissing}, {"(1)3", operatorMissing},
        {"(1)A", operatorMissing}, {"(2", tooManyOpen}, {"2)", wrongParenthesis}, {"(1))+(2", wrongParenthesis},
        {deep + "1" + std::string(121, ')'), tooManyOpen},
        // letters and characters that name nothing
        {"2+j", operatorMissing}, {"i", operatorMissing}, {"n5", operatorMissing}, {"E5", operatorMissing},
        {"2E", operatorMissing}, {"2e5", operatorMissing}, {"p", operatorMissing}, {"2#3", operatorMissing},
        {"\xC2\xAF" "4", operatorMissing},
        // references naming nothing
        {"Rcl", operatorMissing}, {"RclE", operatorMissing}, {"Rcl+1", operatorMissing}, {"2Rcl X", operatorMissing},
        // operands run together
        {"pi2", operatorMissing}, {"e2", operatorMissing}, {"2/\xC2\xAF" "4", operatorMissing},
        {"A/\xC2\xAF" "4", operatorMissing}, {"RclX2", operatorMissing}, {"2sen30", operatorMissing},
        {"!3", operatorMissing}, {"2+%", operatorMissing}, {"5!3", operatorMissing},
    };
    for (const auto& [formula, message] : rows) {
        Calculator c;
        c.host.X = 42;
        c.press(formula);
        EXPECT_EQ(c.host.messages, std::vector<std::string>{message}) << formula;
        EXPECT_TRUE(c.host.results.empty()) << formula;
        EXPECT_TRUE(c.eval.evaluationAborted && c.eval.stopRequested) << formula;
        EXPECT_FALSE(c.eval.pages[0].formulaChecked) << formula;
        EXPECT_EQ(c.eval.progressDelay, 5) << formula;
        EXPECT_GE(c.host.hides, 1) << formula;
    }
}

TEST(FormulaChecks, AcceptedFormulasAreCheckedOnce) {
    const std::string nested = std::string(120, '(') + "1+1" + std::string(120, ')');
    for (const std::string formula : {"sen(30)", "2 * -3", "(2+1)!", "1.5E-7+2E5+1,5", "x^2+pi-e", "e^2*/\xC2\xAF" "4",
                                      "Rcl A+RclX+rcl7", "aCsc2+haCt2+Gamma3", "()", nested.c_str()}) {
        Calculator c;
        c.eval.storeText(1, "3");
        EXPECT_TRUE(c.eval.checkFormula(formula)) << formula << ": " << (c.host.messages.empty() ? "" : c.host.messages[0]);
        EXPECT_TRUE(c.eval.pages[0].formulaChecked) << formula;
    }
    Calculator c;
    c.press(nested);
    EXPECT_EQ(c.host.X, 2);
    EXPECT_EQ(c.host.results.size(), 121u);
}

TEST(FormulaBoxes, BoxesAreEvaluatedOnceAndTheirTextsChecked) {
    Calculator c;
    c.eval.setBoxText(1, "2+3");
    c.press("A*2");
    EXPECT_EQ(c.host.results, (std::vector<double>{5, 10}));
    EXPECT_EQ(c.eval.boxWork[1], "5");
    EXPECT_TRUE(c.eval.boxEvaluated[1] && c.eval.pages[0].boxChecked[1]);

    c.host.results.clear();
    c.eval.evaluateFormula("A+a+y+Y");  // the same formula: the box keeps its value
    EXPECT_EQ(c.host.results, (std::vector<double>{20}));

    // Box w is taken from its text at every "=".
    Calculator w;
    w.eval.setBoxText(0, "2+3");
    w.press("w*2");
    w.eval.evaluateFormula("w*2");
    EXPECT_EQ(w.host.results, (std::vector<double>{5, 10, 5, 10}));

    // A box text reads other boxes as they stand: no evaluation in depth.
    Calculator d;
    d.eval.setBoxText(1, "B*2");
    d.eval.setBoxText(2, "3+1");
    d.press("A");
    EXPECT_EQ(d.host.X, 6);
    d.press("A+B");
    EXPECT_EQ(d.host.X, 6 + 4);

    // A box given by the graph window is not evaluated.
    Calculator g;
    g.eval.setBoxText(0, "100");
    g.eval.boxWork[0] = valueText(-1.5);
    g.eval.externalX = true;
    g.press("x^2+w");
    EXPECT_EQ(g.host.X, 0.75);
}

TEST(FormulaBoxes, BoxMessagesNameTheBox) {
    struct Row {
        std::vector<std::pair<int, std::string>> boxes;
        std::string formula;
        std::string message;
        bool interrupted;  // stopRequested: "interrotto" is shown
        bool constantsNaming = false;
    };
    const std::vector<Row> rows = {
        {{{1, "x^2"}}, "A+1", "Box A - " + recallsItself, true},
        {{{1, "x^2"}}, "A+1", "Box y - " + recallsItself, true, true},
        {{{1, "2*a"}}, "A", "Box A - " + recallsItself, true},
        {{{3, "W+1"}}, "C", "Box C - " + recallsItself, true},
        {{{1, "B+1"}}, "A", "Box B - " + isEmpty, true},
        {{{1, "2B"}}, "A", "Box A - " + operatorMissing, true},
        {{{1, "(2"}}, "A", "Box A - " + tooManyOpen, true},
        {{}, "B+1", "Box B - " + isEmpty, false},
        {{{2, "   "}}, "B+1", "Box B - " + isEmpty, false},
        {{{2, "3"}}, "B!", operatorMissing, false},
        {{{2, "3"}}, "2*B(1)", operatorMissing, true},
    };
    for (const Row& row : rows) {
        Calculator c;
        c.eval.constantsNaming = row.constantsNaming;
        for (const auto& [k, text] : row.boxes) c.eval.setBoxText(k, text);
        c.host.X = 42;
        c.press(row.formula);
        EXPECT_EQ(c.host.messages, std::vector<std::string>{row.message}) << row.formula;
        EXPECT_TRUE(c.host.results.empty()) << row.formula;
        EXPECT_EQ(c.host.X, 42) << row.formula;
        EXPECT_TRUE(c.eval.evaluationAborted) << row.formula;
        EXPECT_EQ(c.eval.stopRequested, row.interrupted) << row.formula;
        // A message of the substitution pass has the formula checked again.
        if (!row.interrupted) {
            EXPECT_FALSE(c.eval.pages[0].formulaChecked) << row.formula;
        }
    }
}

TEST(FormulaBoxes, StoredTextMessagesNameTheMemory) {
    const std::vector<std::pair<std::string, std::string>> rows = {
        {"", "Memoria A - " + isEmpty},
        {"  ", "Memoria A - " + isEmpty},
        {"A+1", "Memoria A - " + recallsItself},
        {"RclX", "Memoria A - " + recallsItself},
        {"RclA", "Memoria A - " + recallsItself},
        {"RclB", "Memoria A - " + operatorMissing},
        {"2)", "Memoria A - " + wrongParenthesis},
    };
    for (const auto& [stored, message] : rows) {
        Calculator c;
        c.eval.storeText(1, stored);
        c.eval.storeText(2, "1");
        c.press("2+RclA");
        EXPECT_EQ(c.host.messages, std::vector<std::string>{message}) << stored;
        EXPECT_TRUE(c.host.results.empty()) << stored;
        EXPECT_TRUE(c.eval.evaluationAborted && c.eval.stopRequested) << stored;
        EXPECT_FALSE(c.eval.pages[0].storedChecked[1]) << stored;
    }
}

TEST(FormulaLimits, LongTextsAreEvaluatedQuickly) {
    std::string sum = "10";
    while (sum.size() < 100000) sum += "+1";
    ASSERT_EQ(sum.size(), 100000u);
    std::string groups;
    while (groups.size() < 100000) groups += "(2*3-sen30^2)+";
    groups += "0";
    const auto groupCount = static_cast<double>(std::count(groups.begin(), groups.end(), '('));

    const auto started = std::chrono::steady_clock::now();
    Calculator c;
    c.press(sum);
    EXPECT_EQ(c.host.X, 50009);
    // A formula holds at most 120 "("; unchecked, any number is evaluated.
    c.press(groups);
    EXPECT_EQ(c.host.messages, std::vector<std::string>{tooManyOpen});
    c.eval.stopRequested = false;  // "interrotto" shown
    EXPECT_EQ(c.eval.evaluateText(groups), 5.75 * groupCount);
    const std::string deep = std::string(5000, '(') + "2" + std::string(5000, ')') + "*3";
    EXPECT_EQ(c.eval.evaluateText(deep), 6);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
}

// The text-rewriting passes, one by one; then a compiled formula, whose run
// is too short to read the clock: only its check refreshes the display.
TEST(FormulaProgress, StopDuringEventsEndsWithoutAResult) {
    for (const bool compiled : {false, true}) {
        const std::string formula = "1+2*3^2-sen30";
        // The clock runs 10 s per reading, so every step refreshes the display.
        Calculator whole;
        whole.eval.fastPath = compiled;
        whole.host.clockStep = 10;
        whole.press(formula);
        ASSERT_EQ(whole.host.X, 18.5);
        // At least once in the check and in each of the six passes (compiled:
        // the check).
        const int steps = whole.host.eventCalls;
        ASSERT_GE(steps, compiled ? 1 : 7);
        for (int stopAt = 1; stopAt <= steps; ++stopAt) {
            Calculator c;
            c.eval.fastPath = compiled;
            c.host.clockStep = 10;
            c.host.stopAtEventCall = stopAt;
            c.host.X = 42;
            c.press(formula);
            EXPECT_EQ(c.host.eventCalls, stopAt);
            EXPECT_TRUE(c.host.results.empty()) << stopAt;
            EXPECT_EQ(c.host.X, 42) << stopAt;
            EXPECT_TRUE(c.eval.stopRequested);
            EXPECT_FALSE(c.eval.phaseBarActive);
            EXPECT_EQ(c.host.shows, 1);

            // While Stop is pending nothing is evaluated.
            c.host.stopAtEventCall = 0;
            c.eval.evaluateFormula(formula);
            EXPECT_TRUE(c.host.results.empty());
            EXPECT_EQ(c.host.eventCalls, stopAt);
        }
    }
}

TEST(FormulaProgress, BarsGrowThroughTheSixPhasesOfTheFinalEvaluation) {
    Calculator c;
    c.eval.fastPath = false;  // the phases of the text-rewriting passes
    c.host.clockStep = 10;
    c.press("(1+2)*3^2-sen30");
    EXPECT_EQ(c.host.X, 26.5);
    EXPECT_EQ(c.host.shows, 1);
    ASSERT_FALSE(c.host.bars.empty());
    double widest = 0;
    for (const auto& [phase, position] : c.host.bars) {
        EXPECT_GE(phase, widest);  // never shrinks
        EXPECT_LE(position, 1385);
        widest = phase;
    }
    EXPECT_EQ(c.host.bars.back(), std::make_pair(1905.0, 1385.0));
    // Every phase boundary is reached on the way.
    for (double boundary : {317.5, 635.0, 952.5, 1270.0, 1587.5})
        EXPECT_TRUE(std::any_of(c.host.bars.begin(), c.host.bars.end(), [&](auto b) { return b.first == boundary; }))
            << boundary;
    EXPECT_EQ(c.eval.progressDelay, 1);
    EXPECT_FALSE(c.eval.phaseBarActive);

    // Outside the final evaluation only the position bar moves.
    Calculator t;
    t.host.clockStep = 10;
    EXPECT_EQ(t.eval.evaluateText("(1+2)*3"), 9);
    ASSERT_FALSE(t.host.bars.empty());
    for (const auto& bar : t.host.bars) EXPECT_EQ(bar.first, 0);

    // Nothing shows before the first delay has passed.
    Calculator quick;
    quick.press("(1+2)*3^2-sen30");
    EXPECT_EQ(quick.host.shows, 0);
    EXPECT_TRUE(quick.host.bars.empty());
}

// An integral or a plot: many short runs of a compiled formula are one
// computation. The delay counts from the start of the work, the clock is
// read once in so many runs, and the display stays up between the runs.
TEST(FormulaProgress, LongWorkShowsProgressOnceItsDelayHasPassedAndStopEndsIt) {
    const int interval = FormulaEvaluator::compiledClockInterval;
    Calculator c;
    c.host.clockStep = 1;  // the clock moves one second at every reading
    c.eval.setFormula("(1+2)*x^2-sen30");
    ASSERT_TRUE(c.eval.checkFormula("(1+2)*x^2-sen30"));
    c.eval.externalX = true;
    c.eval.boxWork[0] = "3";
    auto run = [&](int times) {
        for (int i = 0; i < times; ++i) c.eval.evaluateFormula("(1+2)*x^2-sen30");
    };
    c.eval.beginLongWork();
    run(4 * interval);
    // The start and one reading in every `interval` runs: 4 s, not yet 5.
    EXPECT_EQ(c.host.clock, 5);
    EXPECT_EQ(c.host.shows, 0);
    run(interval);
    EXPECT_EQ(c.host.shows, 1);
    EXPECT_EQ(c.host.eventCalls, 1);
    EXPECT_EQ(c.host.bars.back(), std::make_pair(1905.0, 1385.0));  // as at the end of the last pass
    EXPECT_EQ(c.eval.progressDelay, 1);
    run(interval);  // refreshed a second later, and never hidden between runs
    EXPECT_EQ(c.host.eventCalls, 2);
    EXPECT_EQ(c.host.shows, 1);
    EXPECT_EQ(c.host.hides, 0);
    EXPECT_EQ(c.host.results.size(), 6u * interval * 2);  // the group and the whole at every run
    EXPECT_EQ(c.host.X, 26.5);

    // Stop at the next refresh: that run leaves no result, and the runs after it return at once.
    c.host.stopAtEventCall = 3;
    run(interval + 10);
    EXPECT_TRUE(c.eval.stopRequested);
    EXPECT_EQ(c.host.results.size(), (7u * interval - 1) * 2);
    EXPECT_EQ(c.host.eventCalls, 3);
    c.eval.endLongWork();
    EXPECT_GE(c.host.hides, 1);
    EXPECT_EQ(c.eval.progressDelay, 5);
    EXPECT_FALSE(c.eval.phaseBarActive);

    // A computation after the work counts its delay afresh and hides the display at its end.
    c.eval.stopRequested = false;
    const int hides = c.host.hides;
    c.eval.evaluateFormula("(1+2)*x^2-sen30");
    EXPECT_EQ(c.host.shows, 1);
    EXPECT_EQ(c.host.hides, hides + 1);
}

}  // namespace
}  // namespace nubo
