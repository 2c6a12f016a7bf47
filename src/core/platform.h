// The services the program asks of the system. The program calls them from its
// event handlers on the one user-interface thread; none is called from elsewhere.
// The Qt front end implements them for real, the headless platform records them
// for tests and scenarios.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/numfmt.h"
#include "core/tab_page.h"

namespace nubo {

class Form;
struct Control;

enum class MsgButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel };
enum class MsgIcon { None, Critical, Question, Exclamation, Information };
enum class MsgAnswer { Ok, Cancel, Yes, No, Retry };
enum class MousePointer { Default, Hourglass, Cross };

struct ScreenSize {
    int width = 15360, height = 11520;  // twips
};

struct DateTime {
    int year = 2000, month = 1, day = 1;
    int hour = 0, minute = 0, second = 0;
    int millisecond = 0;
};

// The user's regional settings: separators for patterns, names for dates.
struct RegionalSettings {
    NumberSeparators separators;
    std::vector<std::string> monthNames;  // 12, January first
    std::vector<std::string> dayNames;    // 7, Sunday first
    std::string timeSeparator = ":";
};

// Words the platform shows itself (buttons of its boxes, its own messages),
// by their base id in the program's text table.
namespace platformText {
constexpr int yes = 28001, no = 28002, cancel = 28003, ok = 28004, retry = 28005;
constexpr int savedAsPdf = 28006, printFailedSavedAsPdf = 28007, notSavedAsPdf = 28008,
              printFailedNotSavedAsPdf = 28009, helpTitle = 28010;
}  // namespace platformText

class Platform {
public:
    virtual ~Platform() = default;

    // The program's texts in its current language, by base id, for the words
    // the platform shows itself. Without them text() is empty and the caller
    // falls back to its own words.
    void setTexts(std::function<std::string(int)> texts) { texts_ = std::move(texts); }
    std::string text(int baseId) const { return texts_ ? texts_(baseId) : std::string(); }

    // Folder of the settings, state, formula-page and rate files and of the
    // sound files. Exists when returned.
    virtual std::filesystem::path dataDir() = 0;
    // Folder where the file dialogs open. Exists when returned.
    virtual std::filesystem::path programDir() = 0;

    // Per-user settings store. Application, section and key are compared
    // without regard to case. Absent keys give `fallback`. Writes are kept at once.
    virtual std::string getSetting(const std::string& app, const std::string& section,
                                   const std::string& key, const std::string& fallback) = 0;
    virtual void saveSetting(const std::string& app, const std::string& section,
                             const std::string& key, const std::string& value) = 0;
    // Why the last saveSetting could not be kept (read-only folder, full disk,
    // a folder in place of the store's file), naming the store; empty when it
    // was kept. Does not block.
    virtual std::string settingsStoreFailure() { return {}; }

    // Text clipboard. nullopt when it holds no text.
    virtual std::optional<std::string> clipboardText() = 0;
    virtual void setClipboardText(const std::string& text) = 0;
    virtual void clearClipboard() = 0;

    // Plays a sound file of dataDir() without waiting. A missing file or no
    // sound device is not an error: nothing is heard.
    virtual void playSound(const std::string& fileName) = 0;
    // The system beep.
    virtual void beep() = 0;

    // Modal message box; blocks until answered. `text` may hold "\r\n".
    virtual MsgAnswer messageBox(const std::string& text, MsgButtons buttons, MsgIcon icon,
                                 const std::string& title) = 0;
    // Modal input box; nullopt when cancelled.
    virtual std::optional<std::string> inputBox(const std::string& prompt, const std::string& title,
                                                const std::string& initial) = 0;

    // Shows `form` modally and returns when it has been hidden or unloaded.
    // Meanwhile the form owns the input: the other forms of its gate refuse
    // keys, clicks and menus.
    void runModal(Form& form);
    // Keeps the window of `form` above all ordinary windows, or puts it back among them.
    virtual void setAlwaysOnTop(Form& form, bool onTop) = 0;

    // Prints a page of text in character cells as one document on the default
    // printer, each line on one printed line. Returns false when nothing could
    // be printed; the platform has told the user.
    virtual bool printText(const std::string& title, const TabPage& page) = 0;

    // Local date and time now.
    virtual DateTime now() = 0;

    // Lets pending window events run (the Stop key of long computations).
    virtual void processEvents() = 0;

    virtual RegionalSettings regional() = 0;

    // Size of the screen the windows are on, in twips.
    virtual ScreenSize screenSize() = 0;

    // Opens the program's help in the viewer: `helpFile` is "nubo.hlp" (Italian)
    // or "nub_en.hlp" (English). Returns false when no help could be shown.
    virtual bool showHelp(const std::string& helpFile) = 0;

    virtual void setMousePointer(MousePointer pointer) = 0;

    // Saves what the picture box `box` of `form` shows (its background, its
    // drawing list and the labels placed on it) as a PNG image of the box's
    // size on this screen. Replaces `file`; returns false when it could not be
    // written (the caller tells the user).
    virtual bool savePicture(const Form& form, const Control& box, const std::filesystem::path& file) = 0;
protected:
    std::function<std::string(int)> texts_;
    // The platform's part of runModal: shows the form and waits until it hides.
    virtual void showModal(Form& form) = 0;
};

}  // namespace nubo
