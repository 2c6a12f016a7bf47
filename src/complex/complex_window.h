// The complex number window `Form31`: a second RPN calculator whose numbers
// are complex, with its own eight-level stack and last x, entry in polar
// (modulus and angle in degrees, optionally as degrees, minutes and seconds)
// or cartesian form, the arithmetic keys, the 24 trigonometric and hyperbolic
// keys, and the memories A–D that it shares with the equation window.
#pragma once

#include <array>
#include <string>

#include "complex/complex_math.h"
#include "core/form.h"

namespace nubo {

class Program;
struct ComplexWindowRecords;

class ComplexWindow : public Form {
public:
    explicit ComplexWindow(Program& program);

    // The main window's key: loads the window, places it and shows it.
    void open();

    std::optional<StateValue> stateField(const std::string& name, int index) const override;

    // Window state (kept while the window is loaded).
    std::array<ComplexValue, 8> complexStack{};  // level 0 is X, level 1 is Y
    ComplexValue complexLastX;
    std::string modulusText, angleText, realText, imagText;
    bool complexLiftArmed = false;
    bool changeGuard = false;   // field changes come from the program (loading the records)
    bool entryEdited = false;
    int memoryKeyMode = 0;      // 0 nothing, 1 store, 2 recall
    int errorKind = 0;
    bool moreFunctions = false;
    int memoryFlag = 0;         // 0 after entra, 1 after a memory key (kept for the records)
    bool compactLayout = false; // "picc_c"
    bool reducedWindow = false; // "piccom"

    bool polarMode() const;
    bool dmsShown() const;

    static constexpr int fullHeight = 7260, compactHeight = 3880, compactLoadHeight = 3960;
    static constexpr int reducedHeight = 590, reducedLoadHeight = 630;
    static constexpr int keypadTop = 3360;

private:
    void buildLayout();
    // The window's records of the state file.
    ComplexWindowRecords toRecords() const;
    void fromRecords(const ComplexWindowRecords& records);
    void readRecords();
    void writeRecords();
    mutable double lastFormatValue_ = 0;  // the last number formatted, and its text
    mutable std::string lastFormatText_;
    void wireHandlers();
    void applyCaptions();
    void onLoad();
    void onUnload();

    // Entry and results.
    bool completeEntry();
    void loadEntryIntoX();
    void setEntryTexts(const ComplexParts& parts);
    void rebuildTextsFromX(bool snapReal);
    bool finishResult(const RawResult& raw, double tolerance);
    void refreshComplexStack();
    void showFields();
    void applyModeVisibility();
    void focusEntry();
    void lift();
    void drop();
    std::string format(double v) const;

    // Failures.
    // A refused operation: the run-time failure it stands for when there is
    // one (division by zero, an invalid call), text 4013 otherwise.
    void reportComplexError(int kind, int runtimeFault = 0);
    void reportOverflow();

    // Keys.
    bool beginKey();
    bool enterKey();
    // False when the key was refused or failed.
    bool arithmeticKey(const std::string& name);
    void functionKey(int index);
    void hyperbolicCotangentKey(double x, double y, ComplexValue startX);
    void swapKey();
    void rollDownKey();
    void lastXKey();
    void clearDisplayKey();
    void memoryKey(int memory);
    void copyKey(int which);
    void pasteKey(int which);
    void setMode(bool polar);
    void toggleMoreFunctions();
    void showFunctionKeys();
    void toggleCompactLayout();
    void toggleReducedWindow();
    void applyLayoutFlags(int normalHeight);

    // Typing.
    void fieldChanged(const std::string& name);
    void fieldLostFocus(const std::string& name);
    void commitDegreesMinutesSeconds();
    void showDegreesMinutesSeconds(double angle);
    std::string editedField_;

    Program& program_;
};

}  // namespace nubo
