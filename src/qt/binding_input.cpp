// The binding's filter of Qt input: keys, clicks and the wheel become events
// of the form models.
#include "qt/binding.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMouseEvent>
#include <QWheelEvent>

#include "qt/form_window.h"

namespace nubo {

namespace {
// Key codes of the model from Qt keys.
int modelKeyCode(int qtKey) {
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) return 'A' + (qtKey - Qt::Key_A);
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return '0' + (qtKey - Qt::Key_0);
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F12) return key::F1 + (qtKey - Qt::Key_F1);
    switch (qtKey) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return key::Return;
    case Qt::Key_Escape: return key::Escape;
    case Qt::Key_Backspace: return key::Back;
    case Qt::Key_Tab: return key::Tab;
    case Qt::Key_Delete: return key::Delete;
    case Qt::Key_Insert: return key::Insert;
    case Qt::Key_Home: return key::Home;
    case Qt::Key_End: return key::End;
    case Qt::Key_PageUp: return key::PageUp;
    case Qt::Key_PageDown: return key::PageDown;
    case Qt::Key_Left: return key::Left;
    case Qt::Key_Right: return key::Right;
    case Qt::Key_Up: return key::Up;
    case Qt::Key_Down: return key::Down;
    case Qt::Key_Space: return key::Space;
    case Qt::Key_Shift: return key::Shift;
    case Qt::Key_Control: return key::Control;
    default: return 0;
    }
}

int modelShift(Qt::KeyboardModifiers m) {
    int s = 0;
    if (m & Qt::ShiftModifier) s |= key::shiftMask;
    if (m & Qt::ControlModifier) s |= key::ctrlMask;
    if (m & Qt::AltModifier) s |= key::altMask;
    return s;
}

int modelButton(Qt::MouseButton b) {
    return b == Qt::RightButton ? 2 : b == Qt::MiddleButton ? 4 : 1;
}
}  // namespace

bool QtBinding::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::ShortcutOverride:
        // Every key belongs to the model: no Qt shortcut or mnemonic takes it first.
        if (windowOf(watched) && !qobject_cast<QMenuBar*>(watched)) {
            event->accept();
            return true;
        }
        return false;
    case QEvent::KeyPress: {
        auto* k = static_cast<QKeyEvent*>(event);
        if (auto* w = qobject_cast<QWidget*>(watched)) {
            // A key held down repeats into whatever window comes up when the
            // first press closed its own (Escape in a tool window, Enter on a
            // dialog's default key): those repeats were meant for the closed
            // window and must not reach the one behind it. Repeats that come
            // in a new window are not always marked as such: a press at the
            // very instant of the key's release is one too (events made up
            // by the program itself carry no time).
            QWidget* top = w->window();
            const bool sameInstant = k->timestamp() != 0 && k->key() == releasedKey_ && k->timestamp() == releasedAt_;
            const bool repeat = k->key() == pressedKey_ && (k->isAutoRepeat() || sameInstant);
            if (repeat && top != pressedIn_) return true;
            if (!repeat) {
                pressedKey_ = k->key();
                pressedIn_ = top;
            }
        }
        FormWindow* win = windowOf(watched);
        if (!win) return false;
        // The menu bar, reached from the keyboard, moves through its menus itself.
        if (qobject_cast<QMenuBar*>(watched)) return false;
        if (win->refuses()) return true;
        // F10 and Alt pressed and released alone open the menu bar, as on every desktop.
        if (k->key() == Qt::Key_Alt) {
            altAlone_ = !k->isAutoRepeat() || altAlone_;
            return true;
        }
        altAlone_ = false;
        if (k->key() == Qt::Key_F10 && k->modifiers() == Qt::NoModifier && win->openMenuBar()) return true;
        std::string text = k->text().toStdString();
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) text.assign(1, '\r');
        int code = modelKeyCode(k->key());
        if ((k->modifiers() & Qt::KeypadModifier) &&
            (k->key() == Qt::Key_Period || k->key() == Qt::Key_Comma))
            code = key::Decimal;
        win->form().sendKey(code, modelShift(k->modifiers()), text);
        sync();
        return true;
    }
    case QEvent::WindowDeactivate:
    case QEvent::ApplicationDeactivate:
        // Alt+Tab and the like: the Alt that comes back up was not pressed alone here.
        altAlone_ = false;
        return false;
    case QEvent::KeyRelease: {
        auto* k = static_cast<QKeyEvent*>(event);
        // An auto-repeat comes as a release and a press at the same instant.
        releasedKey_ = k->key();
        releasedAt_ = k->timestamp();
        FormWindow* win = windowOf(watched);
        if (!win || qobject_cast<QMenuBar*>(watched)) return false;
        if (k->key() == Qt::Key_Alt && !k->isAutoRepeat() && altAlone_) {
            altAlone_ = false;
            if (!win->refuses()) win->openMenuBar();
        }
        return true;
    }
    case QEvent::Wheel: {
        // The model may give the wheel a meaning of its own; otherwise the
        // widget under the pointer scrolls as it always does.
        FormWindow* win = windowOf(watched);
        if (!win || !win->form().acceptsInput()) return false;
        auto* wheel = static_cast<QWheelEvent*>(event);
        // A fine wheel turns in parts of a notch: they add up, and the model is
        // still asked (with no whole step) so that it keeps the wheel it uses.
        wheelRest_ += wheel->angleDelta().y();
        const int steps = wheelRest_ / QWheelEvent::DefaultDeltasPerStep;
        wheelRest_ -= steps * QWheelEvent::DefaultDeltasPerStep;
        const Control* c = win->controlOf(watched);
        if (!win->form().wheel(c ? c->name : std::string(), c ? c->index : -1, steps)) {
            wheelRest_ = 0;
            return false;
        }
        sync();
        return true;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove: {
        FormWindow* win = windowOf(watched);
        if (!win) return false;
        if (event->type() == QEvent::MouseButtonPress) altAlone_ = false;
        // Behind a modal dialog nothing takes a click, the menu bar included.
        if (!win->form().acceptsInput()) return true;
        QWidget* own = nullptr;
        const Control* c = win->controlOf(watched, &own);
        if (!c) return false;
        auto* m = static_cast<QMouseEvent*>(event);
        // Where on the control, for a press on a part of it.
        const QPointF at = own == watched ? m->position()
                                          : QPointF(qobject_cast<QWidget*>(watched)->mapTo(own, m->position().toPoint()));
        std::string name = c->name;
        int index = c->index;
        bool isButtonLike = c->kind == ControlKind::CommandButton || c->kind == ControlKind::CheckBox ||
                            c->kind == ControlKind::OptionButton;
        EventType type = event->type() == QEvent::MouseButtonPress    ? EventType::MouseDown
                         : event->type() == QEvent::MouseButtonRelease ? EventType::MouseUp
                         : event->type() == QEvent::MouseMove          ? EventType::MouseMove
                                                                       : EventType::DblClick;
        Form& form = win->form();
        bool passive = c->kind == ControlKind::Label || c->kind == ControlKind::PictureBox ||
                       c->kind == ControlKind::Frame;
        if (type == EventType::DblClick) {
            // The first click of the pair has been delivered already.
            Event e;
            e.type = EventType::DblClick;
            e.control = name;
            e.index = index;
            form.dispatch(e);
        } else {
            Event e;
            e.type = type;
            e.control = name;
            e.index = index;
            e.button = modelButton(m->button());
            e.shift = modelShift(m->modifiers());
            e.x = toTwips(at.x());
            e.y = toTwips(at.y());
            form.dispatch(e);
            if (type == EventType::MouseDown && !isButtonLike &&
                (c->kind == ControlKind::TextBox || c->kind == ControlKind::ComboBox ||
                 c->kind == ControlKind::ListBox || c->kind == ControlKind::ScrollBar)) {
                const bool hadFocus = form.focused() == c;
                form.setFocus(name, index);
                // A field that selects its text when it gets the focus keeps
                // that selection: the click that gave the focus does not also
                // place the cursor, so typing replaces the text.
                if (!hadFocus && c->kind == ControlKind::TextBox && c->selLength > 0) heldPress_ = watched;
            }
            // Labels and pictures are clicked when the button is released over them.
            if (type == EventType::MouseUp && passive &&
                qobject_cast<QWidget*>(watched)->rect().contains(m->position().toPoint()))
                form.clickControl(name, index);
        }
        // A move matters only while a button is held (a drag).
        if (type != EventType::MouseMove || m->buttons() != Qt::NoButton) sync();
        if (heldPress_ == watched) {
            if (type == EventType::MouseUp) heldPress_ = nullptr;
            if (type != EventType::DblClick) return true;
        }
        // Passive controls keep their mouse events: their containers must not see them again.
        return passive;
    }
    default:
        return false;
    }
}

}  // namespace nubo
