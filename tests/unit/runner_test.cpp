// The scenario runner must report what fails, with the file and line.
#include <gtest/gtest.h>

#include <sstream>

#include "script/runner.h"

using namespace nubo;

namespace {
// Builds a runner with an empty first argument and a factory that gives each program a fresh
// HeadlessDriver, runs the text under the name "demo" so reports read "demo:LINE:", and returns
// the failure count while handing back everything the runner printed.
int run(const std::string& text, std::string& output) {
    std::ostringstream out;
    ScenarioRunner runner({}, [](Program&, HeadlessPlatform&) { return std::make_unique<HeadlessDriver>(); }, out);
    int failures = runner.runText(text, "demo");
    output = out.str();
    return failures;
}
}  // namespace

TEST(ScenarioRunner, PassingAndFailingExpectations) {
    std::string out;
    // Typing 3, carriage return, 4 and + must leave "7.00" on the display and 7 in X, with no
    // failures.
    EXPECT_EQ(run("keys form1 \"3\\r4+\"\nexpect form1.visualizzatore \"7.00\"\nexpect state X 7\n", out), 0) << out;

    EXPECT_EQ(run("keys form1 \"3\\r4+\"\n\nexpect state X 8\nexpect state X 7.05 ~0.1\n", out), 1);
    EXPECT_NE(out.find("demo:3: expected 8 got 7"), std::string::npos) << out;
}

TEST(ScenarioRunner, MistakesInAScenarioAreFailuresNotSilence) {
    const char* cases[] = {
        "click form1.nosuchkey\n",
        "click form1.tasto(19)\n",          // hidden key
        "frobnicate\n",
        "expect form1.visualizzatore\n",    // no value
        "expect state nosuchfield 1\n",
        "expect message \"Errore\"\n",      // no message box was shown
        "expect shown Form99 true\n",
        "keys form1 \"unterminated\n",
    };
    // Each case is one line, so its report must name demo:1, and at least one failure shows the
    // mistake was not skipped.
    for (const char* text : cases) {
        std::string out;
        EXPECT_GE(run(text, out), 1) << text;
        EXPECT_NE(out.find("demo:1:"), std::string::npos) << text << out;
    }
}

TEST(ScenarioRunner, MessagesSoundsAndQuotedEscapes) {
    std::string out;
    // Quoted escapes are matched as control characters, here a carriage return and line feed
    // inside the expected message text.
    const char* text =
        "keys form1 \"2\\r\"\n"
        "click form1.Command1(5)\n"
        "click form1.tasto(2)\n"
        "click form1.Command1(7)\n"
        "click form1.Command1(1)\n"
        "click form1.Command1(0)\n"
        "click form1.tasto(9)\n"
        "expect sound ahi.wav\n"
        "expect message \"Numero troppo grande.\\r\\nErrore  6: Overflow\"\n"
        "expect nomessage\n"
        "expect sound none\n"
        "expect state X 710\n"
        "expect state lastX 710\n"
        "expect state Y 10\n";
    EXPECT_EQ(run(text, out), 0) << out;
}

TEST(ScenarioRunner, WordsCheckedWithoutTheWholeText) {
    struct Row {
        const char* line;
        bool holds;
    };
    // The main window shows "0.00" at start; its caption is "Nubo!".
    const Row rows[] = {
        {"expect form1.visualizzatore contains \".00\"", true},
        {"expect form1.visualizzatore contains \"1\"", false},
        {"expect form1.visualizzatore not \"1.00\"", true},
        {"expect form1.visualizzatore not \"0.00\"", false},
        {"expect form1.visualizzatore not contains \"9\"", true},
        {"expect form1.visualizzatore not contains \"0\"", false},
        {"expect form1.caption contains \"Nubo\"", true},
        {"expect form1.caption not contains \"Nubo\"", false},
        // A quoted word is a value, not the keyword.
        {"expect form1.visualizzatore \"contains\"", false},
    };
    // Each row runs alone as a one-line scenario, so a row that holds gives zero failures and one
    // that does not gives exactly one.
    for (const Row& row : rows) {
        std::string out;
        EXPECT_EQ(run(std::string(row.line) + "\n", out), row.holds ? 0 : 1) << row.line << "\n" << out;
    }
}
