// The linear-systems window `Form6` ("Sistemi"): three equations
// a.x + b.y + c.z = d solved by Cramer's rule; the solution can be sent to the
// main calculator's X, Y and Z.
#pragma once

#include <string>

#include "core/form.h"
#include "files/tool_records.h"
#include "matrices/matrix3.h"
#include "matrices/number_fields.h"

namespace nubo {

class Program;

class LinearSystemWindow : public Form {
public:
    explicit LinearSystemWindow(Program& program);

    // The main window's key `sistema`: load, place and show.
    void open();

    LinearSystem coefficientMatrix;
    Column3 systemSolution{};
    double systemDeterminant = 0;

    // coefficientMatrix(r * 4 + k) for a, b, c, d of equation r; systemSolution(0..2);
    // systemDeterminant.
    std::optional<StateValue> stateField(const std::string& name, int index) const override;

private:
    void build();
    void solve();
    void showSolution();
    // The records of the state file, when "&Salva in uscita" is checked.
    LinearSystemRecords currentRecords() const;
    void restoreRecords();

    Program& program_;
    NumberFields fields_;
};

}  // namespace nubo
