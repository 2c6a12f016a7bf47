// The calculator state of the main window: the stack, last x, the number being
// typed, the display settings and what the keypad waits for. Flags are 16-bit
// integers holding 0 or 1 unless their comment says otherwise.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>

namespace nubo {

// What the RPN keypad waits for.
enum KeypadState : int16_t {
    stateNormal = 0,
    stateStore = 1,          // "Mem": a memory digit
    stateStoreAdd = 2,       // "Mem" "+", "-", "X", "/": memory arithmetic digit
    stateStoreSubtract = 3,
    stateStoreMultiply = 4,
    stateStoreDivide = 5,
    stateRecall = 6,         // "Ric": a memory digit
    stateDecimals = 7,       // "dec": the number of decimals
    stateDate = 10,          // date mode
    stateCashFlow = 12,      // cash-flow mode
};

struct CalcState {
    // Stack from bottom to top; X is on the display.
    double X = 0, Y = 0, Z = 0, T = 0, R = 0, S = 0, U = 0, V = 0;
    double lastX = 0;
    double stackSpare = 0;       // scratch of exchange and roll-down; takes V on an automatic lift

    std::string entryText;       // the number being typed, '.' as decimal point
    int16_t startNewEntry = 0;
    int16_t liftDisabled = 0;
    int16_t exponentEntry = 0;
    double mantissaValue = 0;
    double exponentValue = 0;
    int16_t sciDisplay = 0;
    int16_t entryOverflowed = 0;
    int16_t decimals = 2;
    int16_t keypadState = stateNormal;
    int16_t numberKeyed = 0;     // 1 keyed or recalled; 2 a digit is awaited from cash-flow mode
    int16_t returnToDateMode = 0;
    int16_t dateMode = 0;        // date mode is on
    int16_t cashFlowMode = 0;    // cash-flow mode is on
    int16_t leftJustify = 0;     // -1 or 0

    int16_t errorCode = 0;
    int32_t runtimeErrorNumber = 0;

    std::array<double, 10> memories{};

    // Time-value-of-money registers and the payment timing.
    double n = 0, i = 0, PV = 0, PMT = 0, FV = 0;
    int16_t advanceFlag = 0;      // 1: payments at the start of each period
    int16_t advanceKeyState = 1;  // 1: the key reads "ANT" (arrears in force)
    // Leasing: the number of instalments paid in advance.
    int16_t leasingMode = 0;
    int16_t advanceCount = 0;

    // Dates: slot 0 belongs to X, slot 1 to Y, slot 2 is the parsed entry, slot 3 scratch.
    struct DateSlot {
        int16_t day = 0;
        double month = 0, year = 0;
    };
    std::array<DateSlot, 4> dateSlots{};
    int16_t dateFormatUSA = 0;
    int16_t dateRejected = 0;
    std::string dateField1, dateField2, dateFieldYear;  // the fields of the last typed date, as typed

    // The algebraic keypad: shown, and its angle unit (1 radians, 0 degrees).
    int16_t algebraicMode = 0;
    int16_t radiansMode = 0;

    // Cash flows: up to maxFlows dated movements, numbered from 1; index 0 is the
    // scratch cell used when two movements are exchanged.
    static constexpr int maxFlows = 600;
    std::array<double, maxFlows + 1> flowAmount{};  // money in positive, out negative; 0 none
    std::array<double, maxFlows + 1> flowDate{};    // European date encoding, or a day count; 0 none
    std::array<double, maxFlows + 1> flowGap{};     // days from movement k - 1 to k (from k = 2)
    int16_t flowIndex = 0;   // the movement most recently started; 0 none
    int16_t flowHalf = 0;    // 1 while movement flowIndex has only one of its date and amount
    double dailyRate = 0;    // daily effective rate of the cash flows

    int16_t registersWindowShown = 0;
    int16_t memoriesWindowShown = 0;

    // A field by its name, for scenario checks: numbers as double, texts as string.
    using Value = std::variant<double, std::string>;
    std::optional<Value> field(const std::string& name, int index = -1) const;
};

struct TvmRegisters;
// The financial registers of the state as the time-value-of-money formulas take them.
TvmRegisters tvmRegisters(const CalcState& s);

}  // namespace nubo
