// The unit conversion window `Form28` ("Misure"): converts a number between
// two units of one of fourteen kinds (twelve physical kinds, number bases and
// the two rate tables), with its own keypad and display, and exchanges values
// with the main window's stack and memories. The keypad and keyboard are in
// unit_conversion_keys.cpp; the conversions themselves in unit_conversion.h.
#pragma once

#include <optional>
#include <string>

#include "core/form.h"

namespace nubo {

class Program;
class RateTableWindow;

class UnitConversionWindow : public Form {
public:
    explicit UnitConversionWindow(Program& program);

    // The main window's key: loads the window, places it and shows it.
    void open();

    std::optional<StateValue> stateField(const std::string& name, int index) const override;

    // The window's state.
    double inputValue = 0;
    double resultValue = 0;      // 0 also when nothing has been computed (see hasResult)
    std::string unitEntryText;   // '.' as decimal point; the digits as typed for the other bases
    int measuresDecimals = 2;
    bool recallPending = false, storePending = false, decimalsPending = false;
    bool compactLayout = false;
    std::string promptText, tooLargeText;
    // 0 closed, 1 open, 2 a value has just been handed to the main window's X.
    int measuresState = 0;

    static constexpr int normalHeight = 6180, compactHeight = 630;

private:
    // Layout and language.
    void build();
    void applyCaptions();
    void setNormalLayout();

    // Kinds and lists.
    int kind() const { return kind_; }
    void chooseKind(int k);
    void fillList(const std::string& list);
    // The chosen unit of a list, or -1 when none (or an empty entry) is chosen.
    int unitOf(const std::string& list) const;
    void fromChosen();
    void toChosen();
    RateTableWindow* rateWindow();
    void showRateWindowIfAsked();
    bool isBase(const std::string& list, int base) const;
    // The "from" unit reads its input as text (hexadecimal, binary, octal).
    bool textInput() const;
    bool textResult() const;

    // Conversion and display.
    void compute();
    void computeBases();
    void computeByRates();
    void showPrompt();
    void showInput();
    void showResult();
    void showTyping();
    std::string formatValue(double v) const;
    void reportOverflow();
    void clearAll();

    // Keys (unit_conversion_keys.cpp).
    void wireKeys();
    void digitKey(int index);
    void backspaceKey();
    void changeSignKey();
    void minusKey();
    void exchangeKey();
    void copyKey();
    void pasteKey();
    void registerKey(int level);  // 0 x, 1 y, ... 7 v
    void setEntryText(const std::string& text);
    void keyDown(Event& e);
    void keyPress(Event& e);
    void close();
    void afterKey();

    Program& program_;
    int kind_ = 0;
    bool hasResult_ = false;    // the result label shows a computed value
    bool startNew_ = false;     // the next digit starts a new number
};

}  // namespace nubo
