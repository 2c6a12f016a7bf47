/*
 * Works the Qt front end as a user would, through QTest and direct widget calls. Each request
 * names a form and a control by name and index, finds the control's live widget through the
 * binding and sends synthetic mouse, key or wheel input, or sets the widget's state. Requests on a
 * control first pass usableWidget, which fails with a reason in *why when the model refuses the
 * control or it has no visible widget. settle brings the widgets in step with the model and then
 * runs pending Qt events, so shot and property see current state. property reads the widget where
 * one exists, a menu action for names that are not controls, and otherwise the model.
 */
#include "qt/gui_driver.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

#include "qt/widget_style.h"

namespace nubo {

namespace {
// Letters and digits map by offset, e.g. 'C' gives Qt::Key_A + 2; twelve function keys follow
// key::F1; any other code becomes Qt::Key_unknown.
Qt::Key qtKey(int code) {
    if (code >= 'A' && code <= 'Z') return static_cast<Qt::Key>(Qt::Key_A + (code - 'A'));
    if (code >= '0' && code <= '9') return static_cast<Qt::Key>(Qt::Key_0 + (code - '0'));
    if (code >= key::F1 && code < key::F1 + 12) return static_cast<Qt::Key>(Qt::Key_F1 + (code - key::F1));
    switch (code) {
    case key::Return: return Qt::Key_Return;
    case key::Escape: return Qt::Key_Escape;
    case key::Back: return Qt::Key_Backspace;
    case key::Tab: return Qt::Key_Tab;
    case key::Delete: return Qt::Key_Delete;
    case key::Insert: return Qt::Key_Insert;
    case key::Home: return Qt::Key_Home;
    case key::End: return Qt::Key_End;
    case key::PageUp: return Qt::Key_PageUp;
    case key::PageDown: return Qt::Key_PageDown;
    case key::Left: return Qt::Key_Left;
    case key::Right: return Qt::Key_Right;
    case key::Up: return Qt::Key_Up;
    case key::Down: return Qt::Key_Down;
    case key::Space: return Qt::Key_Space;
    default: return Qt::Key_unknown;
    }
}

// Each mask bit adds its modifier, so shift and ctrl bits together give Shift|Control.
Qt::KeyboardModifiers qtModifiers(int shift) {
    Qt::KeyboardModifiers m;
    if (shift & key::shiftMask) m |= Qt::ShiftModifier;
    if (shift & key::ctrlMask) m |= Qt::ControlModifier;
    if (shift & key::altMask) m |= Qt::AltModifier;
    return m;
}

// Boolean properties are reported as the strings "true" or "false".
std::string flag(bool b) { return b ? "true" : "false"; }

// Where a user clicks a widget: its middle, but check boxes and option buttons
// take clicks only on their mark and text, which may end well before the
// middle of the widget: aim at the mark.
QPoint clickPoint(const QWidget& w) {
    QPoint at = w.rect().center();
    // For a check box 200 pixels wide the click lands at x 7 rather than 100, at the same middle
    // height.
    if (qobject_cast<const QCheckBox*>(&w) || qobject_cast<const QRadioButton*>(&w)) at.setX(std::min(at.x(), 7));
    return at;
}
}  // namespace

// Sync once so the binding is in step with the program before the first request.
GuiDriver::GuiDriver(Program& program) : binding_(program) { binding_.sync(); }
GuiDriver::~GuiDriver() = default;

// Sync first so model changes reach the widgets, then process events so the queued Qt work they
// cause is done.
void GuiDriver::settle() {
    binding_.sync();
    QCoreApplication::processEvents();
}

// *why is written only on failure and must not be null; the model's reason wins over the widget
// check.
QWidget* GuiDriver::usableWidget(Form& form, const std::string& control, int index, std::string* why) {
    if (auto r = unusableReason(form, control, index); !r.empty()) {
        *why = r;
        return nullptr;
    }
    QWidget* w = binding_.widget(form, form.control(control, index));
    if (!w || !w->isVisible()) {
        *why = control + " has no visible widget";
        return nullptr;
    }
    return w;
}

// Null only when the form has no window, and every key request then does nothing.
QWidget* GuiDriver::keyTarget(Form& form) {
    QWidget* win = binding_.window(form);
    if (!win) return nullptr;
    if (QWidget* f = win->focusWidget()) return f;
    return win;
}

bool GuiDriver::click(Form& form, const std::string& control, int index, std::string* why) {
    QWidget* w = usableWidget(form, control, index, why);
    if (!w) return false;
    // Check boxes and option buttons take clicks only on their mark and text,
    // which may end well before the middle of the widget: aim at the mark.
    QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, clickPoint(*w));
    return true;
}

bool GuiDriver::dblClick(Form& form, const std::string& control, int index, std::string* why) {
    QWidget* w = usableWidget(form, control, index, why);
    if (!w) return false;
    // A single click precedes the double click, so the widget sees press and release first as with
    // a real double click; it aims at the middle, even for check boxes.
    QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, w->rect().center());
    QTest::mouseDClick(w, Qt::LeftButton, Qt::NoModifier, w->rect().center());
    return true;
}

bool GuiDriver::menu(Form& form, const std::string& item, std::string* why) {
    // The action is triggered directly, without opening its menu; a hidden item is refused with
    // the same "not enabled" reason as a disabled one.
    QAction* a = binding_.action(form, item);
    if (!a) {
        *why = form.name() + " has no menu item " + item;
        return false;
    }
    if (!a->isEnabled() || !a->isVisible()) {
        *why = "menu item " + item + " is not enabled";
        return false;
    }
    a->trigger();
    return true;
}

void GuiDriver::typeChar(Form& form, const std::string& ch) {
    QWidget* target = keyTarget(form);
    if (!target) return;
    QString text = QString::fromStdString(ch);
    Qt::Key k = Qt::Key_unknown;
    Qt::KeyboardModifiers m;
    // CR and LF both become Return with text "\r"; "b" gives Key_B, "B" gives Key_B with Shift;
    // other ASCII uses its own code, and anything else is sent as Key_unknown with its text.
    if (ch == "\r" || ch == "\n") k = Qt::Key_Return, text = "\r";
    else if (ch == "\b") k = Qt::Key_Backspace;
    else if (ch == "\t") k = Qt::Key_Tab;
    else if (ch == "\x1b") k = Qt::Key_Escape;
    else if (text.size() == 1 && text[0].isLetter() && text[0].unicode() < 128) {
        k = static_cast<Qt::Key>(Qt::Key_A + (text[0].toUpper().unicode() - 'A'));
        if (text[0].isUpper()) m = Qt::ShiftModifier;
    } else if (text.size() == 1 && text[0].isDigit() && text[0].unicode() < 128) {
        k = static_cast<Qt::Key>(Qt::Key_0 + (text[0].unicode() - '0'));
    } else if (text.size() == 1 && text[0].unicode() < 128) {
        k = static_cast<Qt::Key>(text[0].unicode());
    }
    QTest::sendKeyEvent(QTest::Press, target, k, text, m);
    // The release goes to the focus widget after the press, since the press may move focus (Tab,
    // Return); without a window no release is sent.
    if (QWidget* after = keyTarget(form)) QTest::sendKeyEvent(QTest::Release, after, k, text, m);
}

void GuiDriver::key(Form& form, int keyCode, int shift, const std::string& ch) {
    QWidget* target = keyTarget(form);
    if (!target) return;
    QString text = QString::fromStdString(ch);
    Qt::Key k = qtKey(keyCode);
    Qt::KeyboardModifiers m = qtModifiers(shift);
    // key::Decimal is not in qtKey's table, so its Qt key is chosen here from the text.
    if (keyCode == key::Decimal) {
        // The keypad's decimal key, as the layout gives it: "." or ",".
        k = text == "," ? Qt::Key_Comma : Qt::Key_Period;
        m |= Qt::KeypadModifier;
    }
    QTest::sendKeyEvent(QTest::Press, target, k, text, m);
    if (QWidget* after = keyTarget(form)) QTest::sendKeyEvent(QTest::Release, after, k, text, m);
}

bool GuiDriver::text(Form& form, const std::string& control, int index, const std::string& text, std::string* why) {
    QWidget* w = usableWidget(form, control, index, why);
    if (!w) return false;
    QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, w->rect().center());
    settle();
    // The user selects what the box holds and types over it.
    Control& c = form.control(control, index);
    // Selecting the whole caption makes the typing replace it; the click and settle above put
    // focus in the box first.
    c.selStart = 0;
    c.selLength = static_cast<int>(c.caption.size());
    // With empty text one Backspace deletes the selection and so clears the box.
    if (text.empty()) {
        QTest::sendKeyEvent(QTest::Click, keyTarget(form), Qt::Key_Backspace, QString("\b"), Qt::NoModifier);
        return true;
    }
    // A line end is one Enter, however the text writes it (CR LF, LF or CR).
    const QString typed = QString::fromStdString(text).replace("\r\n", "\r");
    for (QChar ch : typed) typeChar(form, QString(ch).toStdString());
    return true;
}

bool GuiDriver::focus(Form& form, const std::string& control, int index, std::string* why) {
    QWidget* w = usableWidget(form, control, index, why);
    if (!w) return false;
    // Focus moves in the model, not by a click; the widget follows at the next sync.
    form.setFocus(control, index);
    return true;
}

bool GuiDriver::choose(Form& form, const std::string& control, int index, int item, std::string* why) {
    QWidget* w = usableWidget(form, control, index, why);
    if (!w) return false;
    if (auto* cb = qobject_cast<QComboBox*>(w)) {
        // Opened first, as a user does: the list may rebuild its entries.
        cb->showPopup();
        cb->hidePopup();
        // The range is checked after the popup, against the entries as rebuilt; e.g. item 5 in a
        // list of 3 fails.
        if (item < 0 || item >= cb->count()) return *why = "no list entry " + std::to_string(item), false;
        cb->setCurrentIndex(item);
        // setCurrentIndex alone does not emit activated, the signal for a user's choice, so it is
        // emitted by hand.
        emit cb->activated(item);
        return true;
    }
    if (auto* lw = qobject_cast<QListWidget*>(w)) {
        if (item < 0 || item >= lw->count()) return *why = "no list entry " + std::to_string(item), false;
        lw->setCurrentRow(item);
        return true;
    }
    *why = control + " is not a list";
    return false;
}

bool GuiDriver::setValue(Form& form, const std::string& control, int index, int value, std::string* why) {
    QWidget* w = usableWidget(form, control, index, why);
    if (!w) return false;
    if (auto* sb = qobject_cast<QScrollBar*>(w)) {
        // A scroll bar clamps the value to its range.
        sb->setValue(value);
        return true;
    }
    if (auto* b = qobject_cast<QAbstractButton*>(w)) {
        // Any nonzero value means checked; the button is clicked only when its state differs, so
        // checking a checked box does nothing.
        if (b->isChecked() != (value != 0)) QTest::mouseClick(b, Qt::LeftButton, Qt::NoModifier, clickPoint(*b));
        return true;
    }
    *why = control + " takes no value";
    return false;
}

bool GuiDriver::mouse(Form& form, const std::string& control, int index, EventType type, double x, double y,
                      std::string* why) {
    // An empty control name addresses the window itself.
    QWidget* w = control.empty() ? binding_.window(form) : usableWidget(form, control, index, why);
    if (!w) return false;
    // Coordinates are truncated before conversion, so x 12.7 is taken as 12.
    QPoint p(binding_.toPixels(static_cast<int>(x)), binding_.toPixels(static_cast<int>(y)));
    // Only the left button is pressed or released; any other event type is sent as a move.
    if (type == EventType::MouseDown) QTest::mousePress(w, Qt::LeftButton, Qt::NoModifier, p);
    else if (type == EventType::MouseUp) QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, p);
    else QTest::mouseMove(w, p);
    return true;
}

bool GuiDriver::wheel(Form& form, const std::string& control, int index, int steps, std::string* why) {
    QWidget* w = control.empty() ? binding_.window(form) : usableWidget(form, control, index, why);
    if (!w) return false;
    // The wheel turns at the widget's middle; steps 3 gives an angle delta of 3 * 120 = 360, and
    // negative steps turn it the other way.
    const QPointF at = QRect(QPoint(0, 0), w->size()).center();
    QWheelEvent e(at, w->mapToGlobal(at), QPoint(), QPoint(0, steps * QWheelEvent::DefaultDeltasPerStep), Qt::NoButton,
                  Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &e);
    return true;
}

bool GuiDriver::shot(Form& form, const std::string& file, std::string* why) {
    settle();
    QWidget* win = binding_.window(form);
    if (!win) return *why = form.name() + " has no window", false;
    QFileInfo info(QString::fromStdString(file));
    // The target folder is created first, so a path into a new folder can be written.
    QDir().mkpath(info.absolutePath());
    if (!win->grab().save(info.absoluteFilePath())) return *why = "cannot write " + file, false;
    return true;
}

std::optional<std::string> GuiDriver::property(Form& form, const std::string& control, int index,
                                               const std::string& prop) {
    // Settle first so the widgets read below reflect the latest model changes.
    settle();
    if (!control.empty()) {
        if (const Control* c = form.find(control, index)) {
            QWidget* w = binding_.widget(form, *c);
            // A control never shown yet (its window or a container of it hidden
            // so far) has no widget: the model is what it would show. One that
            // should show and has none is a fault of the binding.
            if (!w) {
                // No value at all marks the fault, rather than a model value that would hide it.
                if (form.shown && form.effectivelyVisible(*c)) return std::nullopt;
                return modelProperty(form, control, index, prop);
            }
            if (prop.empty() || prop == "caption" || prop == "text") {
                if (auto* b = qobject_cast<QAbstractButton*>(w)) return b->text().toStdString();
                if (auto* l = qobject_cast<QLabel*>(w)) {
                    // The widget drops access-key markers; compare with the caption as designed.
                    if (l->text() == displayText(*c)) return c->caption;
                    return l->text().toStdString();
                }
                if (auto* e = qobject_cast<QLineEdit*>(w)) return e->text().toStdString();
                if (auto* pe = qobject_cast<QPlainTextEdit*>(w))
                    return pe->toPlainText().replace("\n", "\r\n").toStdString();
                if (auto* cb = qobject_cast<QComboBox*>(w)) return cb->currentText().toStdString();
                if (auto* g = qobject_cast<QGroupBox*>(w)) return g->title().toStdString();
            }
            // Whether it shows when its window does, as the model tells it.
            if (prop == "visible") return flag(w->isVisibleTo(w->window()));
            if (prop == "enabled") return flag(w->isEnabled());
            if (prop == "tooltip") return w->toolTip().toStdString();
        }
    } else if (QWidget* win = binding_.window(form); win && (prop == "visible" || prop == "shown")) {
        return flag(win->isVisible());
    } else if (win && (prop == "caption" || prop.empty())) {
        return win->windowTitle().toStdString();
    }
    // A name with no index that matches no control is looked up as a menu item.
    if (!control.empty() && index < 0 && !form.find(control)) {
        if (QAction* a = binding_.action(form, control)) {
            if (prop.empty() || prop == "caption") return a->text().toStdString();
            if (prop == "checked") return flag(a->isChecked());
            if (prop == "enabled") return flag(a->isEnabled());
            if (prop == "visible") return flag(a->isVisible());
        }
    }
    // Anything not answered above, including properties no widget type covers, comes from the
    // model.
    return modelProperty(form, control, index, prop);
}

}  // namespace nubo
