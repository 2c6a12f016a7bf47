// The generic binding from form models to Qt widgets. It builds one window for
// every loaded form and one widget for every control, keeps them in step with
// the models after every event (sync), and turns what the user does into model
// events. It knows no particular window or control.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include <QObject>
#include <QPointer>
#include <QWidget>

#include "core/form.h"
#include "shell/program.h"

class QWidget;
class QAction;
class QEventLoop;

namespace nubo {

class FormWindow;

class QtBinding : public QObject {
public:
    explicit QtBinding(Program& program);
    ~QtBinding() override;

    // Brings every window in step with its model: windows appear for loaded
    // forms and go with unloaded ones; captions, places, colours, visibility,
    // menus, focus and timers follow the models.
    void sync();
    // Shows `form` modally and returns once it is hidden or unloaded.
    void runModal(Form& form);
    // Called once, when the program has ended (every window is gone).
    std::function<void()> onProgramEnded;

    // For drivers and tests: the window of a form, the widget of a control, the
    // action of a menu item (nullptr when there is none).
    QWidget* window(const Form& form) const;
    QWidget* widget(const Form& form, const Control& control) const;
    QAction* action(const Form& form, const std::string& menuItem) const;

    // Twips to pixels on this screen (15 twips a pixel at 96 dpi).
    int toPixels(int twips) const;
    double toTwips(double pixels) const;

    Program& program() { return program_; }

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    FormWindow* windowOf(QObject* object) const;
    void paintBeforeEventLoop(QWidget& window);

    Program& program_;
    std::map<const Form*, std::unique_ptr<FormWindow>> windows_;
    std::map<const Form*, QEventLoop*> modalLoops_;
    double scale_ = 1.0;
    bool syncing_ = false;
    bool ended_ = false;
    bool altAlone_ = false;  // Alt is down and no other key or click came since
    // The widget whose press gave a field the focus: its mouse events until the
    // release are the model's alone.
    QObject* heldPress_ = nullptr;
    // The window that was active when each window appeared: it is active
    // again when that window goes while active.
    std::map<const QWidget*, QPointer<QWidget>> returnTo_;
    // The last key pressed (not repeated) and the window it was pressed in.
    int pressedKey_ = 0;
    QPointer<QWidget> pressedIn_;
    // The last key released and when (milliseconds of the window system).
    int releasedKey_ = 0;
    unsigned long releasedAt_ = 0;
    int wheelRest_ = 0;  // wheel turns short of a whole notch, in eighths of a degree
};

}  // namespace nubo
