// The main window's records of the state file nubo.mcd and of the data files
// *.95d: one plain structure holding every value the two files keep, and the
// walk that reads or writes it in the files' record order.
//
// Records 2016 and 2103 are each written twice and the later write stays:
// 2016 holds storedChecked of page 0 box 0, 2103 the display background.
// Reading takes each of them once, for that value, so boxChecked and
// storedChecked of page 10, box 7 are never restored.
//
// A data file holds records 1 to 1899, then the number of advance
// instalments over record 1890 and the date format over 1891 (the captions of
// `mantissa` and `esponente` that were there are lost, and read back empty).
#pragma once

#include <array>
#include <cstdint>
#include <numbers>
#include <string>

#include "files/record_fields.h"
#include "files/tool_records.h"
#include "rpn/calc_state.h"

namespace nubo {

enum class StateFileKind { State, Data };

// Values the files carry that no part of the program reads: kept as they
// were read, so a file written by the original program goes back unchanged.
struct CarriedRecords {
    int16_t exponentMarker = 0;             // 2: 1 after "esp"
    std::string lastDigitKey;               // 9
    double tvmResidual = 0;                 // 16
    std::array<double, 2> reserved18{};     // 18, 19
    double memoryElement0 = 0;              // 24: the element before memory 0
    std::string lastRegisterText;           // 37
    int16_t reserved46 = 0;
    std::array<double, 12> dayNumberWork{}; // 60..71
    int16_t dateLoopCounter = 0;            // 72
    double lastDateParsed = 0;              // 73
    int16_t reserved74 = 0;
    std::array<double, 3> reserved1886{};   // 1886..1888
};

// The check flags of the algebraic keypad as the state file keeps them.
struct PageFlagRecords {
    static constexpr std::size_t pages = 11, boxes = 8;
    int16_t currentPage = 0;
    int16_t constantsNaming = 0;
    bool formulaChecked = false;            // of the current page
    std::array<std::array<bool, boxes>, pages> boxChecked{}, storedChecked{};
};

// The labels whose captions the files keep, in record order (1889..1897).
inline constexpr std::array<const char*, 9> stateCaptionLabels = {
    "finestra1", "mantissa", "esponente", "nom_giorno", "fin_data", "fin_n",
    "visualizzatore", "movimento", "controll"};
constexpr std::size_t finDataCaption = 4, displayCaption = 6;
constexpr std::size_t mantissaCaption = 1, esponenteCaption = 2;

struct MainStateRecords {
    CalcState calc;
    CarriedRecords carried;
    std::array<std::string, 9> captions;    // as stored: dates in day/month order
    int16_t notesWindowShown = 0;
    double angleFactor = std::numbers::pi / 180;
    int16_t settingsReserved = 0;           // 1906
    ComplexMemoryRecords complexMemories;
    int16_t alwaysOnTop = 0;                // -1 / 0
    PageFlagRecords pageFlags;
    // Display background, calculator background, display and calculator foreground.
    std::array<float, 4> colours{};
};

// The records of the main window, in the files' order.
void writeMainRecords(FieldWriter& out, const MainStateRecords& r, StateFileKind kind);
// Reads what it can into `r`; a value that cannot be read leaves its field.
// Which records were read for which field depends on `kind` (see above).
void readMainRecords(FieldReader& in, MainStateRecords& r, StateFileKind kind);

// The last record a file of this kind holds.
constexpr std::size_t lastMainRecord(StateFileKind kind) { return kind == StateFileKind::State ? 2534 : 1899; }

// A date caption in the USA order month/day/... turned into day/month/...
// (and back: the swap is its own inverse); other texts are returned unchanged.
// Leading blanks are kept.
std::string swapDateOrder(const std::string& caption);

}  // namespace nubo
