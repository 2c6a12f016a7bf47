// The platform for tests and scenarios: everything in memory and recorded, with
// scripted answers, a settable clock and a temporary data folder.
#pragma once

#include <deque>
#include <functional>
#include <map>

#include "core/platform.h"

namespace nubo {

class HeadlessPlatform : public Platform {
public:
    // With an empty `dataFolder` a fresh temporary folder is made and removed
    // again by the destructor.
    explicit HeadlessPlatform(std::filesystem::path dataFolder = {});
    ~HeadlessPlatform() override;

    std::filesystem::path dataDir() override;
    std::filesystem::path programDir() override;
    std::string getSetting(const std::string& app, const std::string& section, const std::string& key,
                           const std::string& fallback) override;
    void saveSetting(const std::string& app, const std::string& section, const std::string& key,
                     const std::string& value) override;
    std::string settingsStoreFailure() override { return lastStoreFailure_; }
    std::optional<std::string> clipboardText() override { return clipboard; }
    void setClipboardText(const std::string& text) override { clipboard = text; }
    void clearClipboard() override { clipboard.reset(); }
    void playSound(const std::string& fileName) override { sounds.push_back(fileName); }
    void beep() override { sounds.push_back("beep"); }
    MsgAnswer messageBox(const std::string& text, MsgButtons buttons, MsgIcon icon,
                         const std::string& title) override;
    std::optional<std::string> inputBox(const std::string& prompt, const std::string& title,
                                        const std::string& initial) override;
    void showModal(Form& form) override;
    void setAlwaysOnTop(Form& form, bool onTop) override;
    bool printText(const std::string& title, const TabPage& page) override;
    DateTime now() override;
    void processEvents() override;
    RegionalSettings regional() override { return region; }
    ScreenSize screenSize() override { return screen; }
    bool showHelp(const std::string& helpFile) override;
    void setMousePointer(MousePointer pointer) override { mousePointer = pointer; }
    // Draws the box's operations at 15 twips a pixel (without texts) into a real PNG file.
    bool savePicture(const Form& form, const Control& box, const std::filesystem::path& file) override;

    // Regional settings by code: "en" (1,234.5) or "it" (1.234,5).
    static RegionalSettings regionFor(const std::string& code);

    // What the program did, for the checks of tests and scenarios.
    std::vector<std::string> sounds;          // file names, "beep"
    std::deque<std::string> unreadMessages;   // message box texts not yet checked
    std::vector<std::string> messageLog;
    std::vector<std::string> printed;         // every printed line, title first
    std::vector<std::string> helpOpened;
    MousePointer mousePointer = MousePointer::Default;
    std::vector<std::filesystem::path> savedPictures;

    // Scripted state.
    // When set, writes to the settings store are not kept and fail with this reason.
    std::optional<std::string> settingsStoreFails;
    std::optional<std::string> clipboard;
    std::deque<MsgAnswer> answers;            // next message box answers; default Ok/Yes
    std::deque<std::optional<std::string>> inputAnswers;  // default: the initial text
    DateTime clock;
    double clockTick = 0;  // seconds the clock moves on at every reading (long computations)
    RegionalSettings region = regionFor("en");
    ScreenSize screen;  // 1024 x 768 pixels
    // Called by processEvents (the scenario runner's `during`) and by runModal
    // until the form is hidden (the runner's own command loop).
    std::function<void()> onProcessEvents;
    std::function<void(Form&)> onRunModal;

private:
    std::filesystem::path dataDir_;
    bool ownsDataDir_ = false;
    std::map<std::string, std::string> settings_;  // lowercase "app\nsection\nkey"
    std::string lastStoreFailure_;
};

}  // namespace nubo
