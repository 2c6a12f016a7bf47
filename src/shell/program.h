// The running program: it owns the platform connection, the text table, the
// program-wide settings and every window. Tests create as many as they like.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/form.h"
#include "core/platform.h"
#include "core/texttable.h"

namespace nubo {

class Form1;
class Form2;
class Form18;

class Program {
public:
    explicit Program(Platform& platform);
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // Loads the text table and shows the main window. Returns false (with a
    // message box) when the program cannot run.
    bool startUp();
    // Closes every window and ends the run.
    void shutDown();
    bool running() const { return running_; }

    Platform& platform() { return platform_; }
    const TextTable& texts() const { return texts_; }

    // Language: code "it", "en", "de" or "es", and the offset added to base ids.
    std::string languageCode = "it";
    int languageOffset = 0;
    // The text of a base id in the current language.
    std::string text(int baseId) const { return texts_.get(baseId + languageOffset); }
    NumberSeparators separators() { return platform_.regional().separators; }

    // Sounds: 0 none, 1 the program's own files, 2 the system beep.
    int soundMode = 1;
    void playKeySound();
    void playDigitSound();
    void playErrorSound() { platform_.playSound("ahi.wav"); }

    // Always on top: the main window and, when they are activated, its companions.
    bool alwaysOnTop = false;
    void applyAlwaysOnTop(Form& companion);

    Form1& form1() { return *form1_; }
    Form2& form2() { return *form2_; }
    Form18& form18() { return *form18_; }
    // A window by its design name, or nullptr.
    Form* findForm(const std::string& name);
    std::vector<Form*> forms();

private:
    Platform& platform_;
    TextTable texts_;
    std::unique_ptr<Form1> form1_;
    std::unique_ptr<Form2> form2_;
    std::unique_ptr<Form18> form18_;
    bool running_ = false;
};

}  // namespace nubo
