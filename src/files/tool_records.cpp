/*
 * Each tool structure's read() and write() run one template walk over its fields, so both
 * directions visit the same record numbers in the same order. A walk calls the adapter ReadWalk or
 * WriteWalk, which forward each call to FieldReader or FieldWriter. ReadWalk takes fields by
 * reference, so a read changes them, while WriteWalk takes values. The adapters differ on a few
 * calls: readOnlyReal is read but never written, zero16 reads into a discarded value and writes 0,
 * and lenient only affects the reader. The macro at the end defines both methods for the six
 * structures.
 */
#include "files/tool_records.h"

namespace nubo {

// Each structure's fields are listed once, with their records, and walked by
// the reader and the writer alike, so the two can never disagree on a place.
namespace {

// Modulus and angle interleave: memory k takes 1907 + 2k and 1908 + 2k, so memory C (k = 2) is at
// 1911 and 1912 and memory D ends at 1914, the structure's last.
template <typename Io, typename Rec>
void complexMemoryFields(Io& io, Rec& r)
{
    for (std::size_t k = 0; k < 4; ++k) {
        io.real(1907 + 2 * k, r.modulus[k]);
        io.real(1908 + 2 * k, r.angle[k]);
    }
}

template <typename Io, typename Rec>
void complexWindowFields(Io& io, Rec& r)
{
    // Angles take 2107..2114, so the last X angle follows at 2115 and the moduli at 2116..2123.
    for (std::size_t k = 0; k < 8; ++k)
        io.real(2107 + k, r.angle[k]);
    io.real(2115, r.lastXAngle);
    for (std::size_t k = 0; k < 8; ++k)
        io.real(2116 + k, r.modulus[k]);
    io.real(2124, r.lastXModulus);
    io.real(2125, r.degreeFactor);
    io.variantFlag(2126, r.changeGuard);
    io.real(2127, r.lastFormatValue);
    io.paddedText(2128, r.lastFormatText);
    // The third argument, the value that counts as set, goes only to the reader; WriteWalk writes
    // the field as it stands.
    io.flag16(2129, r.complexLiftArmed, 1);
    // The bounds 0..1 are passed to the reader only; the writer writes the value unchecked.
    io.int16(2130, r.memoryKeyUsed, 0, 1);
    io.text(2131, r.modulusText);
    io.text(2132, r.angleText);
    io.text(2133, r.realText);
    io.text(2134, r.imagText);
    io.int16(2135, r.memoryKeyMode, 0, 2);
    io.int16(2136, r.errorKind, 0, 15);
    // Record 2137 has no field: a read discards it and a write always stores 0.
    io.zero16(2137);
    io.variantFlag(2138, r.moreFunctions);
    // Sixteen captions fill 2139..2154, which puts polarMode at 2155.
    for (std::size_t k = 0; k < 16; ++k)
        io.paddedText(2139 + k, r.stackCaptions[k]);
    io.variantFlag(2155, r.polarMode);
    io.paddedText(2156, r.vettoreText);
    io.paddedText(2157, r.realeText);
    io.paddedText(2158, r.angoloText);
    io.paddedText(2159, r.immaginarioText);
    io.paddedText(2160, r.icsCaption);
    io.paddedText(2161, r.ipsCaption);
    io.paddedText(2162, r.vetCaption);
    io.paddedText(2163, r.angCaption);
}

template <typename Io, typename Rec>
void equationWindowFields(Io& io, Rec& r)
{
    io.paddedText(2164, r.lastRootText);
    io.real(2165, r.lastRootValue);
    io.int16(2166, r.selectedRoot);
    for (std::size_t k = 0; k < 8; ++k)
        io.real(2167 + k, r.polar[k]);
    for (std::size_t k = 0; k < 4; ++k)
        io.real(2175 + k, r.rootReal[k]);
    for (std::size_t k = 0; k < 4; ++k)
        io.real(2179 + k, r.rootImag[k]);
    io.real(2183, r.quadraticImag);
    io.real(2184, r.echoValue);
    io.paddedText(2185, r.echoText);
    io.flag16(2186, r.compactLayout, -1);
    io.flag16(2187, r.coefficientEdited, -1);
    io.real(2188, r.savedA16);
    io.real(2189, r.divisionTop);
    for (std::size_t k = 0; k < 20; ++k)
        io.real(2190 + k, r.newton[k]);
    io.int16(2210, r.lastPolarDirection);
    io.flag16(2211, r.breakRequested, -1);
    io.flag16(2212, r.lowerPartShown, -1);
    // Coefficients fill 2213..2229, real texts 2230..2245 and imaginary texts 2247..2262, leaving
    // 2246 and 2263 unwritten; box texts take 2264..2268.
    for (std::size_t k = 0; k < 17; ++k)
        io.paddedText(2213 + k, r.coefficientTexts[k]);
    for (std::size_t k = 0; k < 16; ++k)
        io.paddedText(2230 + k, r.realTexts[k]);
    for (std::size_t k = 0; k < 16; ++k)
        io.paddedText(2247 + k, r.imagTexts[k]);
    for (std::size_t k = 0; k < 5; ++k)
        io.paddedText(2264 + k, r.boxTexts[k]);
    // Each echo label takes two records, plus a caption record for the five stored ones: 12 × 2 +
    // 5 = 29 records, 2269..2297, so keyVisible starts at 2298. Label 11 uses 2269..2271, label 12
    // uses 2272..2274, and label 13 has no caption, so only 2275 and 2276.
    std::size_t record = 2269;
    for (std::size_t k = 0; k < r.echoLabels.size(); ++k) {
        if (EquationWindowRecords::echoCaptionStored(k))
            io.paddedText(record++, r.echoLabels[k].caption);
        io.real(record++, r.echoLabels[k].left);
        io.realFlag(record++, r.echoLabels[k].visible);
    }
    for (std::size_t k = 0; k < 10; ++k)
        io.realFlag(2298 + k, r.keyVisible[k]);
    for (std::size_t k = 0; k < 4; ++k) {
        // Caption and visible flag interleave over 2308..2315; partVisible then ends at 2321, the
        // structure's last.
        io.paddedText(2308 + 2 * k, r.solutions[k].caption);
        io.realFlag(2309 + 2 * k, r.solutions[k].visible);
    }
    for (std::size_t k = 0; k < 6; ++k)
        io.realFlag(2316 + k, r.partVisible[k]);
}

template <typename Io, typename Rec>
void linearSystemFields(Io& io, Rec& r)
{
    for (std::size_t c = 0; c < 4; ++c)
        for (std::size_t row = 0; row < 3; ++row)
            io.flagTextValue(2351 + 3 * c + row, r.notEdited[c][row]);
    io.real(2363, r.determinant);
    for (std::size_t c = 0; c < 4; ++c)
        for (std::size_t row = 0; row < 3; ++row)
            io.real(2364 + 3 * c + row, r.coefficients[c][row]);
    for (std::size_t k = 0; k < 3; ++k)
        io.real(2376 + k, r.solution[k]);
    for (std::size_t k = 0; k < 3; ++k)
        io.paddedText(2379 + k, r.solutionTexts[k]);
    for (std::size_t c = 0; c < 3; ++c)
        for (std::size_t row = 0; row < 3; ++row)
            io.paddedText(2382 + 3 * c + row, r.fieldTexts[c][row]);
    // Column d, row 0 fits at 2391; rows 1 and 2 go to 2322 and 2323 instead of 2392 and 2393,
    // which the matrices window writes.
    io.paddedText(2391, r.fieldTexts[3][0]);
    io.paddedText(LinearSystemRecords::movedVettd1, r.fieldTexts[3][1]);
    io.paddedText(LinearSystemRecords::movedVettd2, r.fieldTexts[3][2]);
}

template <typename Io, typename Rec>
void matrixFields(Io& io, Rec& r)
{
    // 2392 and 2393 may hold the linear-systems window's texts in files of the
    // original program.
    io.lenient(true);
    io.flagTextValue(2392, r.notEdited[0][0]);
    io.flagTextValue(2393, r.notEdited[0][1]);
    io.lenient(false);
    io.flagTextValue(2394, r.notEdited[0][2]);
    for (std::size_t c = 1; c < 3; ++c)
        for (std::size_t row = 0; row < 3; ++row)
            io.flagTextValue(2392 + 3 * c + row, r.notEdited[c][row]);
    io.real(2401, r.determinant);
    for (std::size_t c = 0; c < 3; ++c)
        for (std::size_t row = 0; row < 3; ++row)
            io.real(2402 + 3 * c + row, r.inverse[c][row]);
    for (std::size_t c = 0; c < 3; ++c)
        for (std::size_t row = 0; row < 3; ++row)
            io.real(2411 + 3 * c + row, r.x[c][row]);
    for (std::size_t c = 0; c < 3; ++c)
        for (std::size_t row = 0; row < 3; ++row)
            io.paddedText(2421 + 3 * c + row, r.fieldTexts[c][row]);
    for (std::size_t c = 0; c < 3; ++c)
        for (std::size_t row = 0; row < 3; ++row)
            io.paddedText(2430 + 3 * c + row, r.rowTexts[c][row]);
    io.paddedText(2439, r.displayCaption);
}

template <typename Io, typename Rec>
void vectorFields(Io& io, Rec& r)
{
    for (std::size_t k = 0; k < 3; ++k)
        io.flagTextValue(2440 + k, r.notEdited[k]);
    for (std::size_t k = 0; k < 2; ++k)
        io.real(2443 + k, r.conversionValues[k]);
    for (std::size_t k = 0; k < 20; ++k)
        io.readOnlyReal(2445 + k, r.workingValues[k]);
    io.flagTextValue(2465, r.quaternionMode);
    io.flagTextValue(2466, r.scalarNotEdited);
    for (std::size_t k = 0; k < 3; ++k)
        io.flagTextValue(2467 + k, r.quaternionNotEdited[k]);
    for (std::size_t k = 0; k < 2; ++k)
        io.real(2470 + k, r.quaternionWorking[k]);
    io.variantFlag(2472, r.spherical);
    io.variantFlag(2473, r.degrees);
    for (std::size_t k = 0; k < 4; ++k) {
        // The four stacks interleave by block: row k of each lives at 2474 + k, 2478 + k, 2482 + k
        // and 2486 + k, covering 2474..2489.
        io.paddedText(2474 + k, r.stacre[k]);
        io.paddedText(2478 + k, r.stacvex[k]);
        io.paddedText(2482 + k, r.stacvey[k]);
        io.paddedText(2486 + k, r.stacvez[k]);
    }
    for (std::size_t k = 0; k < 3; ++k)
        io.paddedText(2490 + k, r.entryRow1[k]);
    for (std::size_t k = 0; k < 4; ++k)
        io.paddedText(2493 + k, r.quaternionEntry[k]);
    for (std::size_t k = 0; k < 3; ++k) {
        // Component k takes three consecutive records: for k = 2 these are 2503, 2504 and 2505.
        io.real(2497 + 3 * k, r.lastX[k]);
        io.real(2498 + 3 * k, r.entry[k]);
        io.real(2499 + 3 * k, r.spare[k]);
    }
    for (std::size_t k = 0; k < 4; ++k) {
        io.paddedText(2506 + k, r.stacvx[k]);
        io.paddedText(2510 + k, r.stacvy[k]);
        io.paddedText(2514 + k, r.stacvz[k]);
    }
    for (std::size_t k = 0; k < 4; ++k)
        io.flagTextValue(2518 + k, r.frameVisible[k]);
}

// Adapters that give the reader and the writer one shape for the walks above.
struct ReadWalk {
    FieldReader& in;
    // Fields arrive by reference so the reader can overwrite them; this adapter is used only from
    // the non-const read().
    void real(std::size_t rec, double& v) { in.real(rec, v); }
    void readOnlyReal(std::size_t rec, double& v) { in.real(rec, v); }
    void realFlag(std::size_t rec, bool& v) { in.realFlag(rec, v); }
    void int16(std::size_t rec, int16_t& v) { in.int16(rec, v); }
    void int16(std::size_t rec, int16_t& v, int16_t lo, int16_t hi) { in.int16(rec, v, lo, hi); }
    void flag16(std::size_t rec, int16_t& v, int16_t set) { in.flag16(rec, v, set); }
    void zero16(std::size_t rec)
    {
        // The value is read into a local and dropped, since the record maps to no field.
        int16_t ignored = 0;
        in.int16(rec, ignored);
    }
    void text(std::size_t rec, std::string& v) { in.text(rec, v); }
    void paddedText(std::size_t rec, std::string& v) { in.paddedText(rec, v); }
    void flagTextValue(std::size_t rec, bool& v) { in.flagText(rec, v); }
    void variantFlag(std::size_t rec, bool& v) { in.variantFlag(rec, v); }
    void lenient(bool on) { in.setLenient(on); }
};

struct WriteWalk {
    FieldWriter& out;
    // Values are taken by copy because write() walks a const structure, whose fields cannot bind
    // to ReadWalk's non-const references.
    void real(std::size_t rec, double v) { out.real(rec, v); }
    // Nothing is written, which keeps the vector window's working values read-only.
    void readOnlyReal(std::size_t, double) {}
    void realFlag(std::size_t rec, bool v) { out.realFlag(rec, v); }
    void int16(std::size_t rec, int16_t v) { out.int16(rec, v); }
    void int16(std::size_t rec, int16_t v, int16_t, int16_t) { out.int16(rec, v); }
    void flag16(std::size_t rec, int16_t v, int16_t) { out.int16(rec, v); }
    void zero16(std::size_t rec) { out.int16(rec, 0); }
    void text(std::size_t rec, const std::string& v) { out.text(rec, v); }
    void paddedText(std::size_t rec, const std::string& v) { out.paddedText(rec, v); }
    void flagTextValue(std::size_t rec, bool v) { out.flagText(rec, v); }
    void variantFlag(std::size_t rec, bool v) { out.variantFlag(rec, v); }
    // The lenient setting belongs to reading only.
    void lenient(bool) {}
};

}  // namespace

bool EquationWindowRecords::echoCaptionStored(std::size_t k)
{
    // at() throws std::out_of_range for k of 12 or more. The test is true for indices 0, 1, 3, 6
    // and 9 of echoLabelNumbers.
    int label = echoLabelNumbers.at(k);
    return label == 11 || label == 12 || label == 14 || label == 17 || label == 23;
}

// Defines read() with a ReadWalk over `in` and the const write() with a WriteWalk over `out`; in
// write(), Rec is deduced as the const type.
#define NUBO_TOOL_RECORDS_IO(Type, walk)                   \
    void Type::read(FieldReader& in)                       \
    {                                                      \
        ReadWalk io{in};                                   \
        walk(io, *this);                                   \
    }                                                      \
    void Type::write(FieldWriter& out) const               \
    {                                                      \
        WriteWalk io{out};                                 \
        walk(io, *this);                                   \
    }

NUBO_TOOL_RECORDS_IO(ComplexMemoryRecords, complexMemoryFields)
NUBO_TOOL_RECORDS_IO(ComplexWindowRecords, complexWindowFields)
NUBO_TOOL_RECORDS_IO(EquationWindowRecords, equationWindowFields)
NUBO_TOOL_RECORDS_IO(LinearSystemRecords, linearSystemFields)
NUBO_TOOL_RECORDS_IO(MatrixRecords, matrixFields)
NUBO_TOOL_RECORDS_IO(VectorRecords, vectorFields)

#undef NUBO_TOOL_RECORDS_IO

}  // namespace nubo
