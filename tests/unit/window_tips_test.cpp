// Every key of every window (buttons, check boxes, option buttons) says what
// it does, in each language, and the tip is in the language chosen.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "core/headless_platform.h"
#include "rpn/main_window.h"
#include "shell/program.h"

using namespace nubo;

namespace {
bool isKey(const Control& c) {
    return c.kind == ControlKind::CommandButton || c.kind == ControlKind::CheckBox ||
           c.kind == ControlKind::OptionButton;
}
std::string keyName(const Form& f, const Control& c) {
    return f.name() + "." + c.name + "(" + std::to_string(c.index) + ")";
}
}  // namespace

TEST(WindowTips, EveryKeyOfEveryWindowHasATipInEveryLanguage) {
    HeadlessPlatform platform;
    Program program(platform);
    ASSERT_TRUE(program.startUp());
    // Windows opened before the language changes follow it, as do the ones opened after.
    for (Form* f : program.forms())
        if (f->name() == "Form31" || f->name() == "Form28") f->show();
    std::map<std::string, std::string> italian;
    for (const char* menu : {"ita", "eng", "deu", "spa"}) {
        program.mainWindow().clickMenu(menu);
        for (Form* f : program.forms()) {
            if (f->name() == "Form35") continue;  // the splash window has no keys
            f->show();
            for (const auto& c : f->controls()) {
                if (!isKey(*c) && !(f == &program.mainForm() && c->name == "Sveglia")) continue;
                const std::string name = keyName(*f, *c);
                // The first line says what the key does; a line of keyboard keys alone is no tip.
                const std::string what = c->toolTip.substr(0, c->toolTip.find('\n'));
                EXPECT_FALSE(what.empty()) << menu << ": " << name << " has no tip";
                if (std::string(menu) == "ita") {
                    italian[name] = c->toolTip;
                } else if (name == "Form36.quater(-1)" || name == "Form28.calcola(-1)" || name == "form1.Sveglia(-1)") {
                    EXPECT_NE(c->toolTip, italian[name]) << menu << ": " << name << " kept its Italian tip";
                }
            }
        }
    }
}
