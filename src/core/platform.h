// The services the program asks of the system. The program calls them from its
// event handlers on the one user-interface thread; none is called from elsewhere.
// The Qt front end implements them for real, the headless platform records them
// for tests and scenarios.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/numfmt.h"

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

class Platform {
public:
    virtual ~Platform() = default;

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
    virtual void runModal(Form& form) = 0;
    // Keeps the window of `form` above all ordinary windows, or puts it back among them.
    virtual void setAlwaysOnTop(Form& form, bool onTop) = 0;

    // Prints lines of text as one document on the default printer. Returns
    // false when nothing could be printed; the platform has told the user.
    virtual bool printText(const std::string& title, const std::vector<std::string>& lines) = 0;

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
};

}  // namespace nubo
