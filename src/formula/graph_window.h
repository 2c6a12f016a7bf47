// The graph window `form34` ("Grafici"): plots the current page's formula
// over a range of x, searches its zeros when both y limits are 0 (each zero
// goes into the next box of the keypad), and in point-entry mode fits four
// kinds of curve to up to 118 points and plots the best one. Every value of
// the formula goes through the evaluator with x written into box w's working
// text. Ctrl+S saves the plot as a PNG image.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "core/form.h"
#include "formula/curve_fit.h"
#include "formula/graph_plot.h"

namespace nubo {

class Program;
class MainWindow;

class GraphWindow : public Form {
public:
    explicit GraphWindow(Program& program);

    // The key "&gra" of the algebraic keypad.
    void open();
    // Points are being evaluated (a plot or a zero search is running).
    bool computing() const { return evaluating_; }
    // The error routine tells of a failing point: it keeps the last value.
    void pointFailed() { pointFailed_ = true; }
    // Saves the plot as a PNG file in the program folder; a message says where.
    void savePlot();

    std::optional<StateValue> stateField(const std::string& name, int index) const override;

    static constexpr int firstPoint = 2, lastIndex = 120;  // points are stored at indices 2..119
    static constexpr int maxZeroSteps = 1'000'000;          // evaluations of one zero search

private:
    enum class Outcome { Done, Interrupted, Aborted };
    void build();
    void setCaptions();
    void showMostra();
    void showNext();
    void interrupt();
    void toggleDataMode();
    void showLayout(bool pointEntry);
    void restoreDesign();
    void pointUp();
    void pointDown();
    void showPoint();
    void clearPoints();

    void clearPlot();
    void drawAxisLabels();
    void readRange();
    // Plots the formula of the display box over `range_`.
    Outcome plotFormula();
    void zeroSearch(bool resume);
    void fitPoints();
    void showFit();
    void commonEnd();
    // f(x) through the evaluator; nullopt when the computation has to end.
    std::optional<double> evaluateAt(double x, double previous, Outcome& outcome);
    bool interrupted(Outcome& outcome);
    void unforeseenError(int runtimeError, const std::string& description);
    MainWindow& main();

    Program& program_;
    PlotRange range_;
    bool haveRange_ = false;
    std::array<double, lastIndex + 1> px_{}, py_{};  // the points, by index
    std::array<bool, lastIndex + 1> stored_{};
    int pointIndex_ = firstPoint;
    std::vector<CurveFit> fits_;  // those that exist for the points, best first
    bool haveFits_ = false;
    bool dataMode_ = false;
    bool graphRunning_ = false;
    bool evaluating_ = false;
    bool nextZeroRequested_ = false;
    bool graphInterrupted_ = false;
    bool interruptShown_ = false;  // "interrompi" reads "interrotto" until the next plot
    bool pointFailed_ = false;
    bool skipZeroAtStart_ = false;  // the search stopped on a zero it has reported
    double zeroX_ = 0;              // where the zero search stopped
    int zeroCount_ = 0;
};

}  // namespace nubo
