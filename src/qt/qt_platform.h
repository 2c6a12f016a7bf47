// The platform of the desktop program, on Qt 6. Forms are not drawn here: the
// widget binding installs a modal runner and an after-change hook so that the
// platform never needs to know about widgets of forms.
//
// Construct it after the QApplication and destroy it before: it owns widgets
// (the help window) and sound effects.
#pragma once

#include <functional>
#include <map>
#include <memory>

#include <QElapsedTimer>
#include <Qt>

#include "core/platform.h"

class QAbstractButton;
class QSettings;
class QTimer;
class QTextBrowser;
class QString;
class QImage;
class QWidget;

namespace nubo {

class MediaServices;

class QtPlatform : public Platform {
public:
    QtPlatform();
    ~QtPlatform() override;
    QtPlatform(const QtPlatform&) = delete;
    QtPlatform& operator=(const QtPlatform&) = delete;

    // Shows a form modally (the widget binding's nested event loop). Without
    // one, runModal only shows the form.
    void setModalRunner(std::function<void(Form&)> runner) { modalRunner_ = std::move(runner); }
    // Called after a change of a form's window properties made here
    // (setAlwaysOnTop), so the binding can apply it at once.
    void setAfterChange(std::function<void()> f) { afterChange_ = std::move(f); }
    // The window that message and input boxes are centred on when no window
    // of the program is active (the main window).
    void setDialogOwner(std::function<QWidget*()> f) { dialogOwner_ = std::move(f); }
    // Run first by processEvents, so that the windows show what the models hold
    // (progress of a long computation, the splash window) before they repaint.
    void setBeforeProcessEvents(std::function<void()> f) { beforeProcessEvents_ = std::move(f); }
    // Paints a picture box as the window shows it (the widget binding's painter).
    // Without one, savePicture draws the box's operations without texts.
    void setPictureRenderer(std::function<QImage(const Form&, const Control&)> f) { pictureRenderer_ = std::move(f); }
    // The text shown when printing is asked for and the print plugin cannot be loaded.
    static constexpr int cannotPrintText = 26400;
    // The sound and print plugin, loaded at the first call; null when it is missing.
    MediaServices* media();

    // $NUBO_HOME, else $XDG_DATA_HOME/nubo (~/.local/share/nubo).
    std::filesystem::path dataDir() override;
    // $NUBO_HOME/files, else the user's home folder.
    std::filesystem::path programDir() override;
    // $NUBO_HOME/nubo.ini, else $XDG_CONFIG_HOME/nubo/nubo.ini (~/.config/nubo).
    std::filesystem::path settingsFile() const;

    std::string getSetting(const std::string& app, const std::string& section, const std::string& key,
                           const std::string& fallback) override;
    void saveSetting(const std::string& app, const std::string& section, const std::string& key,
                     const std::string& value) override;
    std::string settingsStoreFailure() override { return storeFailure_; }
    std::optional<std::string> clipboardText() override;
    void setClipboardText(const std::string& text) override;
    void clearClipboard() override;
    void playSound(const std::string& fileName) override;
    void beep() override;
    MsgAnswer messageBox(const std::string& text, MsgButtons buttons, MsgIcon icon,
                         const std::string& title) override;
    std::optional<std::string> inputBox(const std::string& prompt, const std::string& title,
                                        const std::string& initial) override;
    void showModal(Form& form) override;
    void setAlwaysOnTop(Form& form, bool onTop) override;
    bool printText(const std::string& title, const TabPage& page) override;
    DateTime now() override;
    void processEvents() override;
    RegionalSettings regional() override;
    ScreenSize screenSize() override;
    bool showHelp(const std::string& helpFile) override;
    void setMousePointer(MousePointer pointer) override;
    bool savePicture(const Form& form, const Control& box, const std::filesystem::path& file) override;

    // A title made safe as part of a file name: ASCII letters, digits, '-' and
    // '_' only (other runs become one '_'), "nubo" when nothing is left.
    static std::string safeFileName(const std::string& title);
    // The separator between hours and minutes of a Qt time format ("HH:mm:ss").
    static std::string timeSeparatorOf(const QString& timeFormat);

private:
    QSettings& settings();
    // A button's word from the text table; Qt's own stays when the table has none.
    void setWord(QAbstractButton* button, int baseId) const;
    // Words of the text table, or `fallback` when no program gave the table.
    std::string wordsOr(int baseId, const std::string& fallback) const;

    std::string storeFailure_;
    std::function<void(Form&)> modalRunner_;
    std::function<void()> afterChange_;
    std::function<void()> beforeProcessEvents_;
    std::function<QImage(const Form&, const Control&)> pictureRenderer_;
    std::function<QWidget*()> dialogOwner_;
    QWidget* dialogParent() const;
    std::unique_ptr<QSettings> settings_;
    std::unique_ptr<MediaServices> media_;
    bool mediaTried_ = false;
    std::string mediaMissing_;  // where the plugin was looked for, when it is missing
    std::unique_ptr<QTextBrowser> help_;
    int overrideCursors_ = 0;                     // pointers set on the application
    std::vector<Qt::CursorShape> pendingCursors_;  // asked for, not set yet
    std::unique_ptr<QTimer> cursorTimer_;
    static constexpr int cursorDelayMs = 100;
    void applyPendingCursors();
    QElapsedTimer pumpClock_;  // since the last full pass of processEvents
    static constexpr qint64 framePeriodMs = 16;
};

}  // namespace nubo
