/*
 * Checks RecordFile, a byte buffer split into fixed-length records that are numbered from 1,
 * through its typed writes and reads. These cover 16- and 32-bit integers, 4- and 8-byte floats,
 * text with a 2-byte length prefix, blank-padded fixed-width text and type-tagged variants, and
 * also the Windows-1252 to UTF-8 converters it uses for text. Writes return false and leave the
 * buffer untouched when a value does not fit its record, and reads return an empty optional when
 * the bytes held do not cover it; writing past the end grows the buffer by whole zero-filled
 * records. load reads a whole file and reports problems through an error string and problem(), and
 * save replaces the target through a temporary file. The later tests drive these with FIFOs,
 * devices, links, size limits, leftover temporaries and saves killed part way through.
 */
#include "core/recordfile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using nubo::RecordFile;
using nubo::Variant;
using Bytes = std::vector<unsigned char>;

namespace {

// Each test works in a fresh folder under the temp directory, named from a random_device draw, and
// TearDown removes it.
class RecordFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::random_device rd;
        dir_ = fs::temp_directory_path() / ("recordfile_test_" + std::to_string(rd()));
        fs::create_directories(dir_);
    }
    void TearDown() override
    {
        std::error_code ec;
        // Owner rights are restored on the folder before removal, and the error_code overloads
        // keep TearDown from throwing if that fails or the folder is gone.
        fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(dir_, ec);
    }

    static void writeRaw(const fs::path& path, const Bytes& bytes)
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        ASSERT_TRUE(out.good()) << path;
    }
    static Bytes readRaw(const fs::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        // The braced argument is a default-constructed istreambuf_iterator, the end-of-stream
        // marker, so the whole file is read as raw bytes.
        return Bytes(std::istreambuf_iterator<char>(in), {});
    }
    // A RecordFile holding exactly `bytes`, as read from disk.
    RecordFile fromBytes(std::size_t recordLength, const Bytes& bytes)
    {
        // Writing to disk and loading back means the returned RecordFile holds the bytes exactly
        // as load leaves them, and the EXPECT confirms load altered none.
        fs::path path = dir_ / "raw.dat";
        writeRaw(path, bytes);
        RecordFile file(recordLength);
        std::string error;
        EXPECT_TRUE(file.load(path, &error)) << error;
        EXPECT_EQ(file.bytes(), bytes);
        return file;
    }
    // Only file names are collected, in directory order, which is unspecified, so callers compare
    // against one-name lists or sort first.
    std::vector<fs::path> dirEntries() const
    {
        std::vector<fs::path> entries;
        for (const auto& e : fs::directory_iterator(dir_))
            entries.push_back(e.path().filename());
        return entries;
    }

    fs::path dir_;
};

bool sameVariant(const Variant& a, const Variant& b)
{
    // Exact equality on every field: a stored number must come back bit for bit.
    return a.type == b.type && a.number == b.number && a.text == b.text;
}

Variant var(int16_t type, double number = 0, std::string text = {})
{
    Variant v;
    v.type = type;
    v.number = number;
    v.text = std::move(text);
    return v;
}

// A write and a check bound to one value, both taking the record number, so a list of cases can
// fill consecutive records of one file and be checked after a reload.
struct RoundTripCase {
    std::string name;
    std::function<bool(RecordFile&, std::size_t)> write;
    std::function<void(const RecordFile&, std::size_t)> check;
};

RoundTripCase int16Case(int16_t v)
{
    return {"int16 " + std::to_string(v),
            [v](RecordFile& f, std::size_t r) { return f.writeInt16(r, v); },
            [v](const RecordFile& f, std::size_t r) { EXPECT_EQ(f.readInt16(r), v); }};
}
RoundTripCase int32Case(int32_t v)
{
    return {"int32 " + std::to_string(v),
            [v](RecordFile& f, std::size_t r) { return f.writeInt32(r, v); },
            [v](const RecordFile& f, std::size_t r) { EXPECT_EQ(f.readInt32(r), v); }};
}
RoundTripCase singleCase(float v)
{
    // std::to_string prints six decimals, so 1.5f is named "single 1.500000"; the name only labels
    // traces.
    return {"single " + std::to_string(v),
            [v](RecordFile& f, std::size_t r) { return f.writeSingle(r, v); },
            [v](const RecordFile& f, std::size_t r) { EXPECT_EQ(f.readSingle(r), v); }};
}
RoundTripCase doubleCase(double v)
{
    return {"double " + std::to_string(v),
            [v](RecordFile& f, std::size_t r) { return f.writeDouble(r, v); },
            [v](const RecordFile& f, std::size_t r) { EXPECT_EQ(f.readDouble(r), v); }};
}
RoundTripCase textCase(std::string v)
{
    return {"text '" + v + "'",
            [v](RecordFile& f, std::size_t r) { return f.writeText(r, v); },
            [v](const RecordFile& f, std::size_t r) { EXPECT_EQ(f.readText(r), v); }};
}
// The expected text differs from the written one because width counts Windows-1252 bytes. "abc" at
// width 6 becomes "abc   ", "abcdefgh" at width 5 becomes "abcde", and "è€" at width 1 keeps only
// "è".
RoundTripCase fixedCase(std::string v, std::size_t width, std::string expected)
{
    return {"fixed '" + v + "' width " + std::to_string(width),
            [v, width](RecordFile& f, std::size_t r) { return f.writeFixedText(r, v, width); },
            [expected, width](const RecordFile& f, std::size_t r) {
                EXPECT_EQ(f.readFixedText(r, width), expected);
            }};
}
RoundTripCase variantCase(const Variant& v, const std::string& name)
{
    return {"variant " + name,
            [v](RecordFile& f, std::size_t r) { return f.writeVariant(r, v); },
            [v](const RecordFile& f, std::size_t r) {
                auto got = f.readVariant(r);
                // This ASSERT leaves only the lambda, so one missing variant does not stop the
                // checks of the following cases.
                ASSERT_TRUE(got.has_value());
                EXPECT_TRUE(sameVariant(*got, v))
                    << "type " << got->type << " number " << got->number << " text " << got->text;
            }};
}

}  // namespace

// Every kind of value, written into one file, survives save + load, for record
// lengths where the largest values only just fit.
TEST_F(RecordFileTest, RoundTripsEveryKindThroughDisk)
{
    // Both lengths put the largest values right at the record end. fullText has length − 2 bytes
    // and fills the record after its 2-byte length, fullText + "zz" fills a fixed field of the
    // whole length, and the full string variant has length − 4 bytes after its 2-byte tag and
    // 2-byte length.
    for (std::size_t length : {std::size_t{34}, std::size_t{25}}) {
        SCOPED_TRACE("record length " + std::to_string(length));
        std::string fullText(length - 2, 'x');
        // A distinct last character makes any loss of the final byte visible.
        fullText.back() = 'e';
        // 33 cases, written to records 1 to 33, so the file must end at 33 × length bytes. Each
        // text contains only characters that exist in Windows-1252.
        std::vector<RoundTripCase> cases = {
            int16Case(-1), int16Case(-32768), int16Case(32767), int16Case(0),
            int32Case(-2147483647 - 1), int32Case(123456789),
            singleCase(1.5f), singleCase(-0.1f), singleCase(std::numeric_limits<float>::infinity()),
            doubleCase(0.1), doubleCase(-1e300), doubleCase(5e-324),
            textCase("Città €"), textCase(""), textCase(fullText), textCase("œŠ—\"™"),
            fixedCase("abc", 6, "abc   "), fixedCase("abcdefgh", 5, "abcde"),
            fixedCase("è€", 1, "è"), fixedCase(fullText + "zz", length, fullText + "zz"),
            variantCase(var(Variant::Empty), "empty"),
            variantCase(var(Variant::Null), "null"),
            variantCase(var(Variant::Integer, -32768), "integer"),
            variantCase(var(Variant::Long, 2147483647), "long"),
            variantCase(var(Variant::Single, -2.75), "single"),
            variantCase(var(Variant::Double, -1e300), "double"),
            variantCase(var(Variant::Currency, 12.5), "currency 12.5"),
            variantCase(var(Variant::Currency, -92233720368.5477), "currency large"),
            variantCase(var(Variant::Date, 45000.75), "date"),
            variantCase(var(Variant::String, 0, "Città €"), "string"),
            variantCase(var(Variant::String, 0, std::string(length - 4, 'q')), "full string"),
            variantCase(var(Variant::Boolean, -1), "true"),
            variantCase(var(Variant::Boolean, 0), "false"),
        };

        RecordFile file(length);
        // Written last to first so the first write grows the file and the
        // later ones land inside it.
        for (std::size_t i = cases.size(); i-- > 0;)
            ASSERT_TRUE(cases[i].write(file, i + 1)) << cases[i].name;
        // Growth is by whole records: even a 2-byte value in the last record makes the buffer
        // reach that record's end.
        EXPECT_EQ(file.bytes().size(), cases.size() * length);
        EXPECT_EQ(file.recordCount(), cases.size());

        fs::path path = dir_ / ("round" + std::to_string(length) + ".dat");
        std::string error;
        ASSERT_TRUE(file.save(path, &error)) << error;
        // A second object, loaded from disk, proves the values come from the file and not from the
        // writer's memory.
        RecordFile loaded(length);
        ASSERT_TRUE(loaded.load(path, &error)) << error;
        EXPECT_EQ(loaded.bytes(), file.bytes());
        for (std::size_t i = 0; i < cases.size(); ++i) {
            SCOPED_TRACE(cases[i].name);
            cases[i].check(loaded, i + 1);
        }
    }
}

// Each row writes one value to record 12 of an empty 34-byte file. It checks the record against
// the expected bytes followed by zeros, and checks that the growth left every byte before it zero.
// The int16 0x1234 row shows values are stored low byte first, and the "à€" row shows text is
// stored as one Windows-1252 byte per character.
TEST_F(RecordFileTest, ByteLayoutAtRecordStart)
{
    struct Row {
        std::string name;
        std::function<bool(RecordFile&, std::size_t)> write;
        Bytes expected;
    };
    const std::vector<Row> rows = {
        {"int16 -1", [](RecordFile& f, std::size_t r) { return f.writeInt16(r, -1); }, {0xFF, 0xFF}},
        {"int16 0x1234", [](RecordFile& f, std::size_t r) { return f.writeInt16(r, 0x1234); }, {0x34, 0x12}},
        {"int32", [](RecordFile& f, std::size_t r) { return f.writeInt32(r, 0x01020304); },
         {0x04, 0x03, 0x02, 0x01}},
        {"single 1.5", [](RecordFile& f, std::size_t r) { return f.writeSingle(r, 1.5f); },
         {0x00, 0x00, 0xC0, 0x3F}},
        {"double 0.1", [](RecordFile& f, std::size_t r) { return f.writeDouble(r, 0.1); },
         {0x9A, 0x99, 0x99, 0x99, 0x99, 0x99, 0xB9, 0x3F}},
        {"text it", [](RecordFile& f, std::size_t r) { return f.writeText(r, "it"); }, {0x02, 0x00, 0x69, 0x74}},
        {"text euro", [](RecordFile& f, std::size_t r) { return f.writeText(r, "à€"); }, {0x02, 0x00, 0xE0, 0x80}},
        {"fixed", [](RecordFile& f, std::size_t r) { return f.writeFixedText(r, "ab", 4); },
         {'a', 'b', ' ', ' '}},
        {"variant date", [](RecordFile& f, std::size_t r) { return f.writeVariant(r, var(Variant::Date, 45000.75)); },
         {0x07, 0x00, 0x00, 0x00, 0x00, 0x00, 0x18, 0xF9, 0xE5, 0x40}},
        {"variant currency", [](RecordFile& f, std::size_t r) { return f.writeVariant(r, var(Variant::Currency, 12.5)); },
         {0x06, 0x00, 0x48, 0xE8, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00}},
        {"variant integer rounds half to even", [](RecordFile& f, std::size_t r) {
             return f.writeVariant(r, var(Variant::Integer, 2.5)); }, {0x02, 0x00, 0x02, 0x00}},
        {"variant boolean", [](RecordFile& f, std::size_t r) { return f.writeVariant(r, var(Variant::Boolean, 1)); },
         {0x0B, 0x00, 0xFF, 0xFF}},
        {"variant string", [](RecordFile& f, std::size_t r) { return f.writeVariant(r, var(Variant::String, 0, "hi")); },
         {0x08, 0x00, 0x02, 0x00, 'h', 'i'}},
        {"variant empty", [](RecordFile& f, std::size_t r) { return f.writeVariant(r, var(Variant::Empty)); },
         {0x00, 0x00}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        RecordFile file(34);
        ASSERT_TRUE(row.write(file, 12));
        // Record 12 of 34-byte records starts at 374; the file ends with it.
        ASSERT_EQ(file.bytes().size(), 408u);
        // The expected record is the row's bytes followed by zero fill up to 34 bytes.
        Bytes expected(34, 0);
        std::copy(row.expected.begin(), row.expected.end(), expected.begin());
        EXPECT_EQ(Bytes(file.bytes().begin() + 374, file.bytes().end()), expected);
        EXPECT_EQ(Bytes(file.bytes().begin(), file.bytes().begin() + 374), Bytes(374, 0));
    }
}

TEST_F(RecordFileTest, OverwriteKeepsRestOfRecordAndNeighbours)
{
    RecordFile file(10);
    // "abcdefgh" takes all 10 bytes: a 2-byte length and 8 characters.
    ASSERT_TRUE(file.writeText(1, "abcdefgh"));
    ASSERT_TRUE(file.writeText(3, "zzzzzzzz"));
    // Record 2 is written last, between two full neighbours, so any spill across a record edge
    // would show in record 1 or 3.
    ASSERT_TRUE(file.writeText(2, "12345678"));
    ASSERT_TRUE(file.writeInt16(2, 0x4241));
    // Bytes 10 to 19 are record 2: only its first two bytes changed, to 0x41 'A' and 0x42 'B' in
    // low-byte-first order, and the text after them is untouched.
    EXPECT_EQ(std::string(file.bytes().begin() + 10, file.bytes().begin() + 20), "AB12345678");
    EXPECT_EQ(file.readText(1), "abcdefgh");
    EXPECT_EQ(file.readText(3), "zzzzzzzz");
    // The length field now reads 0x4241, far more than the record holds.
    EXPECT_EQ(file.readText(2), std::nullopt);
}

// Each row loads length + 3 bytes of 0x5A, one full record and a partial record 2, and the refused
// write must leave them unchanged, not grown. Worked sizes: 9 text bytes + 2 = 11 > 10; nine euro
// signs are 9 Windows-1252 bytes, still 11; a variant string of 7 bytes + 4 = 11; a variant double
// needs 2 + 8 = 10 > 9; 32768 is above the int16 maximum; record 300000000 would start at
// 2999999990, past 2^31.
TEST_F(RecordFileTest, ValuesThatDoNotFitLeaveFileUnchanged)
{
    struct Row {
        std::string name;
        std::size_t length;
        std::function<bool(RecordFile&)> write;
    };
    const std::vector<Row> rows = {
        {"text one byte too long", 10, [](RecordFile& f) { return f.writeText(2, "123456789"); }},
        {"text too long after conversion", 10, [](RecordFile& f) { return f.writeText(2, "€€€€€€€€€"); }},
        {"fixed wider than record", 10, [](RecordFile& f) { return f.writeFixedText(2, "a", 11); }},
        {"double in 7-byte record", 7, [](RecordFile& f) { return f.writeDouble(2, 1.0); }},
        {"int16 in 1-byte record", 1, [](RecordFile& f) { return f.writeInt16(2, 1); }},
        {"record 0", 10, [](RecordFile& f) { return f.writeInt16(0, 1); }},
        {"huge record number", 10,
         [](RecordFile& f) { return f.writeInt16(std::numeric_limits<std::size_t>::max(), 1); }},
        {"record beyond 2 GB", 10, [](RecordFile& f) { return f.writeInt16(300000000, 1); }},
        {"zero record length", 0, [](RecordFile& f) { return f.writeFixedText(1, "", 0); }},
        {"variant string too long", 10,
         [](RecordFile& f) { return f.writeVariant(2, var(Variant::String, 0, "1234567")); }},
        {"variant double in 9-byte record", 9,
         [](RecordFile& f) { return f.writeVariant(2, var(Variant::Double, 1)); }},
        {"variant integer overflow", 10,
         [](RecordFile& f) { return f.writeVariant(2, var(Variant::Integer, 32768)); }},
        {"variant long NaN", 10,
         [](RecordFile& f) { return f.writeVariant(2, var(Variant::Long, std::nan(""))); }},
        {"variant single overflow", 10,
         [](RecordFile& f) { return f.writeVariant(2, var(Variant::Single, 1e39)); }},
        {"variant currency overflow", 10,
         [](RecordFile& f) { return f.writeVariant(2, var(Variant::Currency, 1e15)); }},
        {"variant unknown type", 10, [](RecordFile& f) { return f.writeVariant(2, var(9)); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Bytes before(row.length + 3, 0x5A);
        // Going through fromBytes makes the buffer hold exactly these bytes, as after a real load.
        RecordFile file = fromBytes(row.length, before);
        EXPECT_FALSE(row.write(file));
        EXPECT_EQ(file.bytes(), before);
    }
}

TEST_F(RecordFileTest, DamagedContentsGiveNoValue)
{
    struct Row {
        std::string name;
        Bytes bytes;
        std::function<bool(const RecordFile&)> hasValue;
        bool expected;
    };
    // Both reads target record 2, which begins right after the 10 zero bytes of record 1.
    auto text = [](const RecordFile& f) { return f.readText(2).has_value(); };
    auto variant = [](const RecordFile& f) { return f.readVariant(2).has_value(); };
    // Record 1 is filler; record 2 (10-byte records) starts at offset 10.
    const Bytes pad(10, 0);
    auto rec2 = [&](Bytes tail) {
        Bytes b = pad;
        b.insert(b.end(), tail.begin(), tail.end());
        return b;
    };
    // Only whether a value comes back is checked. Five bytes hold an int32 but not a double; a
    // text length of 8 plus its 2-byte field is exactly 10; 0xFFFF is −1; and 0x8000 read as int16
    // is −32768, so negative lengths are refused.
    const std::vector<Row> rows = {
        {"double cut short", rec2({1, 2, 3, 4, 5}), [](const RecordFile& f) { return f.readDouble(2).has_value(); }, false},
        {"int32 inside cut double", rec2({1, 2, 3, 4, 5}), [](const RecordFile& f) { return f.readInt32(2).has_value(); }, true},
        {"record after the end", rec2({1, 2}), [](const RecordFile& f) { return f.readInt16(3).has_value(); }, false},
        {"record 0", rec2({1, 2}), [](const RecordFile& f) { return f.readInt16(0).has_value(); }, false},
        {"text length fills record", rec2({8, 0, 'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h'}), text, true},
        {"text length beyond record", rec2({9, 0, 'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i'}), text, false},
        {"text negative length", rec2({0xFF, 0xFF, 'a'}), text, false},
        {"text cut by end of file", rec2({5, 0, 'a', 'b'}), text, false},
        {"text length field cut", rec2({5}), text, false},
        {"fixed text cut", rec2({'a', 'b'}), [](const RecordFile& f) { return f.readFixedText(2, 3).has_value(); }, false},
        {"fixed text wider than record", rec2(Bytes(20, 'a')),
         [](const RecordFile& f) { return f.readFixedText(2, 11).has_value(); }, false},
        {"variant unknown type", rec2({9, 0, 0, 0}), variant, false},
        {"variant type cut", rec2({7}), variant, false},
        {"variant date cut", rec2({7, 0, 1, 2, 3, 4, 5, 6, 7}), variant, false},
        {"variant string beyond record", rec2({8, 0, 7, 0, 'a', 'b', 'c', 'd', 'e', 'f', 'g'}), variant, false},
        {"variant string negative", rec2({8, 0, 0x00, 0x80}), variant, false},
        {"variant empty", rec2({0, 0}), variant, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        RecordFile file = fromBytes(10, row.bytes);
        EXPECT_EQ(row.hasValue(file), row.expected);
    }
}

TEST_F(RecordFileTest, ReadsForeignValues)
{
    // Booleans written by other programs may hold any non-zero value for true.
    RecordFile file = fromBytes(6, {0x0B, 0x00, 0x01, 0x00, 0, 0, 0x06, 0x00, 0x01, 0x00});
    auto b = file.readVariant(1);
    ASSERT_TRUE(b.has_value());
    EXPECT_EQ(b->number, -1);
    // 10 bytes in 6-byte records give 2 records: a partial last record is counted.
    EXPECT_EQ(file.recordCount(), 2u);  // counts the partial last record
    // A currency needs 10 bytes: more than the record holds.
    EXPECT_EQ(file.readVariant(2), std::nullopt);
    // The same 4 bytes read as an int32, low byte first, are 0x00010006.
    EXPECT_EQ(file.readInt32(2), 0x00010006);
}

// 3000 repeatable rounds with record lengths 1 to 40 and 0 to 200 random bytes. Every reader's
// success is compared with an oracle computed straight from the raw bytes, for records 0 to 10.
TEST_F(RecordFileTest, RandomBytesNeverBreakReaders)
{
    std::mt19937 rng(12345);
    fs::path path = dir_ / "fuzz.dat";
    for (int iteration = 0; iteration < 3000; ++iteration) {
        std::size_t length = std::uniform_int_distribution<std::size_t>(1, 40)(rng);
        Bytes bytes(std::uniform_int_distribution<std::size_t>(0, 200)(rng));
        for (auto& b : bytes)
            b = static_cast<unsigned char>(rng());
        // Bias some length/type fields towards interesting small values.
        if (bytes.size() > 1 && iteration % 3 == 0)
            bytes[1] = 0;
        writeRaw(path, bytes);
        RecordFile file(length);
        ASSERT_TRUE(file.load(path));
        ASSERT_EQ(file.bytes(), bytes);

        for (std::size_t record = 0; record <= 10; ++record) {
            // Independent oracle: what a record holds, computed from raw bytes.
            const std::size_t offset = record == 0 ? 0 : (record - 1) * length;
            auto available = [&](std::size_t n) {
                // A read of n bytes needs n to fit in the record and the whole span to lie inside
                // the data. The offset < size test also refuses a zero-width read of a record that
                // starts at or after the end.
                return record != 0 && n <= length && offset < bytes.size() && offset + n <= bytes.size();
            };
            auto i16 = file.readInt16(record);
            ASSERT_EQ(i16.has_value(), available(2));
            if (i16) {
                // The two bytes are joined low byte first and then narrowed, so 0xFF 0xFF gives
                // −1.
                ASSERT_EQ(*i16, static_cast<int16_t>(bytes[offset] | (bytes[offset + 1] << 8)));
            }
            ASSERT_EQ(file.readInt32(record).has_value(), available(4));
            ASSERT_EQ(file.readSingle(record).has_value(), available(4));
            ASSERT_EQ(file.readDouble(record).has_value(), available(8));

            auto text = file.readText(record);
            bool textExpected = false;
            if (available(2)) {
                auto n = static_cast<int16_t>(bytes[offset] | (bytes[offset + 1] << 8));
                // Text is expected only for a non-negative length whose 2 + n bytes fit in both
                // the record and the data.
                textExpected = n >= 0 && available(2 + static_cast<std::size_t>(n));
            }
            ASSERT_EQ(text.has_value(), textExpected);

            // Widths run one past the record length, so a width the record cannot hold is covered
            // each time.
            for (std::size_t width = 0; width <= length + 1; ++width)
                ASSERT_EQ(file.readFixedText(record, width).has_value(), available(width));

            // No oracle for variant availability: it only checks that any decoded tag is one of
            // the ten known ones and that booleans come back as −1 or 0.
            auto v = file.readVariant(record);
            if (v) {
                const std::vector<int16_t> known = {0, 1, 2, 3, 4, 5, 6, 7, 8, 11};
                ASSERT_NE(std::find(known.begin(), known.end(), v->type), known.end());
                if (v->type == Variant::Boolean) {
                    ASSERT_TRUE(v->number == -1 || v->number == 0);
                }
            }
        }
    }
}

TEST_F(RecordFileTest, LoadMissingEmptyAndFolder)
{
    // A record is written before each load, so the test can see that a load clears what the buffer
    // held.
    RecordFile file(10);
    ASSERT_TRUE(file.writeInt16(3, 7));
    std::string error;

    // A missing file is an empty one, and forgets what was held before.
    EXPECT_TRUE(file.load(dir_ / "missing.dat", &error)) << error;
    EXPECT_TRUE(file.bytes().empty());
    EXPECT_FALSE(fs::exists(dir_ / "missing.dat"));

    writeRaw(dir_ / "empty.dat", {});
    ASSERT_TRUE(file.writeInt16(3, 7));
    EXPECT_TRUE(file.load(dir_ / "empty.dat", &error)) << error;
    EXPECT_EQ(file.recordCount(), 0u);
    EXPECT_EQ(file.readInt16(1), std::nullopt);
    EXPECT_EQ(file.readVariant(1), std::nullopt);
    // Even a zero-width read finds no record 1 in an empty file.
    EXPECT_EQ(file.readFixedText(1, 0), std::nullopt);

    fs::create_directory(dir_ / "folder.dat");
    ASSERT_TRUE(file.writeInt16(3, 7));
    error.clear();
    EXPECT_FALSE(file.load(dir_ / "folder.dat", &error));
    EXPECT_NE(error.find("folder.dat"), std::string::npos) << error;
    EXPECT_TRUE(file.bytes().empty());
    // Passing no error pointer is allowed; the failure is then reported only by the return value.
    EXPECT_FALSE(file.load(dir_ / "folder.dat"));  // no error pointer: still no crash
}

TEST_F(RecordFileTest, LoadUnreadableFile)
{
    fs::path path = dir_ / "locked.dat";
    writeRaw(path, {1, 2, 3});
    // Removing all rights makes opening fail, unless the process ignores permissions, as root
    // does; then the test is skipped.
    fs::permissions(path, fs::perms::none);
    if (std::ifstream(path).is_open())
        GTEST_SKIP() << "running with rights that ignore file permissions";
    RecordFile file(10);
    std::string error;
    EXPECT_FALSE(file.load(path, &error));
    EXPECT_NE(error.find("locked.dat"), std::string::npos) << error;
    EXPECT_TRUE(file.bytes().empty());
}

// Both failing saves must leave nothing behind: no folder created for a missing parent and no
// temporary file, and the error text must name the target.
TEST_F(RecordFileTest, SaveFailuresCreateNothing)
{
    RecordFile file(10);
    ASSERT_TRUE(file.writeText(2, "data"));

    std::string error;
    fs::path noFolder = dir_ / "absent" / "out.dat";
    EXPECT_FALSE(file.save(noFolder, &error));
    EXPECT_NE(error.find("out.dat"), std::string::npos) << error;
    EXPECT_FALSE(fs::exists(dir_ / "absent"));
    EXPECT_TRUE(dirEntries().empty());

    // A folder in the way of the target: the rename fails and the temporary goes.
    fs::create_directory(dir_ / "taken.dat");
    error.clear();
    EXPECT_FALSE(file.save(dir_ / "taken.dat", &error));
    EXPECT_NE(error.find("taken.dat"), std::string::npos) << error;
    EXPECT_TRUE(fs::is_directory(dir_ / "taken.dat"));
    EXPECT_EQ(dirEntries(), std::vector<fs::path>{"taken.dat"});
}

TEST_F(RecordFileTest, SaveReplacesExistingFileWhole)
{
    fs::path path = dir_ / "out.dat";
    writeRaw(path, Bytes(1000, 0xEE));
    // Writing an int32 to record 2 grows the buffer to 2 × 10 = 20 bytes, so the save shrinks the
    // 1000-byte file, and only out.dat may remain.
    RecordFile file(10);
    ASSERT_TRUE(file.writeInt32(2, -2));
    std::string error;
    ASSERT_TRUE(file.save(path, &error)) << error;
    EXPECT_EQ(readRaw(path), file.bytes());
    EXPECT_EQ(fs::file_size(path), 20u);
    EXPECT_EQ(dirEntries(), std::vector<fs::path>{"out.dat"});

    // An empty record file empties the file on disk.
    RecordFile empty(10);
    ASSERT_TRUE(empty.save(path, &error)) << error;
    EXPECT_EQ(fs::file_size(path), 0u);
}

TEST(Cp1252Test, EveryByteMapsAndComesBack)
{
    struct Row {
        unsigned char byte;
        std::string utf8;
    };
    const std::vector<Row> rows = {
        {0x00, std::string(1, '\0')}, {0x41, "A"}, {0x7F, "\x7F"},
        {0x80, "€"}, {0x82, "‚"}, {0x83, "ƒ"}, {0x85, "…"}, {0x88, "ˆ"}, {0x89, "‰"},
        {0x8A, "Š"}, {0x8C, "Œ"}, {0x8E, "Ž"}, {0x91, "‘"}, {0x93, "“"}, {0x96, "–"},
        {0x97, "—"}, {0x98, "˜"}, {0x99, "™"}, {0x9C, "œ"}, {0x9E, "ž"}, {0x9F, "Ÿ"},
        {0xA0, "\u00A0"}, {0xA9, "©"}, {0xE0, "à"}, {0xFF, "ÿ"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(static_cast<int>(row.byte));
        std::string byte(1, static_cast<char>(row.byte));
        EXPECT_EQ(nubo::cp1252ToUtf8(byte), row.utf8);
        EXPECT_EQ(nubo::utf8ToCp1252(row.utf8), byte);
    }

    // All 256 bytes in one go: only the five undefined ones fail to come back.
    std::string all, expected;
    // The five undefined bytes decode to U+FFFD, which has no Windows-1252 form and becomes '?',
    // so the full round trip differs from the input only at those positions.
    for (int b = 0; b < 256; ++b) {
        all += static_cast<char>(b);
        bool undefined = b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D;
        expected += undefined ? '?' : static_cast<char>(b);
        if (undefined) {
            EXPECT_EQ(nubo::cp1252ToUtf8(std::string(1, static_cast<char>(b))), "\uFFFD");
        }
    }
    EXPECT_EQ(nubo::utf8ToCp1252(nubo::cp1252ToUtf8(all)), expected);
}

TEST(Cp1252Test, UnmappableAndMalformedUtf8BecomeQuestionMarks)
{
    struct Row {
        std::string name;
        std::string utf8;
        std::string expected;
    };
    // A sequence cut short gives a single '?', while an overlong form, a surrogate or a value
    // above U+10FFFF gives one '?' per byte. A well-formed character outside Windows-1252 is one
    // '?' however many bytes it has.
    const std::vector<Row> rows = {
        {"lone lead byte", "\xC3", "?"},
        {"lead byte then ASCII", "\xC3" "a", "?a"},
        {"byte FF", "x\xFFy", "x?y"},
        {"truncated 3-byte at end", "a\xE2\x82", "a?"},
        {"truncated 3-byte before ASCII", "\xE2\x82z", "?z"},
        {"truncated before valid character", "\xE2\x82\xC3\xA0", "?\xE0"},
        {"stray continuation", "\x80\xBF", "??"},
        {"overlong slash", "\xC0\xAF", "??"},
        {"overlong 3-byte", "\xE0\x80\xAF", "???"},
        {"surrogate", "\xED\xA0\x80", "???"},
        {"above U+10FFFF", "\xF4\x90\x80\x80", "????"},
        {"C1 control has no form", "\xC2\x81", "?"},
        {"replacement character", "\uFFFD", "?"},
        {"CJK", "中文", "??"},
        {"emoji", "a😀b", "a?b"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(nubo::utf8ToCp1252(row.utf8), row.expected);
    }

    std::mt19937 rng(7);
    for (int i = 0; i < 2000; ++i) {
        std::string s(std::uniform_int_distribution<int>(0, 12)(rng), '\0');
        for (auto& c : s)
            c = static_cast<char>(0x80 + rng() % 0x80);  // high bytes only: the tricky ones
        std::string out = nubo::utf8ToCp1252(s);
        // Each input byte yields at most one output byte, so the output is never longer; the next
        // check shows a non-empty input never yields an empty output.
        ASSERT_LE(out.size(), s.size());
        ASSERT_FALSE(out.empty() && !s.empty());
    }
}

// ---- Files that are no regular files, and interrupted saves ----

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>

namespace {

// A process id that no longer runs: a child that has ended and been reaped.
pid_t deadProcessId()
{
    // The child exits at once and the parent reaps it with waitpid, so the returned id belongs to
    // no running process.
    pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    int status = 0;
    ::waitpid(child, &status, 0);
    return child;
}

}  // namespace

// Loading a FIFO with no writer could block, and /dev/zero never ends, so load must refuse both
// within a second. problem().kind reports NotRegular for them and for a link to the FIFO, and
// Folder for a directory. A save must then refuse the same paths, and the FIFO and the link are
// checked to still be there.
TEST_F(RecordFileTest, FifoDeviceAndLinksToThemAreRefusedWithoutBlocking)
{
    fs::path fifo = dir_ / "fifo.dat";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    fs::create_symlink("/dev/zero", dir_ / "zero.dat");
    fs::create_symlink(fifo, dir_ / "tofifo.dat");
    fs::create_directory(dir_ / "folder.dat");
    struct Row {
        const char* name;
        nubo::FileProblem::Kind kind;
    } rows[] = {
        {"fifo.dat", nubo::FileProblem::NotRegular},
        {"zero.dat", nubo::FileProblem::NotRegular},
        {"tofifo.dat", nubo::FileProblem::NotRegular},
        {"folder.dat", nubo::FileProblem::Folder},
    };
    for (const Row& row : rows) {
        RecordFile file(34);
        std::string error;
        auto begin = std::chrono::steady_clock::now();
        EXPECT_FALSE(file.load(dir_ / row.name, &error)) << row.name;
        EXPECT_LT(std::chrono::steady_clock::now() - begin, std::chrono::seconds(1)) << row.name;
        EXPECT_EQ(file.problem().kind, row.kind) << row.name;
        EXPECT_NE(error.find(row.name), std::string::npos) << error;
        EXPECT_TRUE(file.bytes().empty());
        // Nor is one replaced by a save.
        ASSERT_TRUE(file.writeInt16(1, 5));
        EXPECT_FALSE(file.save(dir_ / row.name, &error)) << row.name;
        EXPECT_EQ(file.problem().kind, row.kind) << row.name;
    }
    EXPECT_EQ(fs::status(fifo).type(), fs::file_type::fifo);
    EXPECT_TRUE(fs::is_symlink(dir_ / "zero.dat"));
}

TEST_F(RecordFileTest, ReadsNoMoreThanTheLimitAllows)
{
    // The third argument of load is a byte limit: 885 bytes fail at 884 and load at 885, so a file
    // exactly at the limit is accepted.
    writeRaw(dir_ / "big.dat", Bytes(885, 1));
    RecordFile file(34);
    std::string error;
    EXPECT_FALSE(file.load(dir_ / "big.dat", &error, 884));
    EXPECT_EQ(file.problem().kind, nubo::FileProblem::TooLarge);
    // A refused load empties the buffer, and the next good load resets problem() to None.
    EXPECT_TRUE(file.bytes().empty());
    EXPECT_TRUE(file.load(dir_ / "big.dat", &error, 885)) << error;
    EXPECT_EQ(file.bytes().size(), 885u);
    EXPECT_EQ(file.problem().kind, nubo::FileProblem::None);
}

TEST_F(RecordFileTest, SaveThroughALinkReplacesItsTargetAndKeepsPermissions)
{
    fs::create_directory(dir_ / "real");
    writeRaw(dir_ / "real" / "kept.dat", Bytes(3, 9));
    fs::permissions(dir_ / "real" / "kept.dat", fs::perms::owner_read | fs::perms::owner_write);
    // A relative link: the save must follow it to real/kept.dat, write there, keep the link a link
    // and keep the target's 0600 permissions.
    fs::create_symlink("real/kept.dat", dir_ / "link.dat");
    RecordFile file(4);
    ASSERT_TRUE(file.writeInt32(1, 77));
    std::string error;
    ASSERT_TRUE(file.save(dir_ / "link.dat", &error)) << error;
    EXPECT_TRUE(fs::is_symlink(dir_ / "link.dat"));
    EXPECT_EQ(readRaw(dir_ / "real" / "kept.dat"), file.bytes());
    EXPECT_EQ(fs::status(dir_ / "real" / "kept.dat").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(RecordFileTest, TemporariesOfEndedRunsGoAtTheNextLoad)
{
    fs::path target = dir_ / "out.dat";
    writeRaw(target, Bytes(4, 1));
    // Temporaries are named "<target>.tmp<pid>.<n>". The reaped child's id stands for an ended
    // run, and the parent of this test process is a running one.
    const std::string dead = std::to_string(deadProcessId());
    const std::string alive = std::to_string(::getppid());
    writeRaw(dir_ / ("out.dat.tmp" + dead + ".123"), Bytes(2, 0));
    writeRaw(dir_ / ("out.dat.tmp" + alive + ".456"), Bytes(2, 0));   // a save in progress elsewhere
    writeRaw(dir_ / ("other.dat.tmp" + dead + ".1"), Bytes(2, 0));    // another file's
    writeRaw(dir_ / "out.dat.tmpnotes", Bytes(2, 0));                  // no name of ours
    RecordFile file(4);
    // Loading out.dat removes only out.dat temporaries whose process has ended; another target's
    // temporary, a live process's temporary and a name not of that form all stay.
    ASSERT_TRUE(file.load(target));
    auto entries = dirEntries();
    std::sort(entries.begin(), entries.end());
    std::vector<fs::path> expected = {"other.dat.tmp" + dead + ".1", "out.dat", "out.dat.tmp" + alive + ".456",
                                      "out.dat.tmpnotes"};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(entries, expected);
}

// A child process saves over and over, alternating two versions of different
// sizes, and is killed at a random moment: the target is always one of the two
// whole, and the temporary it may leave goes at the next load.
TEST_F(RecordFileTest, KilledWhileSavingLeavesTheOldOrTheNewFileWhole)
{
    fs::path target = dir_ / "state.dat";
    // 30 and 45 int32 records of 10 bytes give files of 300 and 450 bytes, so a torn save would
    // show as a wrong size or mixed contents.
    RecordFile oldVersion(10), newVersion(10);
    for (std::size_t r = 1; r <= 30; ++r)
        ASSERT_TRUE(oldVersion.writeInt32(r, static_cast<int32_t>(r)));
    for (std::size_t r = 1; r <= 45; ++r)
        ASSERT_TRUE(newVersion.writeInt32(r, -static_cast<int32_t>(r)));
    ASSERT_TRUE(oldVersion.save(target));

    std::mt19937 random(11);
    int leftovers = 0;
    for (int round = 0; round < 200; ++round) {
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // The child saves forever, alternating versions, and sends one byte after its first save
        // completes; `told` retries the write until it succeeds.
        if (child == 0) {
            ::close(ready[0]);
            bool told = false;
            for (unsigned i = 0;; ++i) {
                (i % 2 ? newVersion : oldVersion).save(target);
                if (!told) {
                    told = ::write(ready[1], "x", 1) == 1;
                }
            }
        }
        ::close(ready[1]);
        char byte;
        // The parent waits for the first finished save, then kills the child after 0 to 2999
        // microseconds, so the kill can land anywhere in a save.
        const ssize_t started = ::read(ready[0], &byte, 1);
        ::close(ready[0]);
        if (started == 1)
            ::usleep(static_cast<useconds_t>(random() % 3000));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_EQ(started, 1);
        ASSERT_TRUE(WIFSIGNALED(status));

        Bytes found = readRaw(target);
        ASSERT_TRUE(found == oldVersion.bytes() || found == newVersion.bytes())
            << "round " << round << ": " << found.size() << " bytes";
        // Any entry beside state.dat is a temporary left by the killed save; the sum shows kills
        // did land mid-save.
        leftovers += static_cast<int>(dirEntries().size()) - 1;
        RecordFile next(10);
        // The child has been reaped, so its temporary counts as belonging to an ended run and the
        // load must remove it.
        ASSERT_TRUE(next.load(target));
        ASSERT_EQ(dirEntries(), std::vector<fs::path>{"state.dat"}) << "round " << round;
    }
    // The kills did land inside saves, not only between them.
    EXPECT_GT(leftovers, 0);
}
