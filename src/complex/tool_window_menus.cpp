/*
 * Builds, captions and wires the menu bar that the complex and equation windows share.
 * addToolWindowMenus must run before applyToolWindowMenuCaptions, because that looks items up
 * through Form::menu, which throws for a name not yet added. The handlers set up by
 * wireToolWindowMenus do the same lookups when clicked. Every sound item goes through
 * setSoundMode, which sets the mode on the running program and in its settings, writes the
 * settings, and refreshes the three check marks.
 */
#include "complex/tool_window_menus.h"

#include "core/numfmt.h"
#include "rpn/main_window.h"
#include "shell/program.h"
#include "shell/settings_file.h"

namespace nubo {

namespace {

MenuItem menuItem(const char* name, const std::string& caption) {
    MenuItem m;
    m.name = name;
    m.caption = caption;
    return m;
}

void setSoundMode(Form& form, Program& program, int mode) {
    program.soundMode = mode;
    program.settings.soundMode = static_cast<int16_t>(mode);
    // Only the sound record is named in the write.
    program.writeSettings({SoundRecord});
    checkSoundMenu(form, mode);
}

}  // namespace

void addToolWindowMenus(Form& form, const std::string& onTopItem) {
    MenuItem piano = menuItem("piano", "Sempre in &primo piano");
    // The parent and the item share a caption until applyToolWindowMenuCaptions replaces both with
    // program text 56.
    piano.items.push_back(menuItem(onTopItem.c_str(), "Sempre in &primo piano"));
    form.menuBar.push_back(piano);
    form.menuBar.push_back(menuItem("ingombro", "In&gombro"));
    MenuItem suono = menuItem("suono", "Suono");
    suono.items.push_back(menuItem("suo1", "Suono proprio"));
    suono.items.push_back(menuItem("suo", "Suono predefinito di Windows"));
    suono.items.push_back(menuItem("suo2", "Nessun suono"));
    form.menuBar.push_back(suono);
}

void applyToolWindowMenuCaptions(Form& form, Program& program, const std::string& onTopItem) {
    form.menu("suono").caption = program.text(37);
    form.menu("suo").caption = program.text(38);
    form.menu("suo1").caption = program.text(39);
    form.menu("suo2").caption = program.text(40);
    form.menu("piano").caption = program.text(56);
    form.menu(onTopItem).caption = program.text(56);
    form.menu("ingombro").caption = program.text(92);
    form.menu(onTopItem).checked = program.alwaysOnTop;
    checkSoundMenu(form, program.soundMode);
}

void wireToolWindowMenus(Form& form, Program& program, const std::string& onTopItem) {
    // The lambda captures form and program by reference, so both must outlive the form's handlers.
    // onTopItem is copied, because the parameter reference may not outlive the call.
    form.onMenu(onTopItem, [&form, &program, onTopItem](Event&) {
        program.mainWindow().toggleAlwaysOnTop();
        // The check mark is read back from the program after the toggle, not flipped here, so it
        // always matches the program's state.
        form.menu(onTopItem).checked = program.alwaysOnTop;
        program.applyAlwaysOnTop(form);
    });
    // The key sound of the setting in force is heard before a change to the beep.
    form.onMenu("suo", [&form, &program](Event&) {
        program.playKeySound();
        setSoundMode(form, program, 2);
    });
    form.onMenu("suo1", [&form, &program](Event&) {
        setSoundMode(form, program, 1);
        program.platform().playSound("tasto.wav");
    });
    form.onMenu("suo2", [&form, &program](Event&) { setSoundMode(form, program, 0); });
}

void checkSoundMenu(Form& form, int soundMode) {
    form.menu("suo").checked = soundMode == 2;
    form.menu("suo1").checked = soundMode == 1;
    form.menu("suo2").checked = soundMode == 0;
}

std::string plainNumberText(double value) {
    std::string t = numberToText(value);
    // Only one leading blank is removed, the slot a positive number gets in place of a sign, so
    // "-1" is unchanged.
    if (!t.empty() && t[0] == ' ') t.erase(0, 1);
    return t;
}

}  // namespace nubo
