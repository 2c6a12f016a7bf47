// The state file, data files and pages file: hand-built fixtures laid out as
// the original program writes them load, and save back byte for byte; damaged
// files keep what could be read and are set aside; failed saves keep the old
// file; a save killed at any moment leaves a whole old or new file.
#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <fstream>
#include <random>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "core/headless_platform.h"
#include "files/formula_pages.h"
#include "files/notes_window.h"
#include "files/state_file.h"
#include "formula/evaluator.h"
#include "formula/functions.h"
#include "rpn/main_window.h"
#include "shell/program.h"
#include "shell/settings_file.h"

using namespace nubo;
namespace fs = std::filesystem;
using Bytes = std::vector<unsigned char>;

namespace {

// Writes values at their record places, little-endian, as the original did.
struct Fixture {
    Bytes bytes;
    explicit Fixture(std::size_t records) : bytes(records * 25, 0) {}
    unsigned char* at(std::size_t rec) { return bytes.data() + (rec - 1) * 25; }
    void i16(std::size_t rec, int16_t v) { std::memcpy(at(rec), &v, 2); }
    void f64(std::size_t rec, double v) { std::memcpy(at(rec), &v, 8); }
    void f32(std::size_t rec, float v) { std::memcpy(at(rec), &v, 4); }
    void text(std::size_t rec, const std::string& cp1252)
    {
        i16(rec, static_cast<int16_t>(cp1252.size()));
        std::memcpy(at(rec) + 2, cp1252.data(), cp1252.size());
    }
    void padded(std::size_t rec, const std::string& s)
    {
        std::string t = s;
        t.resize(25, ' ');
        std::memcpy(at(rec), t.data(), 25);
    }
};

Bytes readAll(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void writeAll(const fs::path& p, const Bytes& b)
{
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

// The main window's records of a state with known values.
Fixture knownFixture()
{
    Fixture f(2534);
    f.text(6, "3.5");
    f.f64(11, 3.5);    // X
    f.f64(12, 2);      // Y
    f.f64(13, 1);      // T
    f.f64(14, 5);      // Z
    f.f64(27, 7);      // memory 2
    f.i16(35, 3);      // decimals
    f.i16(36, 1);      // advanceKeyState
    f.f64(76, angleFactorFor(false));
    f.i16(1884, 600);
    f.text(1889, "");
    f.text(1895, "3.500");
    f.text(1897, "");
    f.i16(1900, 4);    // advance instalments
    f.f64(1902, 11);   // R
    f.f64(1907, 2);    // complex memory A: modulus 2, angle 90
    f.f64(1908, 90);
    f.i16(1915, -1);   // always on top
    f.i16(1916, 2);    // current page
    f.i16(1929 + 8 + 3, -1);   // boxChecked page 1 box 3
    f.i16(2016, -1);           // storedChecked page 0 box 0 (the later write of 2016)
    f.i16(2016 + 8 * 4 + 1, -1);
    f.f32(2103, 65535.0f);
    f.f32(2104, systemColourSingle);
    f.f32(2105, 0.0f);
    f.f32(2106, 255.0f);
    f.i16(2534, 2);            // variant: type 2, value 1
    std::memcpy(f.at(2534) + 2, "\x01\x00", 2);
    return f;
}

// The same with values no window reads, cash flows and tool windows' records.
Fixture stateFixture()
{
    Fixture f = knownFixture();
    f.f64(18, 1.25);           // reserved, carried
    f.i16(46, 9);              // reserved, carried
    f.f64(78 + 3, -1500.5);    // flowAmount 3
    f.f64(2107, 45);           // complex window: angle of level 0
    f.padded(2128, "abc");
    f.padded(2392, "0");       // matrices: a flag text
    return f;
}

struct Session {
    HeadlessPlatform platform;
    std::unique_ptr<Program> program;
    Session()
    {
        program = std::make_unique<Program>(platform);
        EXPECT_TRUE(program->startUp());
    }
    fs::path data(const std::string& name) { return platform.dataDir() / name; }
    MainWindow& main() { return program->mainWindow(); }
    StateFile& files() { return program->stateFile(); }
};

}  // namespace

TEST(StateFile, FixtureLoadsAndSavesBackByteForByte)
{
    Session run;
    Fixture f = stateFixture();
    writeAll(run.data(stateFileName), f.bytes);
    run.files().loadState();
    const CalcState& s = run.main().state;
    EXPECT_EQ(s.X, 3.5);
    EXPECT_EQ(s.Z, 5);
    EXPECT_EQ(s.T, 1);
    EXPECT_EQ(s.memories[2], 7);
    EXPECT_EQ(s.decimals, 3);
    EXPECT_EQ(s.R, 11);
    EXPECT_EQ(s.advanceCount, 4);
    EXPECT_EQ(s.entryText, "3.5");
    EXPECT_EQ(run.main().control("visualizzatore").caption, "3.500");
    EXPECT_EQ(run.program->complexMemories[0].angle, 90);
    EXPECT_TRUE(run.program->alwaysOnTop);
    const FormulaEvaluator& ev = run.main().formula();
    EXPECT_EQ(ev.currentPage, 2);
    EXPECT_TRUE(ev.pages[1].boxChecked[3]);
    EXPECT_TRUE(ev.pages[0].storedChecked[0]);
    EXPECT_FALSE(ev.pages[10].boxChecked[7]);  // 2016 holds storedChecked of page 0 box 0
    EXPECT_EQ(run.program->displayBack, Colour{0xFFFF});
    EXPECT_TRUE(run.platform.unreadMessages.empty());

    ComplexWindowRecords complex;
    FieldReader in(run.files().records());
    complex.read(in);
    EXPECT_EQ(complex.angle[0], 45);
    EXPECT_EQ(complex.lastFormatText, "abc");

    ASSERT_TRUE(run.files().saveState());
    EXPECT_EQ(readAll(run.data(stateFileName)), f.bytes);
}

TEST(StateFile, KnownValuesSaveToTheFixture)
{
    Session run;
    CalcState& s = run.main().state;
    s = CalcState{};
    s.entryText = "3.5";
    s.X = 3.5;
    s.Y = 2;
    s.Z = 5;
    s.T = 1;
    s.memories[2] = 7;
    s.decimals = 3;
    s.advanceCount = 4;
    s.R = 11;
    for (const char* label : stateCaptionLabels) run.main().control(label).caption.clear();
    run.main().control("visualizzatore").caption = "3.500";
    run.program->complexMemories[0] = {2, 90};
    run.program->alwaysOnTop = true;
    FormulaEvaluator& ev = run.main().formula();
    ev.angleFactor = angleFactorFor(false);
    ev.currentPage = 2;
    ev.pages[1].boxChecked[3] = true;
    ev.pages[0].storedChecked[0] = true;
    ev.pages[4].storedChecked[1] = true;
    run.program->displayBack = 0xFFFF;
    run.program->calculatorBack = colourButtonFace;
    run.program->displayFore = 0;
    run.program->calculatorFore = 255;
    run.program->settings.reserved = 0;
    ASSERT_TRUE(run.files().saveState());
    EXPECT_EQ(readAll(run.data(stateFileName)), knownFixture().bytes);
}

TEST(StateFile, DamagedFileKeepsWhatWasReadAndIsSetAside)
{
    Session run;
    Fixture f = stateFixture();
    Bytes cut(f.bytes.begin(), f.bytes.begin() + 1000 * 25 + 7);  // ends inside record 1001
    cut[(35 - 1) * 25] = 42;                                       // decimals out of range
    writeAll(run.data(stateFileName), cut);
    run.main().state.decimals = 2;
    run.files().loadState();
    EXPECT_EQ(run.main().state.X, 3.5);
    EXPECT_EQ(run.main().state.decimals, 2);   // unreadable: kept
    EXPECT_EQ(run.main().state.R, 0);          // past the end: kept
    EXPECT_TRUE(run.files().displayCaptionLost());
    ASSERT_EQ(run.platform.unreadMessages.size(), 1u);
    EXPECT_NE(run.platform.unreadMessages.front().find("nubo.mcd.damaged"), std::string::npos);
    EXPECT_FALSE(fs::exists(run.data(stateFileName)));
    EXPECT_EQ(readAll(run.data("nubo.mcd.damaged")), cut);
    // A second damaged file does not replace the first.
    writeAll(run.data(stateFileName), cut);
    run.files().loadState();
    EXPECT_TRUE(fs::exists(run.data("nubo.mcd.damaged-2")));
}

TEST(StateFile, DataFileFixtureRoundTrip)
{
    Session run;
    Fixture f(1899);
    f.f64(11, 3.5);
    f.f64(27, 7);
    f.i16(35, 3);
    f.i16(36, 1);
    f.f64(76, angleFactorFor(false));
    f.i16(1884, 600);
    f.text(1895, "3.500");
    f.i16(1899, 1);   // leasing mode
    f.i16(1890, 4);   // advance instalments, over the mantissa caption
    f.i16(1891, 1);   // USA dates, over the exponent caption
    const fs::path path = run.platform.programDir() / "conti.95d";
    writeAll(path, f.bytes);
    run.main().state.R = 9;
    run.main().control("mantissa").caption = "old";
    EXPECT_EQ(run.files().loadDataFile(path), StateFile::DataLoad::Loaded);
    const CalcState& s = run.main().state;
    EXPECT_EQ(s.X, 3.5);
    EXPECT_EQ(s.memories[2], 7);
    EXPECT_EQ(s.advanceCount, 4);
    EXPECT_EQ(s.dateFormatUSA, 1);
    EXPECT_EQ(s.leasingMode, 1);
    EXPECT_EQ(s.R, 9);  // not in a data file
    EXPECT_EQ(run.main().control("mantissa").caption, "");
    const fs::path again = run.platform.programDir() / "again.95d";
    for (const char* label : stateCaptionLabels)
        if (std::string(label) != "visualizzatore") run.main().control(label).caption.clear();
    ASSERT_TRUE(run.files().saveDataFile(again));
    EXPECT_EQ(readAll(again), f.bytes);

    // A data file cut short, or whole but with a value that cannot be read:
    // nothing is loaded, and the user's file keeps its name.
    run.main().state.X = 8;
    Bytes cut(f.bytes.begin(), f.bytes.begin() + 30 * 25);
    writeAll(path, cut);
    EXPECT_EQ(run.files().loadDataFile(path), StateFile::DataLoad::Failed);
    Bytes badFlag = f.bytes;
    badFlag[(35 - 1) * 25] = 42;  // decimals out of range
    writeAll(path, badFlag);
    EXPECT_EQ(run.files().loadDataFile(path), StateFile::DataLoad::Failed);
    EXPECT_EQ(run.main().state.X, 8);
    EXPECT_FALSE(fs::exists(run.platform.programDir() / "conti.95d.damaged"));
    EXPECT_TRUE(fs::exists(path));
    fs::remove(path);
    // A missing file fails with text 4025 and changes nothing.
    run.platform.unreadMessages.clear();
    EXPECT_EQ(run.files().loadDataFile(path), StateFile::DataLoad::Failed);
    EXPECT_EQ(run.platform.unreadMessages.front().rfind("Impossibile aprire il file!", 0), 0u);
}

TEST(StateFile, PagesFileRoundTripAndDamage)
{
    Session run;
    std::string page = "0,5+A##|2#7|#|#|#|#|#|#|@";
    std::string empty = "##|#|#|#|#|#|#|#|@";
    std::string text = page;
    for (int p = 1; p < 11; ++p) text += empty;
    text += "\r\n";
    writeAll(run.data(pagesFileName), Bytes(text.begin(), text.end()));
    FormulaEvaluator& ev = run.main().formula();
    ev.pages[0].formulaChecked = true;
    run.files().loadPages();
    EXPECT_EQ(ev.pages[0].formula, "0,5+A");
    EXPECT_EQ(ev.pages[0].boxText[1], "2");
    EXPECT_EQ(ev.pages[0].storedText[1], "7");
    EXPECT_TRUE(ev.pages[0].formulaChecked);  // a whole file keeps the state file's flags
    ASSERT_TRUE(run.files().savePages());
    EXPECT_EQ(readAll(run.data(pagesFileName)), Bytes(text.begin(), text.end()));

    // Ten pages only: damaged, every flag cleared, set aside.
    std::string ten = text.substr(0, text.size() - empty.size() - 2);
    writeAll(run.data(pagesFileName), Bytes(ten.begin(), ten.end()));
    run.files().loadPages();
    EXPECT_FALSE(ev.pages[0].formulaChecked);
    EXPECT_EQ(ev.pages[0].formula, "0,5+A");
    EXPECT_TRUE(fs::exists(run.data("nubo.fml.damaged")));
}

TEST(StateFile, FailedSavesKeepTheOldFile)
{
    Session run;
    const Bytes old = stateFixture().bytes;
    writeAll(run.data(stateFileName), old);
    // Full disk: a file size limit below the state file's size.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        signal(SIGXFSZ, SIG_IGN);
        rlimit limit{4096, 4096};
        setrlimit(RLIMIT_FSIZE, &limit);
        run.main().state.X = 99;
        _exit(run.files().saveState() ? 1 : 0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the save reported success";
    EXPECT_EQ(readAll(run.data(stateFileName)), old);
    for (const auto& e : fs::directory_iterator(run.platform.dataDir()))
        EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();

    // Read-only folder (root may write anywhere: skipped).
    if (geteuid() == 0)
        GTEST_SKIP() << "running as root";
    fs::permissions(run.platform.dataDir(), fs::perms::owner_write, fs::perm_options::remove);
    run.main().state.X = 98;
    EXPECT_FALSE(run.files().saveState());
    fs::permissions(run.platform.dataDir(), fs::perms::owner_write, fs::perm_options::add);
    EXPECT_EQ(readAll(run.data(stateFileName)), old);
    EXPECT_NE(run.platform.unreadMessages.back().find("Impossibile aprire il file!"), std::string::npos);
}

TEST(StateFile, SaveKilledAtAnyMomentLeavesAWholeFile)
{
    Session run;
    CalcState& s = run.main().state;
    s.X = 1;
    ASSERT_TRUE(run.files().saveState());
    const Bytes one = readAll(run.data(stateFileName));
    s.X = 2;
    ASSERT_TRUE(run.files().saveState());
    const Bytes two = readAll(run.data(stateFileName));
    ASSERT_NE(one, two);
    std::mt19937 random(1234);
    for (int round = 0; round < 200; ++round) {
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (int k = 0;; ++k) {
                s.X = 1 + (k % 2);
                run.files().saveState();
            }
        }
        usleep(static_cast<useconds_t>(random() % 3000));
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        Bytes now = readAll(run.data(stateFileName));
        ASSERT_TRUE(now == one || now == two) << "round " << round << ": " << now.size() << " bytes";
    }
    // The temporaries of killed saves go at the next start.
    run.files().loadState();
    for (const auto& e : fs::directory_iterator(run.platform.dataDir()))
        EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();
}

TEST(FormulaPages, TextsOfTheFileFormats)
{
    FormulaPages pages{};
    pages[3].formula = "0,5*2";
    pages[3].boxText[0] = "1";
    pages[3].storedText[7] = "";
    EXPECT_EQ(singlePageFileText(pages, 3), " 3>0,5*2#1#|#|#|#|#|#|#|#|@\r\n");
    FormulaPage back;
    EXPECT_EQ(parseSinglePageFile(joinLines(singlePageFileText(pages, 3)), back), 3);
    EXPECT_EQ(back.formula, "0,5*2");
    EXPECT_EQ(back.boxText[0], "1");
    EXPECT_EQ(rangeFileName("conti.fml", 3), "conti(3).fml");
    EXPECT_EQ(rangeFileName("conti(3).fml", 5), "conti(3).fml");
    EXPECT_EQ(flagsFileName("conti(3).fml"), "conti(3).fm1");
    EXPECT_EQ(withExtension("conti.FML", ".fml"), "conti.FML");
    // Range flags: pages 2 to 4 end at record 99 + 14 + 16 + 7.
    pages[4].storedChecked[7] = true;
    Bytes flags = rangeFlags(pages, 2, 4);
    EXPECT_EQ(flags.size(), 136u * 2);
    EXPECT_EQ(flags[135 * 2], 0xFF);
    // Wrapping: eleven page texts from page 9 go to 9, 10, 0, ...
    FormulaPages loaded{};
    EXPECT_EQ(parsePageTexts("a#@b#@c#@", loaded, 9), 3u);
    EXPECT_EQ(loaded[9].formula, "a");
    EXPECT_EQ(loaded[10].formula, "b");
    EXPECT_EQ(loaded[0].formula, "c");
    EXPECT_FALSE(parseSinglePageFile("99>x#@", back).has_value());
}

TEST(Notes, FileTextsKeepCrLfAndChooseTheirEncoding)
{
    EXPECT_EQ(notesFromFile("a\nb\r\nc"), "a\r\nb\r\nc\r\n");
    EXPECT_EQ(notesFromFile("caf\xE9"), "café\r\n");                 // Windows-1252
    EXPECT_EQ(notesFromFile("\xEF\xBB\xBFπ"), "π\r\n");            // UTF-8 with a mark
    EXPECT_EQ(notesToFile("café\r\n"), "caf\xE9\r\n");
    EXPECT_EQ(notesToFile("π"), "π\r\n");
    EXPECT_EQ(notesToFile("a?b"), "a?b\r\n");
    EXPECT_EQ(notesToFile(""), "");                                  // reads back empty, not a blank line
    EXPECT_EQ(notesFromFile(""), "");
    // Texts whose Windows-1252 bytes would read back as UTF-8 or as a mark go as UTF-8.
    for (std::string text : {"\xC3\x83\xC2\xA9\r\n", "\xC3\xAF\xC2\xBB\xC2\xBFx\r\n", "\xEF\xBB\xBFx\r\n"})
        EXPECT_EQ(notesFromFile(notesToFile(text)), text) << text;
    EXPECT_FALSE(notesFromFile(std::string(maxTextFileSize + 1, 'x')).has_value());
}
