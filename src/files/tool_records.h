// What the tool windows keep in the state file nubo.mcd (and the vector
// window in the file ".mcd"), as plain structures with their defaults and
// their reading and writing over a 25-byte record file.
//
// How a window uses them: when it opens with "&Salva in uscita" checked, it
// fills a structure from its own fields (or keeps the defaults), calls read()
// on the program's image of the file and applies the structure back; read()
// changes only the fields it can read, so a value that cannot be read keeps
// the window's. When it closes with the option checked, it fills the
// structure and calls write() on the image; the image is saved with the rest
// of the state. Records of other windows are never touched.
//
// Records 2392 and 2393 are claimed by both the linear-systems window (texts
// of vettd(1) and vettd(2)) and the matrices window (the "not edited" flags of
// column a, rows 0 and 1). The matrices window keeps them; the linear-systems
// window keeps those two texts in the unused records 2322 and 2323, so neither
// overwrites the other. A file of the original program holds at 2392 and 2393
// whichever window closed last: the matrices window reads them leniently
// (a text that is not a flag is not counted as damage), and 2322 and 2323 are
// unwritten zero bytes there, which read quietly.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <numbers>
#include <string>

#include "core/recordfile.h"
#include "files/record_fields.h"

namespace nubo {

// The four complex memories A to D of the program, each as modulus and angle
// in degrees (main-window records 1907 to 1914). The complex and equation
// windows fill them; the state file saves them with the calculator state.
struct ComplexMemoryRecords {
    static constexpr std::size_t first = 1907, last = 1914;
    std::array<double, 4> modulus{};
    std::array<double, 4> angle{};

    void read(FieldReader& in);
    void write(FieldWriter& out) const;
};

// The complex number window `Form31`: records 2107 to 2163.
struct ComplexWindowRecords {
    static constexpr std::size_t first = 2107, last = 2163;
    std::array<double, 8> angle{};          // stack levels 0..7, degrees
    double lastXAngle = 0;
    std::array<double, 8> modulus{};
    double lastXModulus = 0;
    double degreeFactor = std::numbers::pi / 180;
    bool changeGuard = false;               // variant -1 / 0
    double lastFormatValue = 0;             // last value given to formatComplexValue
    std::string lastFormatText;             // and the text it made (padded)
    int16_t complexLiftArmed = 0;           // 1 set, 0 clear
    int16_t memoryKeyUsed = 0;              // 0 after "entra", 1 after a memory key; nothing reads it
    std::string modulusText, angleText, realText, imagText;  // counted texts
    int16_t memoryKeyMode = 0;              // 0..2
    int16_t errorKind = 0;
    bool moreFunctions = false;             // variant
    std::array<std::string, 16> stackCaptions;  // stac0x, stac0y, stac1x, ... stac7y (padded)
    bool polarMode = true;                  // variant; clear: cartesian
    std::string vettoreText, realeText, angoloText, immaginarioText;  // padded
    std::string icsCaption, ipsCaption, vetCaption, angCaption;       // padded

    void read(FieldReader& in);
    void write(FieldWriter& out) const;
};

// The equation window `Form30`: records 2164 to 2321 (2246 and 2263 unused).
// Texts are 25 blank-padded characters; visible flags are doubles -1 / 0.
struct EquationWindowRecords {
    static constexpr std::size_t first = 2164, last = 2321;
    std::string lastRootText;               // last text made by formatRoot
    double lastRootValue = 0;
    int16_t selectedRoot = 0;
    std::array<double, 8> polar{};          // x1 m, x1 angle, ... x4 m, x4 angle
    std::array<double, 4> rootReal{}, rootImag{};
    double quadraticImag = 0;
    double echoValue = 0;                   // last coefficient of the echo
    std::string echoText;                   // and its text
    int16_t compactLayout = 0;
    int16_t coefficientEdited = 0;
    double savedA16 = 0;
    double divisionTop = 0;                 // highest entry of the division work array
    std::array<double, 20> newton{};        // Newton working values, in record order
    int16_t lastPolarDirection = 0;
    int16_t breakRequested = 0;
    int16_t lowerPartShown = 0;
    std::array<std::string, 17> coefficientTexts;  // a0 .. a16
    std::array<std::string, 16> realTexts, imagTexts;
    std::array<std::string, 5> boxTexts;    // a .. e

    // The echo labels 11, 12, 13, 14, 15, 16, 17, 18, 19, 23, 24, 25 in this
    // order; only 11, 12, 14, 17 and 23 have their caption stored.
    struct EchoLabel {
        std::string caption;
        double left = 0;
        bool visible = false;
    };
    static constexpr std::array<int, 12> echoLabelNumbers = {11, 12, 13, 14, 15, 16, 17, 18, 19, 23, 24, 25};
    static bool echoCaptionStored(std::size_t k);
    std::array<EchoLabel, 12> echoLabels;
    // mem2, mem3, mem4, copia1b, copia2a, copia2b, copia3a, copia3b, copia4a, copia4b.
    std::array<bool, 10> keyVisible{};
    struct Solution {
        std::string caption;
        bool visible = false;
    };
    std::array<Solution, 4> solutions;      // sol1 .. sol4
    // primo, secondo, terzo, quarto, Label10, Frame1.
    std::array<bool, 6> partVisible{};

    void read(FieldReader& in);
    void write(FieldWriter& out) const;
};

// The linear-systems window `Form6`: records 2351 to 2391, and 2322, 2323
// (see the top of this file). Columns a, b, c, d; rows 0..2.
struct LinearSystemRecords {
    static constexpr std::size_t first = 2351, last = 2391;
    static constexpr std::size_t movedVettd1 = 2322, movedVettd2 = 2323;
    std::array<std::array<bool, 3>, 4> notEdited{{{true, true, true}, {true, true, true},
                                                  {true, true, true}, {true, true, true}}};
    double determinant = 0;
    std::array<std::array<double, 3>, 4> coefficients{};  // [column][row]
    std::array<double, 3> solution{};       // x, y, z
    std::array<std::string, 3> solutionTexts;  // stacvx(1), stacvy(1), stacvz(1)
    std::array<std::array<std::string, 3>, 4> fieldTexts;  // vettx, vetty, vettz, vettd (0..2)

    void read(FieldReader& in);
    void write(FieldWriter& out) const;
};

// The matrices window `Form5`: records 2392 to 2439 (2420 unused).
// Columns a, b, c; rows 0..2.
struct MatrixRecords {
    static constexpr std::size_t first = 2392, last = 2439;
    std::array<std::array<bool, 3>, 3> notEdited{{{true, true, true}, {true, true, true}, {true, true, true}}};
    double determinant = 0;
    std::array<std::array<double, 3>, 3> inverse{};  // [column][row]
    std::array<std::array<double, 3>, 3> x{};        // [column][row]
    std::array<std::array<std::string, 3>, 3> fieldTexts;  // vettx, vetty, vettz (0..2)
    std::array<std::array<std::string, 3>, 3> rowTexts;    // stacvx, stacvy, stacvz (0..2)
    std::string displayCaption;                            // visual_m

    void read(FieldReader& in);
    void write(FieldWriter& out) const;
};

// The vector and quaternion window `Form36`: records 2440 to 2521 of the
// file ".mcd". Texts are padded; flags are the padded texts "-1" / "0".
struct VectorRecords {
    static constexpr std::size_t first = 2440, last = 2521;
    std::array<bool, 3> notEdited{true, true, true};       // x, y, z
    std::array<double, 2> conversionValues{};
    std::array<double, 20> workingValues{};                // read, never written
    bool quaternionMode = false;
    bool scalarNotEdited = true;
    std::array<bool, 3> quaternionNotEdited{true, true, true};
    std::array<double, 2> quaternionWorking{};
    bool spherical = false;                                // variant
    bool degrees = true;                                   // variant
    std::array<std::string, 4> stacre, stacvex, stacvey, stacvez;  // quaternion stack rows
    std::array<std::string, 3> entryRow1;                  // vettx(1), vetty(1), vettz(1)
    std::array<std::string, 4> quaternionEntry;            // sreal, svettx, svetty, svettz
    std::array<double, 3> lastX{}, entry{}, spare{};       // components 1..3
    std::array<std::string, 4> stacvx, stacvy, stacvz;
    std::array<bool, 4> frameVisible{true, true, false, false};  // Frame1, Frame2, Frame4, Frame5

    void read(FieldReader& in);
    void write(FieldWriter& out) const;
};

// The name of the vector window's file in the data folder.
inline constexpr const char* vectorFileName = ".mcd";

}  // namespace nubo
