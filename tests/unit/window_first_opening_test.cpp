// Windows that make their controls at their first opening: what the rest of the
// program does to them before then must not fail, and must not change how they
// look once opened.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/headless_platform.h"
#include "rpn/main_window.h"
#include "shell/program.h"

using namespace nubo;

namespace {

// Every control's place, size and visibility, in creation order.
std::vector<std::string> layout(const Form& f) {
    std::vector<std::string> out;
    for (const auto& c : f.controls())
        out.push_back(c->name + "(" + std::to_string(c->index) + ") in " + c->container + " " +
                      std::to_string(c->left) + "," + std::to_string(c->top) + " " + std::to_string(c->width) + "x" +
                      std::to_string(c->height) + (c->visible ? "" : " hidden"));
    return out;
}

// Neither the main window nor the splash window.
bool isTool(Program& program, const Form* f) { return f != &program.mainForm() && f->name() != "Form35"; }

}  // namespace

TEST(WindowFirstOpening, WhatOthersDoBeforehandKeepsEveryWindowAsItOpens) {
    // Program `before` is driven as a user would before opening any tool window;
    // `fresh` opens them straight away. Both then show every window.
    HeadlessPlatform beforePlatform, freshPlatform;
    Program before(beforePlatform), fresh(freshPlatform);
    ASSERT_TRUE(before.startUp());
    ASSERT_TRUE(fresh.startUp());

    MainWindow& main = before.mainWindow();
    // The state checks of the scenarios ask every window for its fields.
    for (Form* f : before.forms())
        for (const char* name : {"barWidth", "drawCount", "zeroCount", "notesWindowShown", "systemDeterminant",
                                 "alarmHours", "coefficientMatrix", "nothingOfThatName"})
            EXPECT_NO_THROW(f->stateField(name, 0)) << f->name() << " " << name;
    ASSERT_TRUE(before.findForm("Form33") && before.findForm("form34"));
    EXPECT_EQ(std::get<double>(*before.findForm("Form33")->stateField("barWidth", -1)), 15);
    EXPECT_EQ(std::get<double>(*before.findForm("form34")->stateField("drawCount", -1)), 0);
    // The keyboard list made compact with its key, values handed back to the
    // stack and the memories, the date format and the language changed.
    before.toggleKeyboardListCompact();
    main.handBack(12.5);
    main.refreshMemoriesWindow();
    main.clickMenu("usa");
    for (Program* p : {&before, &fresh}) p->mainWindow().clickMenu("eng");

    for (Program* p : {&before, &fresh})
        for (Form* f : p->forms())
            if (isTool(*p, f)) f->show();
    const std::vector<Form*> opened = before.forms(), reference = fresh.forms();
    ASSERT_EQ(opened.size(), reference.size());
    for (std::size_t k = 0; k < opened.size(); ++k) {
        if (!isTool(before, opened[k])) continue;
        EXPECT_FALSE(opened[k]->controls().empty()) << opened[k]->name();
        EXPECT_EQ(layout(*opened[k]), layout(*reference[k])) << opened[k]->name();
    }

    // Closing with "save on exit" walks every window again; one never opened included.
    HeadlessPlatform closingPlatform;
    Program closing(closingPlatform);
    ASSERT_TRUE(closing.startUp());
    closing.settings.saveOnExit = 1;
    EXPECT_NO_THROW(closing.shutDown());
}
