/*
 * Maps MainStateRecords to numbered records of a record file in both directions through one
 * template, walk, which runs with ReadIo or WriteIo. Each Io adapts the same calls to FieldReader
 * or FieldWriter, so each record number is written down once for both reading and writing. The
 * State layout reaches record 2534. The Data layout stops after 1899 and puts the advance count
 * and the date format into 1890 and 1891 in place of two captions. swapDateOrder converts a date
 * caption between day/month and month/day order.
 */
#include "files/state_records.h"

#include <cmath>

#include "shell/settings_file.h"

namespace nubo {

namespace {

// This is the largest colour value accepted on reading, apart from systemColourSingle itself.
constexpr float maxColour = 16777215.0f;

// The reader and the writer walk the same list, so a place is written down once.
struct ReadIo {
    static constexpr bool reading = true;
    FieldReader& in;
    // ReadIo takes each value by reference and starts from what capture put there, so a field that
    // cannot be read leaves the captured value.
    void int16(std::size_t rec, int16_t& v) { in.int16(rec, v); }
    void int16(std::size_t rec, int16_t& v, int16_t lo, int16_t hi) { in.int16(rec, v, lo, hi); }
    void flag(std::size_t rec, int16_t& v, int16_t set) { in.flag16(rec, v, set); }
    // Booleans are stored as -1 for true and 0 for false. v is put into that form first, so an
    // unreadable field leaves v unchanged.
    void boolFlag(std::size_t rec, bool& v)
    {
        int16_t f = v ? -1 : 0;
        in.flag16(rec, f, -1);
        v = f != 0;
    }
    // Constant records are read only so that problems get noted; the value read is thrown away.
    void constant16(std::size_t rec, int16_t)
    {
        int16_t ignored = 0;
        in.int16(rec, ignored);
    }
    void real(std::size_t rec, double& v) { in.real(rec, v); }
    void text(std::size_t rec, std::string& v) { in.text(rec, v); }
    // The reader accepts 0 up to systemColourSingle, but the value is kept only if it is at most
    // maxColour or exactly systemColourSingle. Values in between leave the captured colour.
    void colour(std::size_t rec, float& v)
    {
        float c = v;
        in.single(rec, c, 0.0f, systemColourSingle);
        if (c <= maxColour || c == systemColourSingle)
            v = c;
    }
    void variantOne(std::size_t rec)
    {
        bool ignored = false;
        in.variantFlag(rec, ignored);
    }
};

struct WriteIo {
    static constexpr bool reading = false;
    FieldWriter& out;
    void int16(std::size_t rec, int16_t v) { out.int16(rec, v); }
    // Writing ignores the range and the set value; only reading checks them.
    void int16(std::size_t rec, int16_t v, int16_t, int16_t) { out.int16(rec, v); }
    void flag(std::size_t rec, int16_t v, int16_t) { out.int16(rec, v); }
    void boolFlag(std::size_t rec, bool v) { out.int16(rec, v ? -1 : 0); }
    void constant16(std::size_t rec, int16_t v) { out.int16(rec, v); }
    void real(std::size_t rec, double v) { out.real(rec, v); }
    void text(std::size_t rec, const std::string& v) { out.text(rec, v); }
    void colour(std::size_t rec, float v) { out.single(rec, v); }
    void variantOne(std::size_t rec) { out.variantInt(rec, 1); }
};

template <typename Io, typename R>
void walk(Io& io, R& r, StateFileKind kind)
{
    // The arrays start at 78, 679 and 1280, and the next field is at 1881, which leaves exactly
    // 601 records per array. The layout therefore relies on maxFlows + 1 equalling 601.
    const bool state = kind == StateFileKind::State;
    auto& c = r.calc;
    auto& k = r.carried;
    io.flag(1, c.startNewEntry, 1);
    io.int16(2, k.exponentMarker);
    io.flag(3, c.liftDisabled, 1);
    io.flag(4, c.sciDisplay, 1);
    io.int16(5, c.keypadState, 0, 12);
    io.text(6, c.entryText);
    io.real(7, c.mantissaValue);
    io.real(8, c.exponentValue);
    io.text(9, k.lastDigitKey);
    io.real(10, c.stackSpare);
    io.real(11, c.X);
    io.real(12, c.Y);
    io.real(13, c.T);
    io.real(14, c.Z);
    io.real(15, c.lastX);
    io.real(16, k.tvmResidual);
    io.real(17, c.n);
    io.real(18, k.reserved18[0]);
    io.real(19, k.reserved18[1]);
    io.real(20, c.i);
    io.real(21, c.PV);
    io.real(22, c.PMT);
    io.real(23, c.FV);
    io.real(24, k.memoryElement0);
    for (std::size_t m = 0; m < 10; ++m)
        io.real(25 + m, c.memories[m]);
    io.int16(35, c.decimals, 0, 9);
    io.flag(36, c.advanceKeyState, 1);
    io.text(37, k.lastRegisterText);
    io.flag(38, c.registersWindowShown, 1);
    io.flag(39, r.notesWindowShown, 1);
    io.flag(40, c.advanceFlag, 1);
    io.flag(41, c.exponentEntry, 1);
    io.int16(42, c.numberKeyed, 0, 2);
    io.flag(43, c.cashFlowMode, 1);
    io.flag(44, c.dateMode, 1);
    io.flag(45, c.returnToDateMode, 1);
    io.int16(46, k.reserved46);
    io.flag(47, c.dateRejected, 1);
    for (std::size_t s = 0; s < 4; ++s)
        io.int16(48 + s, c.dateSlots[s].day, 0, 31);
    for (std::size_t s = 0; s < 4; ++s)
        io.real(52 + s, c.dateSlots[s].month);
    for (std::size_t s = 0; s < 4; ++s)
        io.real(56 + s, c.dateSlots[s].year);
    for (std::size_t w = 0; w < 12; ++w)
        io.real(60 + w, k.dayNumberWork[w]);
    io.int16(72, k.dateLoopCounter);
    io.real(73, k.lastDateParsed);
    io.int16(74, k.reserved74);
    io.constant16(75, 0);
    io.real(76, r.angleFactor);
    io.flag(77, c.radiansMode, 1);
    for (std::size_t f = 0; f <= CalcState::maxFlows; ++f)
        io.real(78 + f, c.flowAmount[f]);
    for (std::size_t f = 0; f <= CalcState::maxFlows; ++f)
        io.real(679 + f, c.flowDate[f]);
    for (std::size_t f = 0; f <= CalcState::maxFlows; ++f)
        io.real(1280 + f, c.flowGap[f]);
    io.int16(1881, c.flowIndex, 0, CalcState::maxFlows);
    io.flag(1882, c.flowHalf, 1);
    io.int16(1883, c.errorCode);
    io.constant16(1884, CalcState::maxFlows);
    io.real(1885, c.dailyRate);
    for (std::size_t w = 0; w < 3; ++w)
        io.real(1886 + w, k.reserved1886[w]);
    for (std::size_t l = 0; l < r.captions.size(); ++l) {
        // A data file's 1890 and 1891 hold two numbers when it is read.
        if (Io::reading && !state && (l == mantissaCaption || l == esponenteCaption))
            continue;
        io.text(1889 + l, r.captions[l]);
    }
    io.flag(1898, c.memoriesWindowShown, 1);
    io.flag(1899, c.leasingMode, 1);
    if (!state) {
        io.int16(1890, c.advanceCount, 0, 99);
        io.int16(1891, c.dateFormatUSA, 0, 1);
        return;
    }
    io.int16(1900, c.advanceCount, 0, 99);
    io.int16(1901, c.dateFormatUSA, 0, 1);
    io.real(1902, c.R);
    io.real(1903, c.S);
    io.real(1904, c.U);
    io.real(1905, c.V);
    io.int16(1906, r.settingsReserved);
    // complexMemories reads and writes its own records directly on the reader or writer, which is
    // why this branch is chosen at compile time.
    if constexpr (Io::reading)
        r.complexMemories.read(io.in);
    else
        r.complexMemories.write(io.out);
    io.flag(1915, r.alwaysOnTop, -1);
    auto& pf = r.pageFlags;
    io.int16(1916, pf.currentPage, 0, 10);
    io.flag(1917, pf.constantsNaming, -1);
    // All 11 records from 1918 to 1928 receive the same formulaChecked when writing. When reading,
    // each record in turn overwrites it, so the last readable one wins.
    for (std::size_t t = 0; t < 11; ++t)
        io.boolFlag(1918 + t, pf.formulaChecked);
    for (std::size_t p = 0; p < 11; ++p)
        for (std::size_t b = 0; b < 8; ++b) {
            // Page 10, box 7 lands on 1929 + 8*10 + 7 = 2016, where the next grid begins. Writing
            // puts it there first, and the following block overwrites it.
            if (Io::reading && p == 10 && b == 7)
                continue;  // 2016 holds storedChecked of page 0, box 0
            io.boolFlag(1929 + 8 * p + b, pf.boxChecked[p][b]);
        }
    for (std::size_t p = 0; p < 11; ++p)
        for (std::size_t b = 0; b < 8; ++b) {
            if (Io::reading && p == 10 && b == 7)
                continue;  // 2103 holds the display background
            io.boolFlag(2016 + 8 * p + b, pf.storedChecked[p][b]);
        }
    // The colours occupy records 2103 to 2106 in the order capture builds them: display
    // background, calculator background, display foreground, calculator foreground.
    for (std::size_t w = 0; w < 4; ++w)
        io.colour(2103 + w, r.colours[w]);
    io.variantOne(2534);
}

}  // namespace

void writeMainRecords(FieldWriter& out, const MainStateRecords& r, StateFileKind kind)
{
    WriteIo io{out};
    walk(io, r, kind);
}

void readMainRecords(FieldReader& in, MainStateRecords& r, StateFileKind kind)
{
    ReadIo io{in};
    walk(io, r, kind);
}

// Leading spaces are kept and the first two parts are exchanged, so "  ab/cd/rest" becomes "
// cd/ab/rest". Applying it twice gives back the original, which is why capture and apply can share
// it. A caption that is all spaces, or lacks the two-digit, slash, two-digit, slash shape, comes
// back unchanged.
std::string swapDateOrder(const std::string& caption)
{
    std::size_t start = caption.find_first_not_of(' ');
    if (start == std::string::npos)
        return caption;
    auto digit = [&](std::size_t at) { return at < caption.size() && caption[at] >= '0' && caption[at] <= '9'; };
    // Two digits, "/", two digits, "/": the first two parts of a date.
    if (!(digit(start) && digit(start + 1) && start + 2 < caption.size() && caption[start + 2] == '/' &&
          digit(start + 3) && digit(start + 4) && start + 5 < caption.size() && caption[start + 5] == '/'))
        return caption;
    return caption.substr(0, start) + caption.substr(start + 3, 2) + "/" + caption.substr(start, 2) +
           caption.substr(start + 5);
}

}  // namespace nubo
