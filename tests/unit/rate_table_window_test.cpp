// The currency window with a damaged or unwritable rate file on disk.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/headless_platform.h"
#include "measures/rate_table_window.h"
#include "shell/program.h"

using namespace nubo;
namespace fs = std::filesystem;

TEST(RateTableWindow, DamagedFileIsToldOnceKeptAsideAndNotOverwritten) {
    HeadlessPlatform platform;
    const fs::path file = platform.dataDir() / "cambi.vmc";
    std::string bytes;
    for (int r = 0; r < 25; ++r) {  // 25 whole records of 40: names and five rates
        std::string field = r < 20 ? "Valuta " + std::to_string(r) : "7";
        field.resize(25, ' ');
        bytes += field;
    }
    std::ofstream(file, std::ios::binary) << bytes;
    {
        Program program(platform);
        ASSERT_TRUE(program.startUp());
        RateTableWindow& rates = program.currencyRatesWindow();
        EXPECT_EQ(rates.entryName(3), "Valuta 3");
        EXPECT_EQ(rates.rateText(4), "7");
        EXPECT_EQ(rates.rateText(5), ".85931198");  // from the restored table
        ASSERT_EQ(platform.unreadMessages.size(), 1u);
        const std::string message = platform.unreadMessages.front();
        EXPECT_NE(message.find(file.string()), std::string::npos) << message;
        EXPECT_NE(message.find(file.string() + ".damaged"), std::string::npos) << message;
        platform.unreadMessages.clear();
        EXPECT_FALSE(fs::exists(file));
        // Asking again does not read the file again.
        EXPECT_EQ(rates.entryName(0), "Valuta 0");
        EXPECT_TRUE(platform.unreadMessages.empty());
        // Saving writes a new file beside the one put aside.
        rates.clickControl("Command5");
        EXPECT_TRUE(platform.unreadMessages.empty());
        program.shutDown();
    }
    std::ifstream aside(file.string() + ".damaged", std::ios::binary);
    const std::string kept{std::istreambuf_iterator<char>(aside), std::istreambuf_iterator<char>()};
    EXPECT_EQ(kept, bytes);
    EXPECT_EQ(fs::file_size(file), 1000u);
}

TEST(RateTableWindow, AFailedSaveKeepsTheEditsAndSaysWhy) {
    HeadlessPlatform platform;
    Program program(platform);
    ASSERT_TRUE(program.startUp());
    RateTableWindow& rates = program.currencyRatesWindow();
    rates.load();
    rates.clickControl("Command1");
    rates.typeText("Text3", 1, "0.7");
    // A folder where the file should be: the file cannot be replaced.
    fs::create_directories(platform.dataDir() / "cambi.vmc" / "inside");
    rates.clickControl("Command5");
    ASSERT_EQ(platform.unreadMessages.size(), 1u);
    EXPECT_EQ(platform.unreadMessages.front().rfind("Impossibile aprire il file!", 0), 0u);
    EXPECT_EQ(rates.height, RateTableWindow::tableHeight);
    EXPECT_EQ(rates.rateText(1), "0.7");
    EXPECT_TRUE(fs::exists(platform.dataDir() / "cambi.vmc" / "inside"));
    program.shutDown();
}
