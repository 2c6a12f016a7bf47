/*
 * Tests the record structures of the complex, equation, linear-system, matrix and vector tool
 * windows against a full-length state image. Each structure is written through a FieldWriter,
 * chosen records are checked at fixed record numbers, and the image is read back through a
 * FieldReader and compared field by field. expectOnlyOwnRecords fills every record with a marker,
 * writes one structure, and fails on any changed byte outside that structure's declared record
 * range or its extra records. Further tests cover images whose shared records hold linear-system
 * texts, unreadable or missing records that are reported by number while their fields keep prior
 * values, and vector working values that are read but never written back.
 */
#include "files/tool_records.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace nubo;

namespace {

// Writing a variant at record 2534 makes the image that long, so every tool window's records fall
// inside it and no write in the tests has to grow the file.
RecordFile fullStateImage()
{
    // A state file as the main window leaves it: long enough for every tool window.
    RecordFile f(stateRecordLength);
    FieldWriter w(f);
    w.variantInt(2534, 1);
    return f;
}

// ASSERT_TRUE inside this void helper ends only the helper on failure, and the calling test goes
// on with whatever the writer managed to store.
template <typename T>
void writeTo(RecordFile& f, const T& r)
{
    FieldWriter w(f);
    r.write(w);
    ASSERT_TRUE(w.ok());
}

// Bytes outside the structure's own records stay as they were.
template <typename T>
void expectOnlyOwnRecords(const T& r, std::size_t first, std::size_t last,
                          std::initializer_list<std::size_t> extra = {})
{
    // Records 1 to 2533 get a non-zero marker text, so even a structure that writes zero bytes
    // into a foreign record shows up as a change; record 2534 keeps its variant.
    RecordFile f = fullStateImage();
    for (std::size_t rec = 1; rec <= 2533; ++rec)
        f.writeFixedText(rec, "untouched", stateRecordLength);
    RecordFile before = f;
    writeTo(f, r);
    const auto& a = before.bytes();
    const auto& b = f.bytes();
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t at = 0; at < a.size(); ++at) {
        // Records are numbered from 1: with record length L, byte offsets 0 to L-1 belong to
        // record 1, offsets L to 2L-1 to record 2, and so on.
        std::size_t rec = at / stateRecordLength + 1;
        bool own = rec >= first && rec <= last;
        // Records outside first..last that the structure also owns are counted as its own here.
        for (auto e : extra)
            own = own || rec == e;
        // FAIL() returns from this helper at the first foreign byte that differs, so only one
        // changed record is named per call.
        if (!own && a[at] != b[at])
            FAIL() << "record " << rec << " changed";
    }
}

}  // namespace

TEST(ToolRecords, ComplexWindowRoundTripAndPlaces)
{
    ComplexWindowRecords r;
    // Each angle is 10k + 0.5 and each modulus 1.25(k + 1), so every slot holds a different value
    // and a shifted slot would not read back equal.
    for (std::size_t k = 0; k < 8; ++k) {
        r.angle[k] = 10.0 * static_cast<double>(k) + 0.5;
        r.modulus[k] = 1.25 * static_cast<double>(k + 1);
    }
    r.lastXAngle = -90;
    r.lastXModulus = 3;
    r.changeGuard = true;
    r.lastFormatText = " 3.5";
    r.complexLiftArmed = 1;
    r.modulusText = "12345678901234567890123456";  // cut to 23 characters
    r.memoryKeyMode = 2;
    r.errorKind = 15;
    r.moreFunctions = true;
    r.stackCaptions[15] = "-0.75";
    r.polarMode = false;
    r.angCaption = "θ";  // no Windows-1252 form: stored as '?'

    RecordFile f = fullStateImage();
    writeTo(f, r);
    // Record 2108 holds angle[1]: 10 * 1 + 0.5 = 10.5.
    EXPECT_EQ(f.readDouble(2108), 10.5);
    EXPECT_EQ(f.readDouble(2124), 3.0);
    // A true flag is stored as an integer variant of -1, not as 1.
    auto guard = f.readVariant(2126);
    ASSERT_TRUE(guard);
    EXPECT_EQ(guard->type, Variant::Integer);
    EXPECT_EQ(guard->number, -1);
    // Fixed text is padded with spaces to 25 characters: " 3.5" plus 21 spaces.
    EXPECT_EQ(f.readFixedText(2128, 25), std::string(" 3.5") + std::string(21, ' '));
    // The 26-digit modulus text is cut to its first 23 characters when written.
    EXPECT_EQ(f.readText(2131), "12345678901234567890123");

    ComplexWindowRecords back;
    FieldReader in(f);
    back.read(in);
    // clean() means the reader reported no record as unreadable.
    EXPECT_TRUE(in.clean());
    EXPECT_EQ(back.angle, r.angle);
    EXPECT_EQ(back.modulus, r.modulus);
    EXPECT_EQ(back.lastFormatText, "3.5");  // read back trimmed
    EXPECT_EQ(back.modulusText, "12345678901234567890123");
    EXPECT_TRUE(back.changeGuard);
    EXPECT_FALSE(back.polarMode);
    EXPECT_EQ(back.stackCaptions[15], "-0.75");
    EXPECT_EQ(back.memoryKeyMode, 2);
    EXPECT_EQ(back.angCaption, "?");

    expectOnlyOwnRecords(r, ComplexWindowRecords::first, ComplexWindowRecords::last);
}

TEST(ToolRecords, EquationWindowEchoLabelsFillTheirRange)
{
    EquationWindowRecords r;
    // Left is 100k and only even indices are visible, so index 11 (label 25) stores left 1100 and
    // visible false, which the next records read as 1100.0 and 0.0.
    for (std::size_t k = 0; k < r.echoLabels.size(); ++k) {
        r.echoLabels[k].caption = "L" + std::to_string(EquationWindowRecords::echoLabelNumbers[k]);
        r.echoLabels[k].left = 100.0 * static_cast<double>(k);
        r.echoLabels[k].visible = k % 2 == 0;
    }
    r.coefficientTexts[16] = "a16";
    r.solutions[3] = {"x4 = 2", true};
    r.partVisible[5] = true;
    r.selectedRoot = 3;

    RecordFile f = fullStateImage();
    writeTo(f, r);
    // Label 25, the last, ends at 2297: left then visible.
    EXPECT_EQ(f.readDouble(2296), 1100.0);
    EXPECT_EQ(f.readDouble(2297), 0.0);
    // Label 23 (index 9) is the last with a caption: caption at 2291.
    EXPECT_EQ(f.readFixedText(2291, 3), "L23");
    EXPECT_EQ(f.readDouble(2321), -1.0);

    EquationWindowRecords back;
    FieldReader in(f);
    back.read(in);
    EXPECT_TRUE(in.clean());
    EXPECT_EQ(back.echoLabels[9].caption, "L23");
    // Index 2 was given the caption "L13" but that label's caption has no record, so a fresh
    // structure reads it back empty.
    EXPECT_EQ(back.echoLabels[2].caption, "");  // label 13 has no caption stored
    // Index 10 is even, so it was written visible with left 100 * 10 = 1000.
    EXPECT_EQ(back.echoLabels[10].left, 1000.0);
    EXPECT_TRUE(back.echoLabels[10].visible);
    EXPECT_EQ(back.coefficientTexts[16], "a16");
    EXPECT_EQ(back.solutions[3].caption, "x4 = 2");
    EXPECT_TRUE(back.solutions[3].visible);
    EXPECT_TRUE(back.partVisible[5]);

    expectOnlyOwnRecords(r, EquationWindowRecords::first, EquationWindowRecords::last);
}

TEST(ToolRecords, LinearSystemsAndMatricesDoNotOverwriteEachOther)
{
    LinearSystemRecords sys;
    sys.fieldTexts[3] = {"6", "0", "7"};
    sys.coefficients[2][2] = 2;
    sys.notEdited[3][2] = false;
    MatrixRecords mat;
    mat.notEdited[0] = {false, true, false};
    mat.x[2][2] = 10;
    mat.displayCaption = "det 3";

    RecordFile f = fullStateImage();
    // Both structures go into one image; reading them back in the same order from one reader shows
    // that neither overwrote the other's records.
    writeTo(f, sys);
    writeTo(f, mat);
    LinearSystemRecords sysBack;
    MatrixRecords matBack;
    FieldReader in(f);
    sysBack.read(in);
    matBack.read(in);
    EXPECT_TRUE(in.clean());
    EXPECT_EQ(sysBack.fieldTexts[3], sys.fieldTexts[3]);
    EXPECT_FALSE(sysBack.notEdited[3][2]);
    EXPECT_EQ(sysBack.coefficients[2][2], 2.0);
    EXPECT_EQ(matBack.notEdited[0], mat.notEdited[0]);
    EXPECT_EQ(matBack.x[2][2], 10.0);
    EXPECT_EQ(matBack.displayCaption, "det 3");

    // The linear-system structure also writes two records outside its first..last range, named
    // movedVettd1 and movedVettd2, which are passed as its extra records.
    expectOnlyOwnRecords(sys, LinearSystemRecords::first, LinearSystemRecords::last,
                         {LinearSystemRecords::movedVettd1, LinearSystemRecords::movedVettd2});
    expectOnlyOwnRecords(mat, MatrixRecords::first, MatrixRecords::last);
}

TEST(ToolRecords, OriginalFileWithSystemTextsInTheSharedRecords)
{
    // The original program's linear-systems window closed last: 2392 and 2393
    // hold its d texts, 2322 and 2323 were never written.
    RecordFile f = fullStateImage();
    f.writeFixedText(2392, "6", 25);
    f.writeFixedText(2393, "0", 25);
    f.writeFixedText(2394, "0", 25);
    MatrixRecords mat;
    LinearSystemRecords sys;
    sys.fieldTexts[3][1] = "kept";
    FieldReader in(f);
    // The matrix reads the shared records before the linear system, which reads its own texts from
    // other records.
    mat.read(in);
    sys.read(in);
    // notEdited defaults to true here, and a text that is neither flag value leaves the field as
    // it was without being reported.
    EXPECT_TRUE(mat.notEdited[0][0]);   // "6" is not a flag: ignored, not damage
    EXPECT_FALSE(mat.notEdited[0][1]);  // "0" is a flag
    EXPECT_FALSE(mat.notEdited[0][2]);
    // The field set before reading survives because its record is all zero bytes, which the reader
    // skips without a report.
    EXPECT_EQ(sys.fieldTexts[3][1], "kept");  // zero bytes read quietly
    // The other records of this image are unwritten zero bytes: texts and
    // variant flags keep their values, doubles read 0; nothing counts as damage.
    EXPECT_TRUE(in.clean());
}

TEST(ToolRecords, UnreadableValuesKeepTheirFieldsAndAreReported)
{
    RecordFile f = fullStateImage();
    VectorRecords v;
    v.entry = {1, 2, 3};
    v.lastX = {4, 5, 6};
    v.quaternionMode = true;
    v.stacvz[3] = "9";
    // The structure is written first so that every record is readable; the three writes below then
    // damage single records.
    writeTo(f, v);
    f.writeDouble(2498, std::numeric_limits<double>::infinity());  // entry x
    f.writeFixedText(2465, "yes", 25);                           // not a flag text
    Variant wrongType;
    wrongType.type = Variant::Double;
    wrongType.number = 5;
    f.writeVariant(2472, wrongType);

    VectorRecords back;
    back.entry = {-1, -1, -1};
    FieldReader in(f);
    back.read(in);
    // Each unreadable record is listed by number: an infinite double, a text that is not a flag,
    // and a variant of the wrong type.
    EXPECT_EQ(in.problems(), (std::vector<std::size_t>{2465, 2472, 2498}));
    // The infinite entry x leaves the -1 set before reading, while y and z read normally as 2 and
    // 3.
    EXPECT_EQ(back.entry, (std::array<double, 3>{-1, 2, 3}));
    EXPECT_FALSE(back.quaternionMode);
    EXPECT_FALSE(back.spherical);
    EXPECT_EQ(back.lastX, v.lastX);
    EXPECT_EQ(back.stacvz[3], "9");

    // A file cut short: the records past its end keep their fields.
    RecordFile cut(stateRecordLength);
    FieldWriter w(cut);
    w.real(2443, 7.5);
    VectorRecords partial;
    FieldReader pin(cut);
    partial.read(pin);
    EXPECT_EQ(partial.conversionValues[0], 7.5);
    // Records past the end count as problems, although the fields they feed keep their values, as
    // frameVisible's defaults show.
    EXPECT_FALSE(pin.clean());
    EXPECT_EQ(partial.frameVisible, (std::array<bool, 4>{true, true, false, false}));
}

TEST(ToolRecords, WorkingValuesOfTheVectorFileAreReadButNotWritten)
{
    RecordFile f = fullStateImage();
    f.writeDouble(2450, 42.0);
    VectorRecords v;
    FieldReader in(f);
    v.read(in);
    EXPECT_EQ(v.workingValues[5], 42.0);
    v.workingValues[5] = 1.0;
    writeTo(f, v);
    // write() leaves record 2450 alone, so the 42.0 read earlier survives the change to 1.0.
    EXPECT_EQ(f.readDouble(2450), 42.0);
}
