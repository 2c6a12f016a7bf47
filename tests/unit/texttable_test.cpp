// The text table: its file format and the texts the program asks for.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "core/texttable.h"

using namespace nubo;

TEST(TextTable, LinesExpandToTheFourLanguagesWithEscapes) {
    TextTable t;
    std::string error;
    ASSERT_TRUE(t.parse("# comment\n\n4049\tMemoria \tMemory \tSpeicher \tMemoria \n"
                        "11502\ta\\r\\nb\t\t\\\\\tx\n",
                        &error))
        << error;
    EXPECT_EQ(t.get(4049), "Memoria ");
    EXPECT_EQ(t.get(4249), "Memory ");
    EXPECT_EQ(t.get(4449), "Speicher ");
    EXPECT_EQ(t.get(11502), "a\r\nb");
    EXPECT_TRUE(t.has(11702));
    EXPECT_EQ(t.get(11702), "");
    EXPECT_EQ(t.get(12102), "x");
    EXPECT_EQ(t.get(9), "");
}

TEST(TextTable, ABadLineIsReportedWithItsNumber) {
    TextTable t;
    std::string error;
    EXPECT_FALSE(t.parse("10\ta\tb\tc\td\n11\tonly two\n", &error));
    EXPECT_NE(error.find("line 2"), std::string::npos);
    EXPECT_EQ(t.get(10), "a");  // lines before the bad one are kept
    EXPECT_FALSE(TextTable().load("/nonexistent/texts.tsv", &error));
}

TEST(TextTable, TheShippedTableHasEveryTextTheProgramShows) {
    TextTable t;
    std::string error;
    ASSERT_TRUE(t.load(resourceDir() / "texts.tsv", &error)) << error;
    std::vector<int> ids;
    for (int id = 4000; id <= 4050; ++id) ids.push_back(id);
    for (int id : {10, 11, 12, 13, 14, 15, 16, 20, 21, 23, 24, 25, 26, 28, 29, 35, 36, 37, 38, 39, 40, 41, 42,
                   49, 50, 55, 56, 57, 58, 59, 61, 62, 63, 64, 65, 67, 68, 69, 70, 71, 85, 86, 126, 157,
                   11500, 11501, 11502})
        ids.push_back(id);
    for (int id : ids)
        for (int offset : {0, 200, 400, 600}) EXPECT_TRUE(t.has(id + offset)) << "text " << id + offset;
    // The error texts shown on the display are never empty in any language.
    for (int code = 1; code <= 27; ++code)
        for (int offset : {0, 200, 400, 600}) EXPECT_FALSE(t.get(3999 + code + offset).empty()) << code;
    EXPECT_EQ(t.get(4001), "Divisione per zero");
    EXPECT_EQ(t.get(4613), "Numero negativo");
}

TEST(TextTable, EveryIdTheCodeAsksForHasItsFourLanguages) {
    TextTable t;
    ASSERT_TRUE(t.load(resourceDir() / "texts.tsv"));
    // Literal ids in calls such as text(4025) or text(77 + w), and the ids of
    // the caption tables ({"name", 16000, ...} and {10, "salva", ...}).
    // Record readers call io.text(record, field): those numbers are records, not texts.
    const std::regex call(R"((\bio\.)?text\((\d+))"), tableRow(R"(\{\s*(\d{2,5}),\s*"|\{"\w+",\s*(\d{4,5}),)");
    std::set<int> ids;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(std::filesystem::path(NUBO_TEST_DIR) / ".." / "src")) {
        if (entry.path().extension() != ".cpp") continue;
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        const std::string code = text.str();
        for (std::sregex_iterator it(code.begin(), code.end(), call), end; it != end; ++it)
            if (!(*it)[1].matched) ids.insert(std::stoi((*it)[2]));
        if (entry.path().filename() == "language.cpp" || entry.path().filename() == "colour_chooser.cpp")
            for (std::sregex_iterator it(code.begin(), code.end(), tableRow), end; it != end; ++it)
                ids.insert(std::stoi((*it)[1].matched ? (*it)[1].str() : (*it)[2].str()));
    }
    ids.erase(3999);  // 3999 + code: the codes are checked above
    ids.erase(77);    // 77 + weekday
    for (int w = 1; w <= 7; ++w) ids.insert(77 + w);
    EXPECT_GT(ids.size(), 40u);
    for (int id : ids)
        for (int offset : {0, 200, 400, 600}) EXPECT_FALSE(t.get(id + offset).empty()) << "text " << id + offset;
}
