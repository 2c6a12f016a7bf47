// The vector window `Form36` ("Vettori"): an RPN calculator on vectors of
// three-dimensional space, typed in cartesian or spherical form, with four
// stack levels. Its second face is the quaternion calculator ("Quaternions"),
// switched by the keys `quater` and `vettor`; quaternion_face.cpp holds it.
#pragma once

#include <array>
#include <string>

#include "core/form.h"
#include "files/tool_records.h"
#include "matrices/number_fields.h"
#include "vectors/vector_math.h"

namespace nubo {

class Program;

class VectorWindow : public Form {
public:
    explicit VectorWindow(Program& program);

    // The main window's key `vettori`: load, place and show.
    void open();

    // Held in the current form (cartesian, or R, azimuth, polar angle in the
    // current angle unit).
    Vector3 entryVector{};
    std::array<Vector3, 4> vectorStack{};
    Vector3 vectorLastX{};
    Quaternion entryQuaternion{};
    std::array<Quaternion, 4> quaternionStack{};
    Quaternion quaternionLastX{};

    bool spherical() const { return spherical_; }
    bool radians() const { return radians_; }
    bool quaternionMode() const { return quaternionMode_; }

    // entryVector(i), vectorStack(level * 3 + i), vectorLastX(i); entryQuaternion(i),
    // quaternionStack(level * 4 + i), quaternionLastX(i).
    std::optional<StateValue> stateField(const std::string& name, int index) const override;

    static constexpr int fullHeight = 4600, compactHeight = 3160;
    static constexpr int keypadTop = 1440, compactKeypadTop = 20;

private:
    void build();
    void buildQuaternionFace();
    void wire();
    void wireQuaternionFace();
    void captions();
    void key();  // the key sound; the focus goes back to the first box afterwards
    void focusEntry();

    void showEntry();
    void showStack();
    void showDmsGroups();
    void showQuaternionEntry();
    void showQuaternionStack();
    void applyFormLabels();
    void applyVisibility();
    void applyCompact(bool compact);
    void applyQuaternionMode(bool on);

    void setSpherical(bool spherical);
    void setRadians(bool radians);
    // A DMS box of group 0 (azimuth) or 1 (polar angle) was left after an edit.
    void readDmsGroup(int group);

    enum class VectorOp { Add, Subtract, Scalar, Cross };
    void vectorOperation(VectorOp op);
    enum class QuaternionOp { Add, Subtract, Multiply, Divide, Scalar };
    void quaternionOperation(QuaternionOp op);
    void quaternionInverse();

    // The records of the file ".mcd", when "&Salva in uscita" is checked.
    VectorRecords currentRecords() const;
    void restoreRecords();

    Program& program_;
    NumberFields fields_;
    bool spherical_ = false;
    bool radians_ = false;
    bool quaternionMode_ = false;
    bool compact_ = false;
    std::array<bool, 2> dmsEdited_{};
    bool writingDms_ = false;
};

}  // namespace nubo
