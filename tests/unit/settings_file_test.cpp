/*
 * Tests loadSettingsFile and writeSettingsRecords on a real file in a fresh temporary folder,
 * where the file is a run of fixed-length records and only records 12 to 26 hold settings. A
 * fixture is spelled out byte by byte, with every byte outside a value set to a filler, so the
 * reader must follow the exact layout and the writer must touch only the records it is asked for.
 * Loads are checked for the decoded values, the defaults that replace bad or missing records, the
 * sorted list of unreadable record numbers and the message naming them. Writes are checked by
 * comparing the whole file with the bytes expected.
 */
#include "shell/settings_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "core/recordfile.h"

namespace fs = std::filesystem;
using namespace nubo;
using Bytes = std::vector<unsigned char>;

namespace {

// Record r starts at byte (r − 1) × kLen; the 32-byte language row below fills a record with 34
// bytes, a two-byte length and the text.
constexpr std::size_t kLen = settingsRecordLength;

// Filler for every byte that holds no value, so a writer that clears the rest
// of a record, or touches records it was not asked to, shows up.
constexpr unsigned char kFill = 0xCC;

void put(Bytes& file, int record, const Bytes& value)
{
    // Records count from 1, so record 12 starts at 11 × kLen; a value shorter than the record
    // leaves the rest of it as it was.
    std::size_t at = (static_cast<std::size_t>(record) - 1) * kLen;
    std::copy(value.begin(), value.end(), file.begin() + static_cast<std::ptrdiff_t>(at));
}

Bytes floatBytes(float f)
{
    // Copies the float's bits and lays them out low byte first, as the fixture spells four-byte
    // values: 128.0f has bits 0x43000000 and gives 00 00 00 43, as in record 21.
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    return {static_cast<unsigned char>(bits), static_cast<unsigned char>(bits >> 8),
            static_cast<unsigned char>(bits >> 16), static_cast<unsigned char>(bits >> 24)};
}

// A settings file as the program writes it, every value spelled out in bytes.
Bytes fixtureBytes()
{
    // Records 1 to 11 hold only filler, so a reader that looked at them would show up as a wrong
    // value.
    Bytes file(26 * kLen, kFill);
    put(file, 12, {0x01, 0x00});                          // USA
    put(file, 13, {0xFF, 0xFF});                          // save on exit
    put(file, 14, {0x02, 0x00, 'e', 'n'});                // "en"
    put(file, 15, {0x34, 0x12});                          // reserved 0x1234
    put(file, 16, {0x02, 0x00});                          // system sound
    put(file, 17, {0xFF, 0xFF});                          // algebraic keypad on
    put(file, 18, {0x07, 0x00});                          // page 7
    put(file, 19, {0x00, 0xFF, 0x7F, 0x47});              // 65535.0 (yellow)
    put(file, 20, {0xC0, 0xC0, 0x40, 0x4B});              // 12632256.0 (&HC0C0C0)
    put(file, 21, {0x00, 0x00, 0x00, 0x43});              // 128.0
    put(file, 22, {0xFF, 0xFF, 0x7F, 0x4B});              // 16777215.0 (white)
    put(file, 23, {0xFF, 0xFF});                          // left-justified
    put(file, 24, {0x07, 0x00, 0x00, 0x00, 0x00, 0x00, 0x18, 0xF9, 0xE5, 0x40});  // date 45000.75
    put(file, 25, {0xFF, 0xFF});                          // alarm set
    put(file, 26, {0x00, 0x00});                          // not recurring
    return file;
}

// The fixture's bytes in decoded form; a flag stored as FF FF reads as -1.
SettingsRecords fixtureRecords()
{
    SettingsRecords s;
    s.dateFormat = 1;
    s.saveOnExit = -1;
    s.language = "en";
    s.reserved = 0x1234;
    s.soundMode = 2;
    s.algebraicActive = -1;
    s.page = 7;
    s.displayBack = 65535.0f;
    s.calculatorBack = 12632256.0f;
    s.displayFore = 128.0f;
    s.calculatorFore = 16777215.0f;
    s.leftJustified = -1;
    s.alarmTime = 45000.75;
    s.alarmSet = -1;
    s.alarmRecurring = 0;
    return s;
}

// For first equal to 27 the list is empty, which is how a file with every record present is
// expected.
std::vector<int> recordsFrom(int first)
{
    std::vector<int> out;
    for (int r = first; r <= 26; ++r)
        out.push_back(r);
    return out;
}

class SettingsFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::random_device rd;
        // A random suffix keeps separate runs from sharing a folder.
        dir_ = fs::temp_directory_path() / ("settings_file_test_" + std::to_string(rd()));
        fs::create_directories(dir_);
        path_ = dir_ / settingsFileName;
    }
    void TearDown() override
    {
        std::error_code ec;
        // The error_code overload keeps a failed cleanup from throwing out of TearDown.
        fs::remove_all(dir_, ec);
    }

    void writeRaw(const Bytes& bytes)
    {
        std::ofstream out(path_, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        ASSERT_TRUE(out.good());
    }
    Bytes readRaw() const
    {
        std::ifstream in(path_, std::ios::binary);
        // Reads the whole file back unchanged; a missing file gives no bytes.
        return Bytes(std::istreambuf_iterator<char>(in), {});
    }

    fs::path dir_;
    fs::path path_;
};

TEST_F(SettingsFileTest, FixtureReadsEveryFieldAndWritesBackByteForByte)
{
    writeRaw(fixtureBytes());
    // Nothing in the fixture is unreadable, so the load must list no record and give an empty
    // message.
    SettingsLoad load = loadSettingsFile(path_);
    EXPECT_TRUE(load.fileExisted);
    EXPECT_TRUE(load.unreadable.empty());
    EXPECT_EQ(load.message, "");
    EXPECT_EQ(load.records, fixtureRecords());
    ASSERT_TRUE(load.records.alarmTime.has_value());
    EXPECT_EQ(*load.records.alarmTime, 45000.75);

    // Written back from a fresh file, so every value byte comes from the writer.
    writeRaw(Bytes(26 * kLen, kFill));
    std::string error;
    // The destination was just overwritten with filler, so a byte-for-byte match can only come
    // from what the writer put there.
    ASSERT_TRUE(writeSettingsRecords(path_, load.records,
                                     {12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26},
                                     &error))
        << error;
    EXPECT_EQ(readRaw(), fixtureBytes());
}

TEST_F(SettingsFileTest, MissingFileGivesDefaults)
{
    // No file is written in this test, so the loader sees none at all.
    SettingsLoad load = loadSettingsFile(path_);
    EXPECT_FALSE(load.fileExisted);
    EXPECT_TRUE(load.unreadable.empty());
    EXPECT_EQ(load.message, "");
    EXPECT_EQ(load.records, SettingsRecords{});
    EXPECT_EQ(load.records.language, "it");
    EXPECT_EQ(load.records.soundMode, 1);
    EXPECT_EQ(load.records.displayBack, 65535.0f);
    EXPECT_FALSE(load.records.alarmTime.has_value());
}

// One record changed in the fixture: which value it reads as, or that it is
// listed and takes its default.
TEST_F(SettingsFileTest, ValuesOutOfRangeTakeTheirDefault)
{
    // Each row patches one record of the fixture; expect edits the fixture's decoded records into
    // what the loader must give, and unreadable says whether that record must be the only one
    // listed. Flags take 0 or -1 and read 1 as set, while any other value is listed and falls back
    // to 0. Colours accept 0 to 16777215 and systemColourSingle, so 16777216 and the next float
    // above 2147483648 are rejected. A bad colour falls back per record: record 19 to 65535 but
    // record 20 to systemColourSingle. The alarm is kept only with tag 7 and a finite value; tag 0
    // is unset without being listed.
    struct Row {
        const char* name;
        int record;
        Bytes value;
        bool unreadable;
        std::function<void(SettingsRecords&)> expect;  // change from the fixture's records
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const std::vector<Row> rows = {
        {"European date", 12, {0x00, 0x00}, false, [](auto& s) { s.dateFormat = 0; }},
        {"date format 2", 12, {0x02, 0x00}, true, [](auto& s) { s.dateFormat = 0; }},
        {"date format -1", 12, {0xFF, 0xFF}, true, [](auto& s) { s.dateFormat = 0; }},
        {"flag 1 reads as set", 13, {0x01, 0x00}, false, [](auto& s) { s.saveOnExit = -1; }},
        {"flag 0", 13, {0x00, 0x00}, false, [](auto& s) { s.saveOnExit = 0; }},
        {"flag 5", 13, {0x05, 0x00}, true, [](auto& s) { s.saveOnExit = 0; }},
        {"flag -2", 25, {0xFE, 0xFF}, true, [](auto& s) { s.alarmSet = 0; }},
        {"flag 2 recurring", 26, {0x02, 0x00}, true, [](auto& s) { s.alarmRecurring = 0; }},
        {"flag 1 keypad", 17, {0x01, 0x00}, false, [](auto& s) { s.algebraicActive = -1; }},
        {"flag 3 left", 23, {0x03, 0x00}, true, [](auto& s) { s.leftJustified = 0; }},
        {"empty language", 14, {0x00, 0x00}, false, [](auto& s) { s.language = "it"; }},
        {"language of 32 bytes fills the record", 14,
         [] { Bytes b{32, 0}; b.resize(34, 'x'); return b; }(), false,
         [](auto& s) { s.language = std::string(32, 'x'); }},
        {"language of 33 bytes", 14, {33, 0, 'd', 'e'}, true, [](auto& s) { s.language = "it"; }},
        {"language length 40000", 14, {0x40, 0x9C, 'd', 'e'}, true,
         [](auto& s) { s.language = "it"; }},
        {"language in Windows-1252", 14, {0x02, 0x00, 0xE8, 0x80}, false,
         [](auto& s) { s.language = "\xC3\xA8\xE2\x82\xAC"; }},
        {"reserved takes any value", 15, {0x00, 0x80}, false, [](auto& s) { s.reserved = -32768; }},
        {"sound 0", 16, {0x00, 0x00}, false, [](auto& s) { s.soundMode = 0; }},
        {"sound 3", 16, {0x03, 0x00}, true, [](auto& s) { s.soundMode = 1; }},
        {"sound -1", 16, {0xFF, 0xFF}, true, [](auto& s) { s.soundMode = 1; }},
        {"page 10", 18, {0x0A, 0x00}, false, [](auto& s) { s.page = 10; }},
        {"page 11", 18, {0x0B, 0x00}, true, [](auto& s) { s.page = 0; }},
        {"page -1", 18, {0xFF, 0xFF}, true, [](auto& s) { s.page = 0; }},
        {"colour 0", 19, floatBytes(0.0f), false, [](auto& s) { s.displayBack = 0.0f; }},
        {"colour NaN", 19, floatBytes(nan), true, [](auto& s) { s.displayBack = 65535.0f; }},
        {"colour infinite", 20, floatBytes(inf), true,
         [](auto& s) { s.calculatorBack = systemColourSingle; }},
        {"colour -1", 21, floatBytes(-1.0f), true, [](auto& s) { s.displayFore = 0.0f; }},
        {"colour &H1000000", 22, floatBytes(16777216.0f), true,
         [](auto& s) { s.calculatorFore = 0.0f; }},
        {"colour of a system colour", 20, floatBytes(2147483648.0f), false,
         [](auto& s) { s.calculatorBack = systemColourSingle; }},
        {"colour just beyond the system colour", 20, floatBytes(2147483904.0f), true,
         [](auto& s) { s.calculatorBack = systemColourSingle; }},
        {"alarm unset", 24, {0x00, 0x00}, false, [](auto& s) { s.alarmTime.reset(); }},
        {"alarm as a string", 24, {0x08, 0x00, 0x00, 0x00}, true,
         [](auto& s) { s.alarmTime.reset(); }},
        {"alarm as a double", 24, {0x05, 0x00}, true, [](auto& s) { s.alarmTime.reset(); }},
        {"alarm unknown type", 24, {0x63, 0x00}, true, [](auto& s) { s.alarmTime.reset(); }},
        {"alarm date NaN", 24, {0x07, 0x00, 0, 0, 0, 0, 0, 0, 0xF8, 0x7F}, true,
         [](auto& s) { s.alarmTime.reset(); }},
        {"alarm date beyond year 9999", 24,
         {0x07, 0x00, 0, 0, 0, 0, 0, 0, 0xF0, 0x7F},  // +infinity
         true, [](auto& s) { s.alarmTime.reset(); }},
        {"alarm date 0 (30 December 1899)", 24, {0x07, 0x00, 0, 0, 0, 0, 0, 0, 0, 0}, false,
         [](auto& s) { s.alarmTime = 0.0; }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row starts from a fresh fixture, so exactly one record differs from it.
        Bytes bytes = fixtureBytes();
        put(bytes, row.record, row.value);
        writeRaw(bytes);
        SettingsRecords expected = fixtureRecords();
        row.expect(expected);

        SettingsLoad load = loadSettingsFile(path_);
        EXPECT_EQ(load.records, expected);
        EXPECT_EQ(load.unreadable, row.unreadable ? std::vector<int>{row.record} : std::vector<int>{});
        EXPECT_EQ(load.message.empty(), !row.unreadable) << load.message;
        if (row.unreadable) {
            // The message must name the record, so a user can tell which setting was reset.
            EXPECT_NE(load.message.find(std::to_string(row.record)), std::string::npos)
                << load.message;
        }
    }
}

TEST_F(SettingsFileTest, ShortFilesKeepWhatCouldBeRead)
{
    // Each row cuts the fixture to a length; records from firstMissing to 26 must be listed and
    // take their defaults.
    struct Row {
        const char* name;
        std::size_t length;
        int firstMissing;  // records from here to 26 are listed
    };
    // Record 14 starts at 13 × kLen: three bytes keep its length 2 but only one letter, so it is
    // lost, while four bytes keep all of "en" and only 15 onward are lost. Record 24 needs 10
    // bytes, a two-byte tag and an eight-byte date, so nine lose it. Record 26 holds two bytes, so
    // 25 × kLen + 2 loses nothing.
    const std::vector<Row> rows = {
        {"empty", 0, 12},
        {"records 1 to 11 only", 11 * kLen, 12},
        {"cut inside record 12", 11 * kLen + 1, 12},
        {"cut inside the text of record 14", 13 * kLen + 3, 14},
        {"cut after the text of record 14", 13 * kLen + 4, 15},
        {"cut inside record 19", 18 * kLen + 2, 19},
        {"cut inside the date of record 24", 23 * kLen + 9, 24},
        {"cut after the value of record 26", 25 * kLen + 2, 27},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Bytes bytes = fixtureBytes();
        bytes.resize(row.length);
        writeRaw(bytes);

        SettingsLoad load = loadSettingsFile(path_);
        EXPECT_TRUE(load.fileExisted);
        EXPECT_EQ(load.unreadable, recordsFrom(row.firstMissing));
        EXPECT_EQ(load.message.empty(), row.firstMissing > 26) << load.message;

        // Records before the cut hold the fixture's values, the rest the defaults.
        const SettingsRecords expected = fixtureRecords();
        const SettingsRecords defaults;
        SettingsRecords mixed = defaults;
        // Each field keeps the fixture's value only when its record lies wholly before the cut.
        if (row.firstMissing > 12) mixed.dateFormat = expected.dateFormat;
        if (row.firstMissing > 13) mixed.saveOnExit = expected.saveOnExit;
        if (row.firstMissing > 14) mixed.language = expected.language;
        if (row.firstMissing > 15) mixed.reserved = expected.reserved;
        if (row.firstMissing > 16) mixed.soundMode = expected.soundMode;
        if (row.firstMissing > 17) mixed.algebraicActive = expected.algebraicActive;
        if (row.firstMissing > 18) mixed.page = expected.page;
        if (row.firstMissing > 19) mixed.displayBack = expected.displayBack;
        if (row.firstMissing > 20) mixed.calculatorBack = expected.calculatorBack;
        if (row.firstMissing > 21) mixed.displayFore = expected.displayFore;
        if (row.firstMissing > 22) mixed.calculatorFore = expected.calculatorFore;
        if (row.firstMissing > 23) mixed.leftJustified = expected.leftJustified;
        if (row.firstMissing > 24) mixed.alarmTime = expected.alarmTime;
        if (row.firstMissing > 25) mixed.alarmSet = expected.alarmSet;
        if (row.firstMissing > 26) mixed.alarmRecurring = expected.alarmRecurring;
        EXPECT_EQ(load.records, mixed);
    }
}

TEST_F(SettingsFileTest, UnreadableFileGivesDefaultsAndAMessage)
{
    // The path exists but is a folder: the load must list every record, mark the file unusable
    // with the Folder kind, and the writer must refuse with the same kind.
    fs::create_directories(path_);  // a folder where the file should be
    SettingsLoad load = loadSettingsFile(path_);
    EXPECT_TRUE(load.fileExisted);
    EXPECT_EQ(load.records, SettingsRecords{});
    EXPECT_EQ(load.unreadable, recordsFrom(12));
    EXPECT_FALSE(load.message.empty());
    EXPECT_TRUE(load.unusable);
    EXPECT_EQ(load.problem.kind, FileProblem::Folder);

    std::string error;
    FileProblem problem;
    EXPECT_FALSE(writeSettingsRecords(path_, SettingsRecords{}, {13}, &error, &problem));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(problem.kind, FileProblem::Folder);
}

// A file larger than records 1 to 26 is read no further and never cut down.
TEST_F(SettingsFileTest, AFileBeyondItsRecordsIsNeitherReadNorWritten)
{
    Bytes big = fixtureBytes();
    // One byte past settingsFileMaxBytes is too large: nothing is decoded and a write is refused,
    // so the file keeps every byte.
    big.resize(settingsFileMaxBytes + 1, 0);
    writeRaw(big);
    SettingsLoad load = loadSettingsFile(path_);
    EXPECT_TRUE(load.unusable);
    EXPECT_EQ(load.problem.kind, FileProblem::TooLarge);
    EXPECT_EQ(load.records, SettingsRecords{});
    std::string error;
    EXPECT_FALSE(writeSettingsRecords(path_, SettingsRecords{}, {13}, &error));
    EXPECT_EQ(readRaw(), big);

    // At exactly settingsFileMaxBytes the file is read, so the limit includes its own value.
    big.resize(settingsFileMaxBytes);
    writeRaw(big);
    load = loadSettingsFile(path_);
    EXPECT_FALSE(load.unusable);
    EXPECT_TRUE(load.unreadable.empty());
}

// Random contents never crash the reader, whatever it keeps is in range, and
// writing every record back repairs the file.
TEST_F(SettingsFileTest, RandomBytesLoadAndRepair)
{
    // A fixed seed makes a failing round repeat on the next run; lengths run up to 28 records,
    // longer than the 26 the file holds.
    std::mt19937 rng(20240611);
    std::uniform_int_distribution<std::size_t> lengthOf(0, 28 * kLen);
    std::uniform_int_distribution<int> byteOf(0, 255);
    for (int round = 0; round < 300; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        Bytes bytes(lengthOf(rng));
        for (auto& b : bytes)
            b = static_cast<unsigned char>(byteOf(rng));
        writeRaw(bytes);

        SettingsLoad load = loadSettingsFile(path_);
        EXPECT_TRUE(load.fileExisted);
        if (bytes.size() > settingsFileMaxBytes) {
            // No settings file of ours: defaults, and it stays as it is.
            EXPECT_TRUE(load.unusable);
            EXPECT_EQ(load.records, SettingsRecords{});
            std::string error;
            EXPECT_FALSE(writeSettingsRecords(path_, load.records, {12, 26}, &error));
            EXPECT_EQ(readRaw(), bytes);
            continue;
        }
        EXPECT_FALSE(load.unusable);
        // The unreadable list must be sorted, each record appearing once.
        EXPECT_TRUE(std::is_sorted(load.unreadable.begin(), load.unreadable.end()));
        EXPECT_TRUE(std::adjacent_find(load.unreadable.begin(), load.unreadable.end()) ==
                    load.unreadable.end());
        for (int r = 12; r <= 26; ++r) {
            bool listed = std::count(load.unreadable.begin(), load.unreadable.end(), r) == 1;
            // A record whose first two bytes lie past the end must be listed; record 12 needs at
            // least 11 × kLen + 2 bytes.
            if (bytes.size() < (static_cast<std::size_t>(r) - 1) * kLen + 2) {
                EXPECT_TRUE(listed) << "record " << r << " lies beyond the end";
            }
        }
        EXPECT_EQ(load.message.empty(), load.unreadable.empty());

        const SettingsRecords& s = load.records;
        // Whatever the loader keeps from random bytes must lie in the ranges the row test above
        // pins down.
        auto isFlag = [](int16_t v) { return v == 0 || v == -1; };
        auto isColour = [](float c) {
            return std::isfinite(c) && ((c >= 0.0f && c <= 16777215.0f) || c == systemColourSingle);
        };
        EXPECT_TRUE(s.dateFormat == 0 || s.dateFormat == 1);
        EXPECT_TRUE(isFlag(s.saveOnExit) && isFlag(s.algebraicActive) && isFlag(s.leftJustified) &&
                    isFlag(s.alarmSet) && isFlag(s.alarmRecurring));
        EXPECT_FALSE(s.language.empty());
        EXPECT_TRUE(s.soundMode >= 0 && s.soundMode <= 2);
        EXPECT_TRUE(s.page >= 0 && s.page <= 10);
        EXPECT_TRUE(isColour(s.displayBack) && isColour(s.calculatorBack) &&
                    isColour(s.displayFore) && isColour(s.calculatorFore));
        if (s.alarmTime) {
            EXPECT_TRUE(std::isfinite(*s.alarmTime));
        }

        std::string error;
        // Writing all fifteen records must leave a file that loads with nothing listed.
        ASSERT_TRUE(writeSettingsRecords(path_, s,
                                         {12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26},
                                         &error))
            << error;
        SettingsLoad again = loadSettingsFile(path_);
        EXPECT_TRUE(again.unreadable.empty()) << again.message;
        SettingsRecords expected = s;
        // Characters Windows-1252 leaves undefined come back as '?'.
        expected.language = cp1252ToUtf8(utf8ToCp1252(s.language));
        EXPECT_EQ(again.records, expected);
    }
}

TEST_F(SettingsFileTest, WritingOneRecordKeepsEveryOtherByte)
{
    writeRaw(fixtureBytes());
    SettingsRecords s = fixtureRecords();
    s.saveOnExit = 0;
    s.soundMode = 0;  // changed in memory but not asked for: stays as on disk
    s.language = "de";
    std::string error;
    // Record numbers outside 12..26 are ignored.
    ASSERT_TRUE(writeSettingsRecords(path_, s, {0, 11, 13, 27, 1000}, &error)) << error;

    Bytes expected = fixtureBytes();
    put(expected, 13, {0x00, 0x00});
    EXPECT_EQ(readRaw(), expected);

    // A shorter text leaves the rest of its record as it was.
    ASSERT_TRUE(writeSettingsRecords(path_, s, {14}, &error)) << error;
    // "de" replaces "en" in the same four bytes; the filler after them stays.
    put(expected, 14, {0x02, 0x00, 'd', 'e'});
    EXPECT_EQ(readRaw(), expected);
}

TEST_F(SettingsFileTest, WritingCompletesAFileThatIsMissingOrShort)
{
    SettingsRecords s = fixtureRecords();
    std::string error;

    // Missing: the file is created whole, so the next start reads every setting.
    ASSERT_TRUE(writeSettingsRecords(path_, s, {13}, &error)) << error;
    EXPECT_EQ(readRaw().size(), 26 * kLen);
    SettingsLoad load = loadSettingsFile(path_);
    EXPECT_TRUE(load.unreadable.empty()) << load.message;
    EXPECT_EQ(load.records, s);

    // Cut inside record 19: records 12 to 18 stay as they are on disk.
    Bytes bytes = fixtureBytes();
    // Two bytes into record 19: records 12 to 18 are kept from disk apart from record 13, and
    // record 19 onward are written from other, so page stays 7 while the colours, justification
    // and alarm take other's values.
    bytes.resize(18 * kLen + 2);
    writeRaw(bytes);
    SettingsRecords other = SettingsRecords{};
    other.page = 3;
    ASSERT_TRUE(writeSettingsRecords(path_, other, {13}, &error)) << error;
    Bytes after = readRaw();
    ASSERT_EQ(after.size(), 26 * kLen);
    Bytes expectedHead = fixtureBytes();
    expectedHead.resize(18 * kLen);
    put(expectedHead, 13, {0x00, 0x00});
    EXPECT_TRUE(std::equal(expectedHead.begin(), expectedHead.end(), after.begin()));
    load = loadSettingsFile(path_);
    EXPECT_TRUE(load.unreadable.empty()) << load.message;
    EXPECT_EQ(load.records.page, 7);
    EXPECT_EQ(load.records.displayBack, other.displayBack);
    EXPECT_EQ(load.records.leftJustified, other.leftJustified);
    EXPECT_FALSE(load.records.alarmTime.has_value());
}

TEST_F(SettingsFileTest, LanguageTooLongLeavesTheFileUnchanged)
{
    writeRaw(fixtureBytes());
    SettingsRecords s = fixtureRecords();
    s.language = std::string(33, 'x');
    s.saveOnExit = 0;
    std::string error;
    // The 33-byte language fails the whole write, so record 13 is not written either and the file
    // keeps every byte.
    EXPECT_FALSE(writeSettingsRecords(path_, s, {13, 14}, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(readRaw(), fixtureBytes());
}

}  // namespace
