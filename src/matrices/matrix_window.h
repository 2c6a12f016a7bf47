// The matrix window `Form5` ("Matrici"): an RPN calculator on 3x3 matrices
// with one stack level. X is typed in the boxes, Y is shown above it (row 0
// on the top line), and the determinant can be sent to the main calculator.
#pragma once

#include <string>

#include "core/form.h"
#include "files/tool_records.h"
#include "matrices/matrix3.h"
#include "matrices/number_fields.h"

namespace nubo {

class Program;

class MatrixWindow : public Form {
public:
    explicit MatrixWindow(Program& program);

    // The main window's key `matrici`: load, place and show.
    void open();

    Matrix3 entryMatrix{};   // X
    Matrix3 stackMatrix{};   // Y
    Matrix3 matrixLastX{};
    double matrixDeterminant = 0;

    // entryMatrix(i), stackMatrix(i), matrixLastX(i) with i = row * 3 + column; matrixDeterminant.
    std::optional<StateValue> stateField(const std::string& name, int index) const override;

    static constexpr int fullHeight = 5160, compactHeight = 3720;
    static constexpr int keypadTop = 1440, compactKeypadTop = 20;

private:
    void build();
    void wire();
    void captions();
    void key();  // every key: the key sound
    void showX();
    void showY();
    void applyCompact(bool compact);
    // A new X from Y and the old X: last x, X and Y take their values; false
    // (nothing changed) when the result left the double range.
    void operation(const Matrix3& result);
    void inverse();
    bool determinant();
    // The records of the state file, when "&Salva in uscita" is checked.
    void restoreRecords();
    void saveRecords();
    MatrixRecords currentRecords() const;

    Program& program_;
    NumberFields fields_;
    bool compact_ = false;
    Matrix3 lastInverse_{};
};

}  // namespace nubo
