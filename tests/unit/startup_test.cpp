// Start-up and shut-down: the settings file, the stored places of the windows
// and what survives a restart.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <functional>
#include <random>

#include "core/headless_platform.h"
#include "core/recordfile.h"
#include "rpn/main_window.h"
#include "rpn/memories_window.h"
#include "rpn/registers_window.h"
#include "shell/program.h"

using namespace nubo;

TEST(StartUp, StoredPlacesAndTheScreenEdges) {
    struct Row {
        const char* top;
        const char* left;
        int mainTop, mainLeft;
        int regsTop, regsLeft, memsTop;
    };
    // Screen 15360 x 11520 twips. Right of the main window while 2715 twips are
    // free beside it, else to its left; low windows move up from the bottom edge.
    // The registers window is open, so the memories window goes just below it
    // (above it near the bottom edge) instead of covering its lower part.
    const Row rows[] = {
        {nullptr, nullptr, 45, 45, 325, 4505, 3130},
        {"1000", "2000", 1000, 2000, 1280, 6460, 4085},
        {"40000", "2000", 45, 2000, 325, 6460, 3130},        // off screen: that axis only
        {"3000", "36000", 3000, 45, 3280, 4505, 6085},
        {"9000", "12000", 9000, 12000, 8920, 9320, 4660},  // near the right and bottom edges
        {"abc", " 150", 45, 150, 325, 4610, 3130},          // not a number: the default
        // Beyond any screen ever made: not a number either, then the 36000 rule
        {"1E+10", "-1E+10", 45, 45, 325, 4505, 3130},
        {"-3600001", "3600000", 45, 45, 325, 4505, 3130},
    };
    for (const Row& row : rows) {
        HeadlessPlatform platform;
        if (row.top) platform.saveSetting("Nubo", "posizione", "verticale", row.top);
        if (row.left) platform.saveSetting("nubo", "POSIZIONE", "orrizzontale", row.left);
        Program program(platform);
        ASSERT_TRUE(program.startUp());
        MainWindow& main = program.mainWindow();
        EXPECT_EQ(main.top, row.mainTop) << row.top;
        EXPECT_EQ(main.left, row.mainLeft) << row.left;
        main.clickControl("regist");
        main.clickControl("memorie");
        EXPECT_EQ(program.registersWindow().top, row.regsTop) << row.top;
        EXPECT_EQ(program.registersWindow().left, row.regsLeft) << row.left;
        EXPECT_EQ(program.memoriesWindow().top, row.memsTop) << row.top;
        program.shutDown();
        EXPECT_EQ(platform.getSetting("Nubo", "posizione", "verticale", ""), " " + std::to_string(row.mainTop));
    }
}

TEST(StartUp, MinimisedWindowKeepsItsPlaceButTheCompactFlagIsStored) {
    HeadlessPlatform platform;
    {
        Program program(platform);
        ASSERT_TRUE(program.startUp());
        program.mainWindow().left = 3000;
        program.shutDown();
    }
    {
        Program program(platform);
        ASSERT_TRUE(program.startUp());
        EXPECT_EQ(program.mainWindow().left, 3000);
        program.mainWindow().left = 5000;
        program.mainWindow().clickControl("piccolo");
        EXPECT_EQ(program.mainWindow().height, 1600);
        program.mainWindow().windowState = 1;
        program.shutDown();
    }
    EXPECT_EQ(platform.getSetting("Nubo", "posizione", "orrizzontale", "none"), " 3000");
    EXPECT_EQ(platform.getSetting("Nubo", "posizione", "pic", "none"), "-1");
    Program again(platform);
    ASSERT_TRUE(again.startUp());
    EXPECT_EQ(again.mainWindow().height, 1600);
    EXPECT_EQ(again.mainWindow().left, 3000);
}

TEST(StartUp, ADamagedSettingsFileIsReportedOnceAndKeepsWhatItCould) {
    HeadlessPlatform platform;
    // Records 12 to 14 whole (USA dates, save on exit, English), then the file ends
    // inside record 16: the sound setting is lost.
    RecordFile file(34);
    file.writeInt16(12, 1);
    file.writeInt16(13, -1);
    file.writeText(14, "en");
    file.writeInt16(15, 7);
    ASSERT_TRUE(file.save(platform.dataDir() / "apa95z.dmc"));
    std::filesystem::resize_file(platform.dataDir() / "apa95z.dmc", 15 * 34 + 1);
    {
        Program program(platform);
        ASSERT_TRUE(program.startUp());
        ASSERT_EQ(platform.unreadMessages.size(), 1u);
        EXPECT_EQ(platform.unreadMessages.front(), "The settings file was damaged: some settings are back to their defaults.\r\n" +
                                                       (platform.dataDir() / "apa95z.dmc").string());
        platform.unreadMessages.clear();
        EXPECT_EQ(program.languageCode, "en");
        EXPECT_TRUE(program.mainWindow().menu("uscita").checked);
        EXPECT_TRUE(program.mainWindow().control("slv").visible);
        EXPECT_EQ(program.mainWindow().control("indica").caption, "U");
        EXPECT_EQ(program.mainWindow().control("Command1", 10).caption, ".");
        EXPECT_EQ(program.soundMode, 1);
        program.shutDown();
    }
    Program again(platform);
    ASSERT_TRUE(again.startUp());
    EXPECT_TRUE(platform.unreadMessages.empty()) << platform.unreadMessages.front();
    EXPECT_EQ(again.settings.reserved, 7);  // kept and written back unchanged
}

TEST(StartUp, RandomBytesInTheSettingsFileNeverStopTheProgram) {
    std::mt19937 random(7);
    for (int i = 0; i < 50; ++i) {
        HeadlessPlatform platform;
        std::ofstream out(platform.dataDir() / "apa95z.dmc", std::ios::binary);
        std::size_t length = random() % 1200;
        for (std::size_t b = 0; b < length; ++b) out.put(static_cast<char>(random() & 0xFF));
        out.close();
        Program program(platform);
        ASSERT_TRUE(program.startUp());
        EXPECT_TRUE(program.mainWindow().shown);
        EXPECT_LE(platform.unreadMessages.size(), 1u);
        program.shutDown();
        // After one run the file is whole again: no more messages. A file larger
        // than its records is no settings file: it is left alone and told again.
        platform.unreadMessages.clear();
        Program again(platform);
        ASSERT_TRUE(again.startUp());
        EXPECT_EQ(platform.unreadMessages.size(), length > settingsFileMaxBytes ? 1u : 0u) << length;
        if (length > settingsFileMaxBytes) {
            EXPECT_EQ(std::filesystem::file_size(platform.dataDir() / "apa95z.dmc"), length);
        }
    }
}

TEST(StartUp, ColoursCarryOverAndReachTheirControls) {
    HeadlessPlatform platform;
    {
        Program program(platform);
        ASSERT_TRUE(program.startUp());
        // First start: a yellow display on keypads of the system's button face.
        EXPECT_EQ(program.mainWindow().control("label1").backColour, 0x0000FFFFu);
        EXPECT_EQ(program.mainWindow().control("Frame1").backColour, colourButtonFace);
        program.displayBack = 0x00FFC080;
        program.displayFore = 0x000000FF;
        program.calculatorFore = 0x00008000;
        program.shutDown();
    }
    Program again(platform);
    ASSERT_TRUE(again.startUp());
    MainWindow& f = again.mainWindow();
    EXPECT_EQ(f.control("label1").backColour, 0x00FFC080u);
    EXPECT_EQ(f.control("Picture1").backColour, 0x00FFC080u);
    EXPECT_EQ(f.control("indica").foreColour, 0x000000FFu);
    EXPECT_EQ(f.control("indicatore").foreColour, 0x000000FFu);
    EXPECT_EQ(f.control("calend").foreColour, 0x00008000u);
    EXPECT_EQ(f.control("Frame2").backColour, colourButtonFace);
}

// Settings files the program cannot use at all: told once per run, naming the
// file and the reason; the program runs on the defaults and writes nothing there.
TEST(StartUp, AnUnusableSettingsFileIsToldOncePerRunAndNotRepaired) {
    struct Row {
        const char* what;
        std::function<void(const std::filesystem::path&)> make;
        const char* reason;
    };
    const Row rows[] = {
        {"folder", [](const std::filesystem::path& p) { std::filesystem::create_directory(p); }, "è una cartella"},
        {"fifo", [](const std::filesystem::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
         "non è un file normale"},
        {"device", [](const std::filesystem::path& p) { std::filesystem::create_symlink("/dev/zero", p); },
         "non è un file normale"},
        {"too large", [](const std::filesystem::path& p) { std::ofstream(p) << std::string(5000, 'x'); },
         "è più grande di quanto le impostazioni possano occupare"},
    };
    for (const Row& row : rows) {
        HeadlessPlatform platform;
        const auto file = platform.dataDir() / "apa95z.dmc";
        row.make(file);
        const auto before = std::filesystem::symlink_status(file).type();
        for (int run = 0; run < 2; ++run) {
            Program program(platform);
            ASSERT_TRUE(program.startUp()) << row.what;
            ASSERT_EQ(platform.unreadMessages.size(), 1u) << row.what;
            const std::string& message = platform.unreadMessages.front();
            EXPECT_NE(message.find(file.string()), std::string::npos) << message;
            EXPECT_NE(message.find(row.reason), std::string::npos) << message;
            platform.unreadMessages.clear();
            // Settings still change for the run, silently.
            program.mainWindow().clickMenu("usa");
            EXPECT_EQ(program.mainWindow().control("indica").caption, "U");
            program.mainWindow().clickMenu("uscita");
            program.shutDown();
            EXPECT_TRUE(platform.unreadMessages.empty()) << row.what << ": " << platform.unreadMessages.front();
            EXPECT_EQ(std::filesystem::symlink_status(file).type(), before) << row.what;
        }
    }
}

TEST(StartUp, AFailingSettingsFileWriteIsToldOncePerRun) {
    HeadlessPlatform platform;
    // A link to a file in a folder that does not exist: read as missing, never writable.
    const auto file = platform.dataDir() / "apa95z.dmc";
    std::filesystem::create_symlink(platform.dataDir() / "gone" / "apa95z.dmc", file);
    Program program(platform);
    ASSERT_TRUE(program.startUp());
    EXPECT_TRUE(platform.unreadMessages.empty());
    program.mainWindow().clickMenu("usa");
    program.mainWindow().clickMenu("eur");
    program.shutDown();
    ASSERT_EQ(platform.unreadMessages.size(), 1u);
    const std::string& message = platform.unreadMessages.front();
    EXPECT_EQ(message, "Impossibile aprire il file!\r\n" + file.string() + "\r\n" + std::strerror(ENOENT));
}

TEST(StartUp, AFailingSettingsStoreIsToldOncePerRun) {
    HeadlessPlatform platform;
    platform.settingsStoreFails = "/home/u/.config/nubo/nubo.ini\r\nPermission denied";
    Program program(platform);
    ASSERT_TRUE(program.startUp());
    program.compact = true;
    program.shutDown();  // the main window's place and the compact flag: three writes
    ASSERT_EQ(platform.unreadMessages.size(), 1u);
    EXPECT_EQ(platform.unreadMessages.front(),
              "Le posizioni delle finestre non possono essere conservate:\r\n/home/u/.config/nubo/nubo.ini\r\n"
              "Permission denied");
}
