// The integration and derivative dialog `Form33`: the definite integral of
// the current page's formula between two limits (6-point Gauss, also to
// infinity; Simpson; a strip sum), or its derivative at the value of box w.
// Every point goes through the formula evaluator with x written into box w's
// working text. The dialog unloads itself after every computation.
#pragma once

#include <string>

#include "core/form.h"
#include "formula/integration.h"

namespace nubo {

class Program;
class MainWindow;

class IntegrationDialog : public Form {
public:
    explicit IntegrationDialog(Program& program);

    // The keys "&int" and "&der" of the algebraic keypad.
    void openForIntegration();
    void openForDerivative();

    // The error routine reports a failing point: the computation ends
    // without a result and the dialog closes.
    void computationFailed();
    // An integration or a derivative is running (its points are evaluated).
    bool computing() const { return integrationRunning_ || derivativeRunning_; }

    std::optional<StateValue> stateField(const std::string& name, int index) const override;

    static constexpr int barWidth = 1934;

private:
    enum class End { Done, Failed, Cancelled };
    void build();
    void applyLayout();
    void setCaptions();
    void chooseMethod(int option);
    void calculate();
    // "annulla", or "esci" or an unload during a run: the run ends as cancelled.
    void cancelRun();
    void derivative(const std::string& stepText);
    void integrate(const std::string& stepText);
    // Evaluates the formula with x written into box w: nullopt when the
    // point ended the computation (failure or cancel, in `end`).
    std::optional<double> valueAt(double x, End& end);
    // A limit: the text evaluated as the display's formula.
    std::optional<double> limit(const std::string& text, End& end);
    bool interrupted(End& end);
    // The common end of every computation; a cancel shows "annullato" and
    // gives X and lastX back as they were before "calcola".
    void finish(End end);
    void unforeseenError(int runtimeError);
    void refuse(int textId);
    IntegrationMethod method() const;

    Program& program_;
    MainWindow& main();
    bool derivativeMode_ = false;
    bool integrationRunning_ = false;
    bool derivativeRunning_ = false;
    bool integrationFailed_ = false;
    std::string savedBox_;      // box w's working text before the computation
    std::string savedDisplay_;  // the display's formula while the limits use it
    double savedX_ = 0, savedLastX_ = 0;
    double lastRefresh_ = 0;
};

}  // namespace nubo
