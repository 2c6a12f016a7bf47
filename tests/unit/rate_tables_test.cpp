// The rate table files: written as the original program writes them, read
// back byte for byte, and damaged files kept apart with what could be read.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "measures/rate_tables.h"

using namespace nubo::measures;
namespace fs = std::filesystem;

namespace {

// Each test gets its own empty folder under the system temp directory, named from the run's random
// seed and the test name, so tests in one run never share files; TearDown deletes the folder and
// everything in it.
class RateFiles : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("nubo-rates-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clearing first means files left by an earlier aborted run with the same seed and test
        // name cannot leak into this test.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // Reads the whole file as raw bytes; if the file cannot be opened, the stream yields nothing
    // and the result is an empty string.
    static std::string bytesOf(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    static void write(const fs::path& p, const std::string& bytes) {
        std::ofstream(p, std::ios::binary) << bytes;
    }
    // 40 fields as the original writes them: blank-padded Windows-1252 texts.
    static std::string originalFile(std::size_t width, const std::string& firstName) {
        std::string out;
        for (int r = 0; r < 40; ++r) {
            std::string field = r == 0 ? firstName : r < 20 ? "Nome " + std::to_string(r) : std::to_string(r) + ".5";
            field.resize(width, ' ');
            out += field;
        }
        return out;
    }

    fs::path dir;
};

}  // namespace

TEST_F(RateFiles, OriginalFilesLoadAndSaveBackByteForByte) {
    // Both file specs go through the same check with their own field widths.
    for (const RateFileSpec spec : {currencyFile, otherFile}) {
        const fs::path path = dir / spec.fileName;
        // "Peseta española" with the ñ as the single byte 0xF1.
        const std::string original = originalFile(spec.fieldWidth, "Peseta espa\xF1ola");
        write(path, original);
        // initialTable() is the fallback for any field that cannot be read, so a clean file must
        // come back with damaged false.
        const RateFileLoad loaded = loadRateFile(path, spec.fieldWidth, initialTable());
        EXPECT_FALSE(loaded.damaged);
        // The single byte 0xF1 is read as the two-byte UTF-8 ñ, and saving turns it back into one
        // byte, which is why the saved copy can equal the input byte for byte.
        EXPECT_EQ(loaded.table.names[0], "Peseta espa\u00F1ola");
        EXPECT_EQ(loaded.table.names[19], "Nome 19");
        EXPECT_EQ(loaded.table.rates[0], "20.5");
        std::string error;
        ASSERT_TRUE(saveRateFile(dir / "copy", spec.fieldWidth, loaded.table, &error)) << error;
        EXPECT_EQ(bytesOf(dir / "copy"), original) << spec.fileName;
    }
}

TEST_F(RateFiles, MissingOrEmptyFileIsAFirstRun) {
    const fs::path path = dir / currencyFile.fileName;
    // With no file on disk the fallback table is returned whole and nothing counts as damage.
    RateFileLoad loaded = loadRateFile(path, 25, restoredCurrencyTable());
    EXPECT_FALSE(loaded.damaged);
    EXPECT_EQ(loaded.table, restoredCurrencyTable());
    EXPECT_FALSE(fs::exists(path));  // nothing is written by reading
    // An empty file is also a first run: the fallback table comes back, and the file is left in
    // place rather than moved aside.
    write(path, "");
    loaded = loadRateFile(path, 25, initialTable());
    EXPECT_FALSE(loaded.damaged);
    EXPECT_EQ(loaded.table, initialTable());
    EXPECT_TRUE(fs::exists(path));
}

TEST_F(RateFiles, DamagedFileKeepsItsReadableFieldsAndIsPutAside) {
    const fs::path path = dir / otherFile.fileName;
    std::string bytes = originalFile(15, "Primo");
    // Byte 15 × 3 + 4 = 49 lies in field 3, so only names[3] falls back while names[4] is still
    // read.
    bytes[15 * 3 + 4] = '\0';                // a NUL inside the name of entry 3
    // 15 × 30 + 7 = 457 bytes hold fields 0 to 29 whole and 7 bytes of field 30, so rates[9]
    // (field 29) is read and rates[10] (field 30) falls back.
    bytes.resize(15 * 30 + 7);               // 30 whole records and a cut one
    write(path, bytes);
    RateFileLoad loaded = loadRateFile(path, 15, initialTable());
    EXPECT_TRUE(loaded.damaged);
    EXPECT_EQ(loaded.table.names[0], "Primo");
    EXPECT_EQ(loaded.table.names[3], initialTable().names[3]);
    EXPECT_EQ(loaded.table.names[4], "Nome 4");
    EXPECT_EQ(loaded.table.rates[9], "29.5");               // record 30, the last whole one
    EXPECT_EQ(loaded.table.rates[10], initialTable().rates[10]);  // the cut record 31
    // The damaged file is renamed beside itself with ".damaged" added, its bytes unchanged, so the
    // path is free for a new save.
    EXPECT_EQ(loaded.movedTo, fs::path(path.string() + ".damaged"));
    EXPECT_FALSE(fs::exists(path));
    EXPECT_EQ(bytesOf(loaded.movedTo), bytes);
    // A second damaged file does not replace the first one put aside.
    write(path, "short");
    loaded = loadRateFile(path, 15, initialTable());
    EXPECT_TRUE(loaded.damaged);
    EXPECT_EQ(loaded.table, initialTable());
    EXPECT_EQ(loaded.movedTo, fs::path(path.string() + ".damaged-2"));
    EXPECT_EQ(bytesOf(path.string() + ".damaged"), bytes);
}

// A fixed-seed linear congruential generator gives repeatable bytes. The sizes sit around one
// 25-byte field and around the full 1000-byte file.
TEST_F(RateFiles, AnyBytesLoadWithoutHarm) {
    const fs::path path = dir / currencyFile.fileName;
    std::string bytes;
    unsigned state = 12345;
    for (int size : {1, 24, 25, 999, 1000, 1001, 4000}) {
        bytes.clear();
        for (int i = 0; i < size; ++i) {
            state = state * 1103515245u + 12345u;
            bytes += static_cast<char>(state >> 24);
        }
        write(path, bytes);
        const RateFileLoad loaded = loadRateFile(path, 25, initialTable());
        for (const auto* list : {&loaded.table.names, &loaded.table.rates})
            for (const std::string& t : *list) EXPECT_LE(t.size(), 25u * 3);
        // Deleting the file makes each size start without a file on the path, whether or not the
        // load moved it aside.
        fs::remove(path);
    }
}

TEST_F(RateFiles, SavingCutsLongTextsAndRefusesWhatTheFileCannotHold) {
    RateTable t = restoredCurrencyTable();
    // At 38 bytes this name is longer than the 25-byte field, so saving must cut it to its first
    // 25 bytes.
    t.names[5] = "Dollaro delle isole Salomone orientali";
    std::string error;
    ASSERT_TRUE(saveRateFile(dir / "cambi.vmc", 25, t, &error)) << error;
    const RateFileLoad back = loadRateFile(dir / "cambi.vmc", 25, initialTable());
    EXPECT_EQ(back.table.names[5], "Dollaro delle isole Salom");
    EXPECT_EQ(back.table.rates, t.rates);
    // 40 fields × 25 bytes: saving always writes whole blank-padded fields.
    EXPECT_EQ(fs::file_size(dir / "cambi.vmc"), 1000u);
    // unrepresentableText yields the first text with no Windows-1252 form and nothing when every
    // text has one, so the table can be checked before saving.
    EXPECT_FALSE(unrepresentableText(t));
    t.rates[7] = "\u5186";
    EXPECT_EQ(unrepresentableText(t), "\u5186");
    t.rates[7] = "1";
    t.names[1] = "Euro \u20AC";  // the euro sign is in Windows-1252
    EXPECT_FALSE(unrepresentableText(t));
    // A missing parent folder makes the save fail and fill in the error text instead of throwing.
    EXPECT_FALSE(saveRateFile(dir / "no-such-folder" / "cambi.vmc", 25, t, &error));
    EXPECT_FALSE(error.empty());
}
