// The formula evaluator of the algebraic keypad: a text-rewriting evaluator.
// It never builds a tree; it rewrites the formula text in passes, and every
// piece it computes (a reference, a box, a parenthesised group, a function,
// an operation) is cut out and replaced by the valueText of its value until
// a single number remains. Precedence is the order of the passes:
//   1. references ("Rcl" + one character) are replaced by their texts;
//   2. boxes, pi and decimal commas are substituted (a box is evaluated first);
//   3. groups: the last "(" with the first ")" after it, repeatedly;
//   4. in each group and in the rest: functions, "e", "!" and "%" (one pass
//      from the left), then "^", then "*" and "/", then "+" and "-", each pass
//      from the left and going on after the text it inserted.
// So 2^3^2 is 64, -3^2 is 9 (the sign belongs to the number), sen30^2 is
// sen(30)^2, and 1/3+1/3 is .666666666666666 (two 15-digit texts added).
//
// The evaluator is a pure module: everything it needs from the calculator
// (registers, memories, the result, errors, texts, the progress display)
// goes through FormulaHost. Everything runs on the caller's thread; long
// computations stay responsive through the progress step, which lets the
// host process its events once a second after the first five seconds.
//
// Choices made here (the language leaves them open):
//  - Spaces are dropped from the whole text before references are read, so
//    "Rcl  A" is a reference wherever it stands.
//  - The checks ignore spaces (they look at the text as it will be read), and
//    reject with 4030 ("operator missing"), besides the usual syntax rules:
//      * letters that name nothing: i, j, k, l, m, n, o, q in either case, "p"
//        or "P" not followed by a letter, and "E" outside a number's exponent;
//        a number followed by "e" ("2e5": only "E" is an exponent letter) or by
//        an "E" without exponent digits;
//      * characters that are no part of the language (such as "#", "=", a
//        lone macron);
//      * "Rcl" followed by nothing or by a character that names no register,
//        memory or box slot; and in a stored text any reference at all
//        (stored texts are inserted without resolving references);
//      * an operand (a number, a box letter, a constant, a reference, ")",
//        "!" or "%") directly followed by another operand, "(" or a function
//        name: 2A, 2pi, 2(3), (1)3, pi2, 2/¯4 (which would read as 2 and √4
//        run together);
//      * "!" or "%" that follow no operand.
//  - More than 120 "(" in a text: 4032, like a missing ")".
//  - A box's own letter (or x, w) at the end of its text counts as a
//    reference to itself (4035), like one followed by an operator.
//  - checkBox reports an empty box used by register letter under that
//    box's name ("Box B - è vuoto" when box A holds B+1 and B is empty).
//  - A box holding only spaces counts as empty everywhere. A box letter in a
//    box text that names an empty box gives the same message as in a formula.
//    The raw text of a box not yet evaluated is read with its spaces dropped
//    and "," taken as the decimal mark.
//  - In an unchecked text (evaluateText), letters that name nothing are
//    copied and read as no number, and an unknown character after "Rcl"
//    resolves to an empty text.
//  - The argument of a function and the right operand take an "E" followed by
//    a digit as well as one followed by a sign ("sen1E2" is sen100).
//  - A text that grows beyond maxTextLength while references and boxes are
//    replaced, or that cannot be allocated, ends the computation with
//    run-time error 7 (out of memory) rather than exhausting the memory.
//  - Box w is evaluated again at every evaluateFormula that copies its text
//    (externalX clear), since the copy replaces its value.
//  - evaluateFormula clears evaluationAborted when it starts, as "=" does, so
//    that a graph or an integral does not inherit a stale abort.
//  - Non-finite results are detected explicitly: overflow gives run-time
//    error 6, 0 to a negative power 11, a negative number to a fractional
//    power 5; a division by zero in "/" is error code 1.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "formula/compiled_formula.h"
#include "formula/edit_text.h"
#include "formula/functions.h"

namespace nubo {

// One page of the algebraic keypad.
struct FormulaPage {
    std::string formula;
    std::array<std::string, 8> boxText, storedText;
    bool formulaChecked = false;
    std::array<bool, 8> boxChecked{}, storedChecked{};
};

// What the evaluator needs from the calculator.
class FormulaHost {
public:
    virtual ~FormulaHost() = default;
    virtual double stackValue(char reg) = 0;   // 'X','Y','Z','T','R','S','U','V'
    virtual double memoryValue(int digit) = 0;  // memories 0..9
    // lastX := X; X := value; refresh the registers window if shown.
    virtual void setResult(double value) = 0;
    // The error routine: error code (1, or a function's code) or a run-time
    // error number (5, 6, 7, 11). The evaluator then sets errorSeen.
    virtual void reportError(int errorCode, int runtimeError) = 0;
    // Beep and message box of a check or of the substitution pass.
    virtual void checkMessage(const std::string& text) = 0;
    // A text of the text table in the current language.
    virtual std::string text(int baseId) = 0;
    // A clock in seconds, for the progress delay.
    virtual double seconds() = 0;
    virtual void showProgress() = 0;
    virtual void hideProgress() = 0;
    // Widths in twips: the phase bar (0..1905) and the position bar (0..1385).
    virtual void setProgressBars(double phaseTwips, double positionTwips) = 0;
    // Pending user-interface events; the Stop key may call stop() meanwhile.
    virtual void processEvents() = 0;
};

class FormulaEvaluator {
public:
    static constexpr int pageCount = 11;
    static constexpr int boxCount = 8;
    static constexpr int maxOpenParentheses = 120;
    static constexpr std::size_t maxTextLength = std::size_t{1} << 24;
    // The phase bar: six phases of 317.5 twips; the position bar.
    static constexpr double phaseBarWidth = 1905;
    static constexpr double positionBarWidth = 1385;

    explicit FormulaEvaluator(FormulaHost& host);

    std::array<FormulaPage, pageCount> pages;
    int currentPage = 0;
    std::array<std::string, boxCount> boxWork;  // a box's text, or its value once evaluated
    std::array<bool, boxCount> boxEvaluated{};
    // Box names in messages: register names (w,A,B,C,D,F,G,H) when false,
    // constant names (x,y,z,t,r,s,u,v) when true.
    bool constantsNaming = false;
    double angleFactor;  // radians per angle unit; degrees at construction
    bool externalX = false;          // boxWork[0] holds an x value from a graph or an integral
    bool evaluationAborted = false;  // a message of the evaluator ended the computation
    bool errorSeen = false;          // an error went through reportError
    bool stopRequested = false;      // Stop pressed, or a check failed
    bool phaseBarActive = false;     // the final evaluation moves the phase bar
    double progressDelay = 5;        // seconds before the next progress refresh
    // evaluateFormula runs a formula it can compile (see compiled_formula.h)
    // as a compiled formula, kept for the next evaluation of the same text;
    // false: every formula is rewritten as text.
    bool fastPath = true;

    // Evaluates `display`, the formula of the current page. The result goes
    // through host.setResult; the caller then reads the flags. The caller
    // sets progressDelay back to 5 after a computation, and clears
    // stopRequested once it has shown "interrotto".
    void evaluateFormula(const std::string& display);

    // The syntax checks. On success they set the page's flag; on failure they
    // show the message, set evaluationAborted and progressDelay = 5 and hide
    // the progress display.
    bool checkFormula(const std::string& text);
    bool checkBox(int k);
    bool checkStoredText(int k);

    // References, substitution and the evaluation proper of `text`, without
    // checks (each evaluated piece still goes through host.setResult). The
    // value, or nullopt when the computation ended by an error or by Stop
    // (a Stop still pending included).
    std::optional<double> evaluateText(const std::string& text);

    // The Stop key: stopRequested, progress hidden, phaseBarActive cleared.
    void stop();

    // Long work: an integral, a derivative, a plot, a zero search or a fit
    // evaluates the formula at many points, each a computation of its own.
    // Between beginLongWork and endLongWork they count as one computation:
    // the progress display comes up once progressDelay seconds have passed
    // since the work began, and it stays up between the points, with the
    // display box and the keypad disabled. A compiled run takes microseconds,
    // so the compiled path reads the clock only in long work, once every
    // compiledClockInterval runs. endLongWork hides the progress display,
    // enables the display box and the keypad and sets progressDelay back to 5;
    // it may be called when no work is running.
    void beginLongWork();
    void endLongWork();
    static constexpr int compiledClockInterval = 1024;

    // "w".."H", or "x".."v" under constantsNaming.
    std::string boxName(int k) const;

    // State changes of the keypad that the evaluator's flags follow.
    void setFormula(const std::string& text);        // page formula; unchecked; boxes to re-evaluate
    void setBoxText(int k, const std::string& text);  // box text and working text; unchecked, not evaluated
    void storeText(int k, const std::string& text);   // "Sto" into slot k; unchecked
    void selectPage(int page);                        // working texts from the page's boxes
    void setAngleUnit(bool radians);                  // angleFactor; every box and stored text unchecked

private:
    // Thrown to end a computation once its message or error has been given.
    struct Ended {};
    enum class Phase { None, References, Substitution, Names, Powers, Products, Sums };
    enum class CheckKind { Formula, Box, Stored };
    struct CheckFailure {
        int textId = 0;
        int namedBox = -1;  // the box an empty-box message names, -1: the checked one
    };

    FormulaPage& page() { return pages[static_cast<std::size_t>(currentPage)]; }

    // evaluator.cpp
    void beginComputation();
    void endComputation();
    std::string referencePass(std::string_view text, Phase phase);
    std::string resolveReference(char c);
    std::string substitutionPass(std::string_view text, int box, Phase phase);
    std::string boxValueText(int k, int inBox);
    double boxValue(int k);
    bool evaluateCompiled(const std::string& display);
    void evaluateBox(int k);
    [[noreturn]] void substitutionError(const std::string& message);
    void reportFault(int errorCode, int runtimeError);
    [[noreturn]] void fail(int errorCode, int runtimeError);
    [[noreturn]] void endByCheck();
    double finite(double value);
    // Called at every position a pass visits (`steps` positions at once when
    // a pass skips characters). Reading the clock costs more than a position,
    // so it is read at every 16th step and at the end of each pass.
    void progressStep(Phase phase, std::size_t position, std::size_t length, int steps = 1) {
        if (!computing_) return;
        stepsUntilClock_ -= steps;
        if (stepsUntilClock_ > 0 && position < length) return;
        stepsUntilClock_ = 16;
        checkClock(phase, position, length);
    }
    void checkClock(Phase phase, std::size_t position, std::size_t length);

    // evaluator_flat.cpp
    double reduceParentheses(const std::string& text);
    double evaluateFlat(std::string_view text);
    void namePass(EditText& t);
    void operatorPass(EditText& t, Phase phase, char op1, char op2);
    void applyName(EditText& t, const FunctionName& name);
    void applyPostfix(EditText& t, char sign);
    void applyOperator(EditText& t, char op);
    double functionValue(const FunctionResult& result);
    void mark(double value);

    // evaluator_checks.cpp
    std::optional<CheckFailure> walk(std::string_view text, CheckKind kind, int slot);
    bool checkFailure(const std::string& message);

    FormulaHost& host_;
    const std::string* display_ = nullptr;  // the formula being evaluated, if any
    bool computing_ = false;
    bool longWork_ = false;
    int compiledUntilClock_ = 0;  // compiled runs of the long work before the next clock reading
    bool progressShown_ = false;
    int stepsUntilClock_ = 0;  // the clock is read at every 16th step and at the end of a pass
    double lastRefresh_ = 0;
    double phaseWidth_ = 0;
    bool marked_ = false;     // a function or an operation has been performed
    double lastValue_ = 0;    // its value in full precision
    EditText groups_;         // the text of reduceParentheses
    EditText flat_;           // the text of evaluateFlat
    // The last formula evaluateCompiled was asked for, and its compiled
    // form (when compiledOk_).
    std::string compiledText_;
    bool compiledKnown_ = false;
    bool compiledOk_ = false;
    CompiledFormula compiled_;
    std::vector<double> compiledResults_;
};

}  // namespace nubo
