// The equation window `Form30`: polynomial equations with real coefficients,
// up to degree 4 in closed form in the upper part and up to degree 16 with
// Newton's method in the lower part (`Frame1`). Roots go to the clipboard
// and, in polar form, to the complex memories A-D.
#pragma once

#include <array>
#include <string>

#include "core/form.h"
#include "equations/newton_solver.h"
#include "equations/polynomial_roots.h"

namespace nubo {

class Program;
struct EquationWindowRecords;

class EquationWindow : public Form {
public:
    explicit EquationWindow(Program& program);

    // The main window's key: loads the window, places it and shows it.
    void open();

    std::optional<StateValue> stateField(const std::string& name, int index) const override;

    // Upper part: the roots x1..x4 with their polar forms, the chosen one.
    std::array<PolyRoot, 4> roots{};
    std::array<RootPolar, 4> rootPolar{};
    int selectedRoot = 0;
    double lastImagMagnitude = 0;
    // Lower part: a0..a16 and the copy the solver works from.
    Coefficients coefficients{};
    Coefficients savedCoefficients{};
    bool breakRequested = false;
    bool running = false;
    int restarts = 0;
    // The root behind each result box of the lower part, by box index.
    std::array<PolyRoot, maxPolynomialDegree> lowerRoots{};
    std::array<bool, maxPolynomialDegree> lowerRootShown{};
    bool compactLayout = false;  // "pice"
    bool coefficientEdited = false;

    static constexpr int upperHeight = 4965, lowerHeight = 6260, lowerMenuHeight = 6340;
    static constexpr int compactHeight = 600, compactLoadHeight = 630;

private:
    void buildLayout();
    // The window's records of the state file.
    EquationWindowRecords toRecords() const;
    void fromRecords(const EquationWindowRecords& records);
    void readRecords();
    void writeRecords();
    mutable double lastRootValue_ = 0;  // the last root formatted, and its text
    mutable std::string lastRootText_;
    double lastEchoValue_ = 0;          // the last coefficient of the echo, and its text
    std::string lastEchoText_;
    void wireHandlers();
    void applyCaptions();
    void onLoad();
    void onUnload();
    std::string root(double v) const;

    // Upper part.
    void solveKey();
    void showEcho(const double (&c)[5]);
    // The width of term k's coefficient label from its caption, its "x" and
    // its raised exponent: all of the echo but captions, places and visibility.
    void styleEchoTerm(int k);
    // A root as its row shows it: "2.00", or "-1.05 + 1.14i".
    std::string rootText(const PolyRoot& x) const;
    void showRoots(const ClosedFormResult& r);
    void reportUnforeseen(int number);
    void copyPart(int row, bool imaginary);
    void storeIntoMemory(int memory);
    void pasteInto(int box);
    void clearUpper();
    void copyAllUpper();

    // Lower part.
    void runKey();
    void showLowerRoot(const NewtonRoot& r);
    void finishRun();
    void clearLower();
    void clearResultBoxes();
    void copyAllLower();
    void showLower(bool shown);
    void coefficientLostFocus(int index);

    void focusA();

    Program& program_;
};

}  // namespace nubo
