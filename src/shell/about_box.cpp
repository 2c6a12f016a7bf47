/*
 * Builds the about dialog: the constructor sets the window's fixed properties and leaves creating
 * controls to build on first load. build adds a bold centred title, a version label from
 * versionLine and one OK button. Clicking the button plays the key sound and unloads the box, and
 * each activation applies the program's always-on-top setting to the main window and then to the
 * box.
 */
#include "shell/about_box.h"

#include <string>

#include "rpn/main_window.h"
#include "shell/program.h"

namespace nubo {

namespace {
constexpr Colour navy = 0x00800000;
}

// For example, 1, 2 and 3 on a build with 8-byte pointers give "Versione 1.2.3 (64 Bit)".
std::string AboutBox::versionLine(int major, int minor, int revision) {
    // The numbers without the blank a positive number's text leads with, and
    // the word size of this very build.
    constexpr int wordBits = static_cast<int>(sizeof(void*)) * 8;
    return "Versione " + std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(revision) + " (" +
           std::to_string(wordBits) + " Bit)";
}

AboutBox::AboutBox(Program& program) : Form("Form15"), program_(program) {
    caption = "Nubo!";
    width = 4548;
    height = 3948;
    minButton = false;
    dialog = true;
    showInTaskbar = false;
    buildWhenFirstLoaded([this] { build(); });
}

void AboutBox::build() {
    Control& title = add(ControlKind::Label, "Label1", -1, 240, 360, 3960, 600,
                         "Nubo! - Calcolatrice Scientifica, Matematica e Finanziaria");
    title.font.bold = true;
    title.foreColour = navy;
    title.alignment = Alignment::Center;
    Control& version = add(ControlKind::Label, "Label2", -1, 240, 1200, 3960, 300,
                           versionLine(NUBO_VERSION_MAJOR, NUBO_VERSION_MINOR, NUBO_VERSION_PATCH));
    version.alignment = Alignment::Center;
    Control& ok = add(ControlKind::CommandButton, "Command1", -1, 1680, 2520, 1095, 420, "O.K.");
    ok.isDefault = true;
    ok.isCancel = true;

    on(EventType::Click, "Command1", [this](Event&) {
        program_.playKeySound();
        unload();
    });
    on(EventType::Activate, "", [this](Event&) {
        program_.platform().setAlwaysOnTop(program_.mainWindow(), program_.alwaysOnTop);
        program_.platform().setAlwaysOnTop(*this, program_.alwaysOnTop);
    });
}

}  // namespace nubo
