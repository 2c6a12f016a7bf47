#include "qt/binding.h"

#include <algorithm>

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QEventLoop>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>
#include <QTextDocument>
#include <QTextOption>
#include <QPushButton>
#include <QResizeEvent>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>
#include <QThread>
#include <QWheelEvent>
#include <QWindow>

#include <set>
#include <tuple>
#include <vector>

#include "core/checked_cast.h"
#include "core/texttable.h"
#include "qt/picture_painter.h"
#include "qt/widget_style.h"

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

// The platform's style with the narrow margins of the original keys.
class CompactStyle : public QProxyStyle {
public:
    explicit CompactStyle(const QString& base) : QProxyStyle(base) {}
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override {
        if (metric == PM_ButtonMargin) return 0;
        // Menu bars of the original width hold their titles in every language.
        if (metric == PM_MenuBarItemSpacing || metric == PM_MenuBarHMargin) return 0;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& contents,
                           const QWidget* widget) const override {
        QSize size = QProxyStyle::sizeFromContents(type, option, contents, widget);
        if (type == CT_MenuBarItem) size.setWidth(std::min(size.width(), contents.width() + 12));
        return size;
    }
};

// A drop-down list that tells the model before it opens, so that the entries
// can be rebuilt first.
class DropDownCombo : public QComboBox {
public:
    using QComboBox::QComboBox;
    std::function<void()> beforePopup;
    void showPopup() override {
        if (beforePopup) beforePopup();
        QComboBox::showPopup();
    }
};

}  // namespace

// A picture box: its background, its image and its list of drawing operations.
class PictureWidget : public QWidget {
public:
    PictureWidget(QtBinding& binding, const Control& control, QWidget* parent)
        : QWidget(parent), binding_(binding), control_(control) {}
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        paintPicture(p, control_, binding_, palette());
        painted_ = control_.drawing;
        paintedBack_ = control_.backColour;
        paintedPicture_ = control_.picture;
    }
    // The model shows something else than was painted last.
    bool stale() const {
        return control_.backColour != paintedBack_ || control_.picture != paintedPicture_ || control_.drawing != painted_;
    }

private:
    QtBinding& binding_;
    const Control& control_;
    std::vector<DrawOp> painted_;
    Colour paintedBack_ = 0;
    std::string paintedPicture_;
};

// One top-level window: the menu bar, the client area and a widget per control.
class FormWindow : public QMainWindow {
public:
    FormWindow(QtBinding& binding, Form& form);
    void syncAll();
    Form& form() { return form_; }
    QWidget* widgetFor(const Control& c) const {
        auto it = widgets_.find(&c);
        return it == widgets_.end() ? nullptr : it->second;
    }
    QAction* actionFor(const std::string& name) const {
        auto it = actions_.find(name);
        return it == actions_.end() ? nullptr : it->second;
    }
    // The control that `o` is or belongs to (the viewport or a scroll bar of a
    // text box is part of it), with the control's own widget.
    const Control* controlOf(QObject* o, QWidget** own = nullptr) const {
        for (; o && o != this; o = o->parent()) {
            auto it = controlsByWidget_.find(o);
            if (it != controlsByWidget_.end()) {
                if (own) *own = qobject_cast<QWidget*>(o);
                return it->second;
            }
        }
        return nullptr;
    }
    bool syncing = false;
    // What the user does here goes nowhere: the window is being brought in
    // step, or another window runs modally.
    bool refuses() const { return syncing || !form_.acceptsInput(); }
    // Opens the first menu of the menu bar (F10, a lone Alt); false without one.
    bool openMenuBar() {
        if (form_.menuBar.empty() || !menuBar()->isVisible()) return false;
        for (QAction* a : menuBar()->actions())
            if (a->isVisible() && a->isEnabled()) {
                menuBar()->setActiveAction(a);
                return true;
            }
        return false;
    }

protected:
    void closeEvent(QCloseEvent* e) override;
    void changeEvent(QEvent* e) override;
    void moveEvent(QMoveEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void build();
    QWidget* createWidget(Control& c);
    void restoreCreationOrder(const Control& c, QWidget& w);
    bool shownWithContainers(const Control& c);
    QWidget* makeWidget(Control& c, QWidget* parent);
    void buildMenu(QMenu* menu, const MenuItem& item);
    QAction* newAction(const MenuItem& item, QObject* parent);
    QMenu* newMenu(const MenuItem& item, QWidget* parent);
    void syncControl(Control& c, QWidget* w);
    void syncMenu(const MenuItem& item);
    void syncTimers();
    void afterEvent() { binding_.sync(); }
    static int selectedRow(const QListWidget& lw) {
        const QList<QListWidgetItem*> chosen = lw.selectedItems();
        return chosen.isEmpty() ? -1 : lw.row(chosen.front());
    }
    // A cursor position and selection in UTF-16 units of `text`, as byte offsets in the model.
    static void mirrorSelection(Control& c, const QString& text, int start, int length) {
        c.selStart = static_cast<int>(text.left(start).toUtf8().size());
        c.selLength = static_cast<int>(text.mid(start, length).toUtf8().size());
    }

    // Hands the widget only the part of `text` that differs from what it shows,
    // so a key typed into a long text costs the layout of one line, not of all.
    static void replaceChangedText(QPlainTextEdit& edit, const QString& text) {
        const QString shown = edit.toPlainText();
        if (shown == text) return;
        const qsizetype common = std::min(shown.size(), text.size());
        qsizetype prefix = 0;
        while (prefix < common && shown[prefix] == text[prefix]) ++prefix;
        qsizetype suffix = 0;
        while (suffix < common - prefix && shown[shown.size() - 1 - suffix] == text[text.size() - 1 - suffix]) ++suffix;
        // Never split a surrogate pair.
        if (prefix > 0 && shown[prefix - 1].isHighSurrogate()) --prefix;
        if (suffix > 0 && shown[shown.size() - suffix].isLowSurrogate()) --suffix;
        QTextCursor cursor(edit.document());
        cursor.setPosition(static_cast<int>(prefix));
        cursor.setPosition(static_cast<int>(shown.size() - suffix), QTextCursor::KeepAnchor);
        cursor.insertText(text.mid(prefix, text.size() - prefix - suffix));
        // Qt drops a paragraph's layout data after laying it out and rebuilds it
        // for every paint of the cursor: for a paragraph of a megabyte that is
        // most of a second each time. Long paragraphs keep theirs.
        constexpr int longParagraph = 4096;
        if (edit.document()->characterCount() < longParagraph) return;
        for (QTextBlock block = edit.document()->begin(); block.isValid(); block = block.next())
            if (block.length() >= longParagraph && block.layout()) block.layout()->setCacheEnabled(true);
    }

    QtBinding& binding_;
    Form& form_;
    QWidget* client_ = nullptr;
    std::map<const Control*, QWidget*> widgets_;
    std::map<QObject*, const Control*> controlsByWidget_;
    std::map<std::string, QAction*> actions_;
    std::map<std::string, QActionGroup*> groups_;
    std::set<const Control*> raised_;
    std::map<const Control*, QTimer*> timers_;
    // For one pass over the controls: whether each container met so far shows (by name and index).
    std::vector<std::tuple<const std::string*, int, bool>> containersShown_;
    int appliedWidth_ = -1, appliedHeight_ = -1, appliedLeft_ = INT32_MIN, appliedTop_ = INT32_MIN;
};

FormWindow::FormWindow(QtBinding& binding, Form& form) : binding_(binding), form_(form) {
    setAttribute(Qt::WA_DeleteOnClose, false);
    build();
}

void FormWindow::build() {
    syncing = true;
    // The window's captions face first, before any child exists: controls in it
    // inherit it rather than loading the desktop's font and then changing.
    setFont(toQFont(FontSpec{}, binding_));
    client_ = new QWidget(this);
    client_->setAutoFillBackground(true);
    setCentralWidget(client_);
    if (!form_.menuBar.empty()) {
        for (const MenuItem& top : form_.menuBar) {
            if (top.items.empty()) {
                QAction* a = newAction(top, menuBar());
                menuBar()->addAction(a);
                std::string name = top.name;
                connect(a, &QAction::triggered, this, [this, name] {
                    if (refuses()) return;
                    form_.clickMenu(name);
                    afterEvent();
                });
            } else {
                QMenu* m = newMenu(top, menuBar());
                m->setFont(menuBar()->font());
                for (const MenuItem& item : top.items) buildMenu(m, item);
                menuBar()->addMenu(m);
            }
        }
    }
    // Containers come before the controls they hold, so parents exist when needed.
    std::set<std::pair<std::string, int>> holders;
    for (const auto& c : form_.controls())
        if (!c->container.empty()) holders.insert({c->container, c->containerIndex});
    containersShown_.clear();
    for (const auto& c : form_.controls()) {
        if (c->kind == ControlKind::Timer) {
            auto* t = new QTimer(this);
            Control* ctl = c.get();
            connect(t, &QTimer::timeout, this, [this, ctl] {
                Event e;
                e.type = EventType::Timer;
                e.control = ctl->name;
                e.index = ctl->index;
                form_.dispatch(e);
                afterEvent();
            });
            timers_[ctl] = t;
            continue;
        }
        // A control that starts hidden, by itself or inside a hidden container, gets its
        // widget when it is first shown (the first paint does not wait for it);
        // containers are made at once, so a control made later finds its parent.
        if (!holders.count({c->name, c->index}) && !shownWithContainers(*c)) continue;
        createWidget(*c);
    }
    syncing = false;
}

QWidget* FormWindow::createWidget(Control& c) {
    QWidget* parent = client_;
    if (!c.container.empty())
        if (const Control* holder = form_.find(c.container, c.containerIndex))
            if (QWidget* pw = widgetFor(*holder)) parent = pw;
    QWidget* w = makeWidget(c, parent);
    widgets_[&c] = w;
    controlsByWidget_[w] = &c;
    return w;
}

// Whether a control is on screen: it and every container it lies in are visible.
// A pass asks this of every control of a hidden keypad, so each container's
// answer is kept for the rest of the pass.
bool FormWindow::shownWithContainers(const Control& c) {
    if (!c.visible) return false;
    if (c.container.empty()) return true;
    for (const auto& [name, index, shown] : containersShown_)
        if (index == c.containerIndex && *name == c.container) return shown;
    const Control* holder = form_.find(c.container, c.containerIndex);
    const bool shown = holder && form_.effectivelyVisible(*holder);
    containersShown_.emplace_back(&c.container, c.containerIndex, shown);
    return shown;
}

void FormWindow::restoreCreationOrder(const Control& c, QWidget& w) {
    // Under the first later control of the same container, as if made in model order.
    bool after = false;
    for (auto& later : form_.controls()) {
        if (later.get() == &c) after = true;
        else if (QWidget* lw = after ? widgetFor(*later) : nullptr; lw && lw->parentWidget() == w.parentWidget()) {
            w.stackUnder(lw);
            return;
        }
    }
}

// Actions and menus are made in the state the model gives them before they join
// their menu: every later change would lay the menu bar out again.
QAction* FormWindow::newAction(const MenuItem& item, QObject* parent) {
    auto* a = new QAction(QString::fromStdString(item.caption), parent);
    a->setCheckable(item.checkable);
    if (item.checkable) a->setChecked(item.checked);
    a->setEnabled(item.enabled);
    a->setVisible(item.visible);
    actions_[item.name] = a;
    return a;
}

QMenu* FormWindow::newMenu(const MenuItem& item, QWidget* parent) {
    auto* m = new QMenu(QString::fromStdString(item.caption), parent);
    m->menuAction()->setEnabled(item.enabled);
    m->menuAction()->setVisible(item.visible);
    actions_[item.name] = m->menuAction();
    return m;
}

void FormWindow::buildMenu(QMenu* menu, const MenuItem& item) {
    if (item.isSeparator()) {
        QAction* separator = newAction(item, menu);
        separator->setSeparator(true);
        menu->addAction(separator);
        return;
    }
    if (!item.items.empty()) {
        QMenu* sub = newMenu(item, menu);
        sub->setFont(menu->font());
        for (const MenuItem& child : item.items) buildMenu(sub, child);
        menu->addMenu(sub);
        return;
    }
    QAction* a = newAction(item, menu);
    // Check marks only where the program checks; a group reads as one choice.
    if (item.checkable && !item.group.empty()) {
        QActionGroup*& group = groups_[item.group];
        if (!group) {
            group = new QActionGroup(this);
            // Drawn as one choice; which item is checked the model decides at every sync.
            group->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
        }
        group->addAction(a);
    }
    menu->addAction(a);
    std::string name = item.name;
    connect(a, &QAction::triggered, this, [this, name] {
        if (refuses()) return;
        form_.clickMenu(name);
        afterEvent();
    });
}

QWidget* FormWindow::makeWidget(Control& c, QWidget* parent) {
    Control* ctl = &c;
    switch (c.kind) {
    case ControlKind::CommandButton: {
        auto* b = new QPushButton(parent);
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, [this, ctl] {
            if (refuses()) return;
            form_.clickControl(ctl->name, ctl->index);
            afterEvent();
        });
        return b;
    }
    case ControlKind::Label: {
        auto* l = new QLabel(parent);
        l->setWordWrap(true);
        l->setTextFormat(Qt::PlainText);
        return l;
    }
    case ControlKind::TextBox:
        if (c.multiLine) {
            auto* e = new QPlainTextEdit(parent);
            // A formula of a megabyte has no blank to break at: laid out as one
            // line it takes seconds at every change.
            e->setWordWrapMode(QTextOption::WrapAnywhere);
            // The model owns the text and its editing; an undo history of the
            // widget would only hold copies of it.
            e->setUndoRedoEnabled(false);
            // The cursor and the selection the user makes with the mouse go to the model.
            auto mirror = [this, ctl, e] {
                if (refuses()) return;
                // The model keeps line breaks as CR LF.
                QTextCursor cursor = e->textCursor();
                QString text = e->toPlainText();
                QString before = text.left(cursor.selectionStart()).replace("\n", "\r\n");
                QString selected = text.mid(cursor.selectionStart(), cursor.selectionEnd() - cursor.selectionStart())
                                       .replace("\n", "\r\n");
                ctl->selStart = static_cast<int>(before.toUtf8().size());
                ctl->selLength = static_cast<int>(selected.toUtf8().size());
            };
            connect(e, &QPlainTextEdit::cursorPositionChanged, this, mirror);
            connect(e, &QPlainTextEdit::selectionChanged, this, mirror);
            return e;
        } else {
            auto* e = new QLineEdit(parent);
            auto mirror = [this, ctl, e] {
                // A line edit drops its selection when it loses the focus; the
                // model's field keeps it, as the user left it.
                if (refuses() || !e->hasFocus()) return;
                int start = e->hasSelectedText() ? e->selectionStart() : e->cursorPosition();
                int length = e->hasSelectedText() ? static_cast<int>(e->selectedText().size()) : 0;
                mirrorSelection(*ctl, e->text(), start, length);
            };
            connect(e, &QLineEdit::cursorPositionChanged, this, mirror);
            connect(e, &QLineEdit::selectionChanged, this, mirror);
            return e;
        }
    case ControlKind::ComboBox: {
        auto* cb = new DropDownCombo(parent);
        cb->beforePopup = [this, ctl] {
            if (syncing) return;
            form_.dropDown(ctl->name, ctl->index);
            afterEvent();
        };
        connect(cb, QOverload<int>::of(&QComboBox::activated), this, [this, ctl](int i) {
            if (refuses()) return;
            form_.chooseItem(ctl->name, ctl->index, i);
            afterEvent();
        });
        return cb;
    }
    case ControlKind::ListBox: {
        auto* lw = new QListWidget(parent);
        // The chosen entry is the selected one: a list given the focus marks
        // its first row as current without choosing it.
        connect(lw, &QListWidget::itemSelectionChanged, this, [this, ctl, lw] {
            if (refuses()) return;
            form_.chooseItem(ctl->name, ctl->index, selectedRow(*lw));
            afterEvent();
        });
        return lw;
    }
    case ControlKind::CheckBox: {
        auto* cb = new QCheckBox(parent);
        connect(cb, &QCheckBox::clicked, this, [this, ctl] {
            if (refuses()) return;
            form_.clickControl(ctl->name, ctl->index);
            afterEvent();
        });
        return cb;
    }
    case ControlKind::OptionButton: {
        auto* rb = new QRadioButton(parent);
        rb->setAutoExclusive(false);
        connect(rb, &QRadioButton::clicked, this, [this, ctl] {
            if (refuses()) return;
            form_.clickControl(ctl->name, ctl->index);
            afterEvent();
        });
        return rb;
    }
    case ControlKind::Frame:
        if (!c.caption.empty()) return new QGroupBox(parent);
        return new QFrame(parent);
    case ControlKind::ScrollBar: {
        auto* sb = new QScrollBar(c.horizontal ? Qt::Horizontal : Qt::Vertical, parent);
        connect(sb, &QScrollBar::valueChanged, this, [this, ctl](int v) {
            if (refuses()) return;
            form_.setValue(ctl->name, ctl->index, v);
            afterEvent();
        });
        return sb;
    }
    case ControlKind::PictureBox:
    case ControlKind::Timer:
        break;
    }
    return new PictureWidget(binding_, c, parent);
}

void FormWindow::syncControl(Control& c, QWidget* w) {
    QRect geometry(binding_.toPixels(c.left), binding_.toPixels(c.top), binding_.toPixels(c.width),
                   binding_.toPixels(c.height));
    if (w->geometry() != geometry) w->setGeometry(geometry);
    if (w->isVisibleTo(w->parentWidget()) != c.visible) w->setVisible(c.visible);
    if (w->isEnabled() != c.enabled) w->setEnabled(c.enabled);
    QFont font = toQFont(c.font, binding_);
    if (w->font() != font) w->setFont(font);
    const QString caption = displayText(c);
    const QString tip = QString::fromStdString(c.toolTip);
    if (w->toolTip() != tip) w->setToolTip(tip);

    applyColours(*w, c);
    if (auto* b = qobject_cast<QPushButton*>(w)) {
        if (b->text() != caption) b->setText(caption);
        if (b->isDefault() != c.isDefault) b->setDefault(c.isDefault);
        b->setFocusPolicy(c.tabStop ? Qt::StrongFocus : Qt::NoFocus);
    } else if (auto* l = qobject_cast<QLabel*>(w)) {
        if (l->text() != caption) l->setText(caption);
        Qt::Alignment a = c.alignment == Alignment::Right    ? Qt::AlignRight
                          : c.alignment == Alignment::Center ? Qt::AlignHCenter
                                                             : Qt::AlignLeft;
        a |= c.verticalCentre ? Qt::AlignVCenter : Qt::AlignTop;
        if (l->alignment() != a) l->setAlignment(a);
        QFrame::Shape shape = c.border ? QFrame::Box : QFrame::NoFrame;
        if (l->frameShape() != shape) {
            l->setFrameShape(shape);
            l->setFrameShadow(QFrame::Plain);
        }
    } else if (auto* e = qobject_cast<QLineEdit*>(w)) {
        if (e->text() != caption) e->setText(caption);
        e->setReadOnly(c.readOnly);
        Qt::Alignment a = c.alignment == Alignment::Right    ? Qt::AlignRight
                          : c.alignment == Alignment::Center ? Qt::AlignHCenter
                                                             : Qt::AlignLeft;
        if (e->alignment() != (a | Qt::AlignVCenter)) e->setAlignment(a | Qt::AlignVCenter);
        int cursor = static_cast<int>(QString::fromStdString(c.caption.substr(0, static_cast<std::size_t>(
                                                                std::clamp(c.selStart, 0, static_cast<int>(c.caption.size())))))
                                          .size());
        if (c.selLength > 0) e->setSelection(cursor, static_cast<int>(QString::fromStdString(c.caption.substr(
                                                        static_cast<std::size_t>(std::clamp(c.selStart, 0, static_cast<int>(c.caption.size()))),
                                                        static_cast<std::size_t>(c.selLength))).size()));
        else if (e->cursorPosition() != cursor) e->setCursorPosition(cursor);
    } else if (auto* pe = qobject_cast<QPlainTextEdit*>(w)) {
        QString text = QString::fromStdString(c.caption).replace("\r\n", "\n");
        replaceChangedText(*pe, text);
        // The model's cursor, in bytes of its text (with CR LF), as a position in the widget's text.
        QString before = QString::fromStdString(c.caption.substr(0, static_cast<std::size_t>(
                                                     std::clamp(c.selStart, 0, static_cast<int>(c.caption.size())))))
                             .replace("\r\n", "\n");
        QTextCursor cursor = pe->textCursor();
        if (cursor.position() != before.size() && !cursor.hasSelection()) {
            cursor.setPosition(static_cast<int>(before.size()));
            pe->setTextCursor(cursor);
        }
        pe->setReadOnly(c.readOnly);
        pe->setVerticalScrollBarPolicy(c.scrollBars & 2 ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
        pe->setHorizontalScrollBarPolicy(c.scrollBars & 1 ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    } else if (auto* cb = qobject_cast<QComboBox*>(w)) {
        QStringList items;
        for (const auto& i : c.items) items << QString::fromStdString(i);
        QStringList current;
        for (int i = 0; i < cb->count(); ++i) current << cb->itemText(i);
        if (current != items) {
            cb->clear();
            cb->addItems(items);
        }
        if (cb->currentIndex() != c.listIndex) cb->setCurrentIndex(c.listIndex);
    } else if (auto* lw = qobject_cast<QListWidget*>(w)) {
        QStringList items;
        for (const auto& i : c.items) items << QString::fromStdString(i);
        bool same = lw->count() == items.size();
        for (int i = 0; same && i < lw->count(); ++i) same = lw->item(i)->text() == items[i];
        if (!same) {
            lw->clear();
            lw->addItems(items);
        }
        if (selectedRow(*lw) != c.listIndex) {
            if (c.listIndex < 0) lw->clearSelection();
            lw->setCurrentRow(c.listIndex);
        }
    } else if (auto* ck = qobject_cast<QCheckBox*>(w)) {
        if (ck->text() != caption) ck->setText(caption);
        if (ck->isChecked() != (c.value != 0)) ck->setChecked(c.value != 0);
    } else if (auto* rb = qobject_cast<QRadioButton*>(w)) {
        if (rb->text() != caption) rb->setText(caption);
        if (rb->isChecked() != (c.value != 0)) rb->setChecked(c.value != 0);
    } else if (auto* gb = qobject_cast<QGroupBox*>(w)) {
        if (gb->title() != caption) gb->setTitle(caption);
    } else if (auto* sb = qobject_cast<QScrollBar*>(w)) {
        sb->setRange(std::min(c.min, c.max), std::max(c.min, c.max));
        sb->setSingleStep(c.smallChange);
        sb->setPageStep(c.largeChange);
        if (sb->value() != c.value) sb->setValue(c.value);
    } else if (auto* pw = dynamic_cast<PictureWidget*>(w); pw && pw->stale()) {
        w->update();  // picture boxes repaint from their drawing list when it changed
    }
}

void FormWindow::syncMenu(const MenuItem& item) {
    if (QAction* a = actionFor(item.name)) {
        QString text = QString::fromStdString(item.caption);
        if (!item.isSeparator() && a->text() != text) a->setText(text);
        if (a->isCheckable() && a->isChecked() != item.checked) a->setChecked(item.checked);
        if (a->isEnabled() != item.enabled) a->setEnabled(item.enabled);
        if (a->isVisible() != item.visible) a->setVisible(item.visible);
    }
    for (const MenuItem& child : item.items) syncMenu(child);
}

void FormWindow::syncTimers() {
    for (auto& [ctl, timer] : timers_) {
        bool run = form_.loaded() && ctl->enabled && ctl->interval > 0;
        if (run && (!timer->isActive() || timer->interval() != ctl->interval)) timer->start(ctl->interval);
        else if (!run && timer->isActive()) timer->stop();
    }
}

void FormWindow::syncAll() {
    syncing = true;
    QString title = QString::fromStdString(form_.caption);
    if (windowTitle() != title) setWindowTitle(title);
    Qt::WindowFlags flags = Qt::Window | Qt::WindowTitleHint | Qt::CustomizeWindowHint;
    if (form_.controlBox) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (form_.minButton) flags |= Qt::WindowMinimizeButtonHint;
    if (form_.maxButton) flags |= Qt::WindowMaximizeButtonHint;
    if (form_.alwaysOnTop) flags |= Qt::WindowStaysOnTopHint;
    if (!form_.showInTaskbar) flags |= Qt::Tool;
    if (form_.dialog) {
        // The window manager keeps a dialog in front of its owner and gives it
        // no minimise or maximise button.
        flags &= ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint | Qt::WindowType_Mask);
        flags |= Qt::Dialog;
    }
    if (form_.borderless) flags = Qt::SplashScreen | Qt::FramelessWindowHint | (flags & Qt::WindowStaysOnTopHint);
    if (windowFlags() != flags) {
        if (windowHandle() && (windowFlags() ^ flags) == Qt::WindowStaysOnTopHint) {
            // Only the stacking changes: the window system is told without re-creating the window.
            overrideWindowFlags(flags);
            windowHandle()->setFlags(flags);
        } else {
            bool wasVisible = isVisible();
            setWindowFlags(flags);
            if (wasVisible) show();
        }
    }
    setEnabled(form_.enabled);
    QPalette pal = client_->palette();
    pal.setColor(QPalette::Window, toQColor(form_.backColour, pal, QPalette::Window));
    client_->setPalette(pal);

    containersShown_.clear();
    for (auto& c : form_.controls()) {
        QWidget* w = widgetFor(*c);
        if (!w && c->kind != ControlKind::Timer && shownWithContainers(*c)) {
            w = createWidget(*c);
            restoreCreationOrder(*c, *w);
        }
        if (w) syncControl(*c, w);
    }
    // Controls raised above the others, and back into creation order when they no longer are.
    for (auto& c : form_.controls()) {
        QWidget* w = widgetFor(*c);
        if (!w || !w->parentWidget()) continue;
        bool top = w->parentWidget()->children().last() == w;
        if (c->onTop && c->visible && !top) {
            w->raise();
            raised_.insert(c.get());
        } else if (!c->onTop && raised_.erase(c.get())) {
            restoreCreationOrder(*c, *w);
        }
    }
    for (const MenuItem& m : form_.menuBar) syncMenu(m);
    // A window without menus gets no menu bar at all (making one costs a style icon).
    if (!form_.menuBar.empty() || menuWidget()) menuBar()->setVisible(!form_.menuBar.empty());

    // Size: the client area as the model says, the menu bar on top of it.
    if (appliedWidth_ != form_.width || appliedHeight_ != form_.height) {
        // A window without frame or title is client area all over.
        QSize client = form_.borderless
                           ? QSize(binding_.toPixels(form_.width), binding_.toPixels(form_.height))
                           : QSize(binding_.toPixels(form_.clientWidth()), binding_.toPixels(std::max(0, form_.clientHeight())));
        int menuHeight = form_.menuBar.empty() ? 0 : menuBar()->sizeHint().height();
        if (form_.fixedBorder) {
            client_->setFixedSize(client);
            setFixedSize(client.width(), client.height() + menuHeight);
        } else {
            // A sizeable window: the user may resize it; the model follows in resizeEvent.
            client_->setMinimumSize(0, 0);
            client_->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
            client_->resize(client);
            setMinimumSize(binding_.toPixels(1500), binding_.toPixels(900));
            setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
            resize(client.width(), client.height() + menuHeight);
        }
        appliedWidth_ = form_.width;
        appliedHeight_ = form_.height;
    }
    if (appliedLeft_ != form_.left || appliedTop_ != form_.top) {
        move(binding_.toPixels(form_.left), binding_.toPixels(form_.top));
        appliedLeft_ = form_.left;
        appliedTop_ = form_.top;
    }
    if (form_.shown && !isVisible()) {
        if (form_.windowState == 1) showMinimized();
        else show();
    } else if (!form_.shown && isVisible()) {
        hide();
    }
    if (form_.shown && form_.windowState == 1 && !isMinimized()) showMinimized();
    if (form_.shown && form_.windowState == 0 && isMinimized()) showNormal();

    // Focus follows the model. The style draws focus marks only in windows where
    // the keyboard moved the focus; here the program moves it, and a mouse click
    // may clear the mark, yet the user must always see where the keys go.
    if (!testAttribute(Qt::WA_KeyboardFocusChange)) setAttribute(Qt::WA_KeyboardFocusChange);
    if (const Control* f = form_.focused())
        if (QWidget* w = widgetFor(*f))
            if (w->isVisible() && w->isEnabled() && QApplication::focusWidget() != w) w->setFocus(Qt::OtherFocusReason);
    syncTimers();
    syncing = false;
}

void FormWindow::closeEvent(QCloseEvent* e) {
    e->ignore();
    if (refuses()) return;
    form_.unload();
    afterEvent();
}

void FormWindow::changeEvent(QEvent* e) {
    QMainWindow::changeEvent(e);
    if (syncing) return;
    if (e->type() == QEvent::WindowStateChange) {
        if (form_.dialog && isMinimized()) {
            // Window managers that offer minimise on every window: a dialog
            // hidden that way would leave its owner waiting with no way back.
            QTimer::singleShot(0, this, [this] { showNormal(); });
            return;
        }
        form_.windowState = isMinimized() ? 1 : isMaximized() ? 2 : 0;
        Event r;
        r.type = EventType::Resize;
        form_.dispatch(r);
        afterEvent();
    } else if (e->type() == QEvent::ActivationChange && isActiveWindow()) {
        form_.activate();
        afterEvent();
    }
}

void FormWindow::resizeEvent(QResizeEvent* e) {
    QMainWindow::resizeEvent(e);
    if (syncing || form_.fixedBorder || !isVisible()) return;
    // The user resized the window: the model takes the new client size and its Resize runs.
    int menuHeight = form_.menuBar.empty() ? 0 : menuBar()->height();
    int w = static_cast<int>(std::lround(binding_.toTwips(width())));
    int h = static_cast<int>(std::lround(binding_.toTwips(std::max(0, height() - menuHeight))));
    form_.setClientSize(w, h);
    if (form_.width == appliedWidth_ && form_.height == appliedHeight_) return;
    appliedWidth_ = form_.width;
    appliedHeight_ = form_.height;
    Event r;
    r.type = EventType::Resize;
    form_.dispatch(r);
    afterEvent();
}

void FormWindow::moveEvent(QMoveEvent* e) {
    QMainWindow::moveEvent(e);
    if (syncing || !isVisible()) return;
    // The user moved the window: the model keeps its place in twips.
    form_.left = clampToInteger<int>(std::round(binding_.toTwips(frameGeometry().x())));
    form_.top = clampToInteger<int>(std::round(binding_.toTwips(frameGeometry().y())));
    appliedLeft_ = form_.left;
    appliedTop_ = form_.top;
}

// ---------------------------------------------------------------------------

QtBinding::QtBinding(Program& program) : program_(program) {
    if (QScreen* s = QGuiApplication::primaryScreen()) scale_ = s->logicalDotsPerInch() / 96.0;
    if (scale_ <= 0) scale_ = 1.0;
    qApp->installEventFilter(this);
    // Keys of the original design are small: captions need the whole face.
    if (!qApp->property("nuboStyle").toBool()) {
        qApp->setStyle(new CompactStyle(QApplication::style()->name()));
        qApp->setProperty("nuboStyle", true);
    }
}

QtBinding::~QtBinding() {
    qApp->removeEventFilter(this);
    for (auto& [form, loop] : modalLoops_) loop->quit();
}

int QtBinding::toPixels(int twips) const { return clampToInteger<int>(std::round(twips / 15.0 * scale_)); }
double QtBinding::toTwips(double pixels) const { return pixels * 15.0 / scale_; }

QWidget* QtBinding::window(const Form& form) const {
    auto it = windows_.find(&form);
    return it == windows_.end() ? nullptr : it->second.get();
}

QWidget* QtBinding::widget(const Form& form, const Control& control) const {
    auto it = windows_.find(&form);
    return it == windows_.end() ? nullptr : it->second->widgetFor(control);
}

QAction* QtBinding::action(const Form& form, const std::string& menuItem) const {
    auto it = windows_.find(&form);
    return it == windows_.end() ? nullptr : it->second->actionFor(menuItem);
}

FormWindow* QtBinding::windowOf(QObject* object) const {
    auto* w = qobject_cast<QWidget*>(object);
    if (!w) return nullptr;
    QWidget* top = w->window();
    for (auto& [form, win] : windows_)
        if (win.get() == top) return win.get();
    return nullptr;
}

void QtBinding::sync() {
    if (syncing_) return;
    syncing_ = true;
    std::vector<Form*> forms = program_.running() ? program_.forms() : std::vector<Form*>{};
    QWidget* const activeBefore = QApplication::activeWindow();
    QPointer<QWidget> giveBack;  // where the keyboard goes when the active window goes
    auto leaving = [&](QWidget* w) {
        auto back = returnTo_.find(w);
        if (back == returnTo_.end()) return;
        if (w == activeBefore && back->second && back->second->isVisible()) giveBack = back->second;
        returnTo_.erase(back);
    };
    // Windows of forms that are gone or unloaded go.
    for (auto it = windows_.begin(); it != windows_.end();) {
        bool keep = false;
        for (Form* f : forms)
            if (f == it->first && f->loaded()) keep = true;
        if (!keep) {
            auto loop = modalLoops_.find(it->first);
            if (loop != modalLoops_.end()) loop->second->quit();
            leaving(it->second.get());
            it->second->hide();
            it->second->deleteLater();
            it->second.release();
            it = windows_.erase(it);
        } else {
            ++it;
        }
    }
    for (Form* f : forms) {
        if (!f->loaded()) continue;
        auto& win = windows_[f];
        if (!win) win = std::make_unique<FormWindow>(*this, *f);
        bool wasVisible = win->isVisible();
        win->syncAll();
        if (!wasVisible && win->isVisible()) {
            if (activeBefore && activeBefore != win.get()) returnTo_[win.get()] = activeBefore;
            paintBeforeEventLoop(*win);
        } else if (wasVisible && !win->isVisible()) {
            leaving(win.get());
        }
        auto loop = modalLoops_.find(f);
        if (loop != modalLoops_.end() && !f->shown) loop->second->quit();
    }
    // The window that asked last to be active is; the other requests are spent.
    Form* activate = nullptr;
    for (Form* f : forms) {
        if (!f->activationRequested) continue;
        f->activationRequested = false;
        if (f->loaded() && f->shown && (!activate || f->activationOrder > activate->activationOrder)) activate = f;
    }
    if (!activate && giveBack && giveBack->isVisible() && QGuiApplication::platformName() != "offscreen") {
        giveBack->raise();
        giveBack->activateWindow();
    }
    if (activate && QGuiApplication::platformName() != "offscreen")
        if (auto it = windows_.find(activate); it != windows_.end() && it->second->isVisible()) {
            FormWindow* w = it->second.get();
            w->raise();
            w->activateWindow();
        }
    syncing_ = false;
    if (!program_.running() && !ended_) {
        ended_ = true;
        if (onProgramEnded) onProgramEnded();
    }
}

void QtBinding::paintBeforeEventLoop(QWidget& w) {
    // A window shown while the program is still starting (the splash window)
    // is drawn at once: wait briefly until the window system has mapped it.
    if (QThread::currentThread()->loopLevel() > 0 || QGuiApplication::platformName() == "offscreen") return;
    // Sleeps until the window system answers rather than in fixed steps; the
    // expose event paints the window. The timer ends the wait when no expose
    // comes (a window manager that keeps the window unmapped).
    QTimer giveUp;
    giveUp.setSingleShot(true);
    giveUp.start(500);
    while (w.windowHandle() && !w.windowHandle()->isExposed() && giveUp.isActive())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    QCoreApplication::processEvents();
}

void QtBinding::runModal(Form& form) {
    // The window is made modal and given its owner before it is shown: modality
    // set on a window already shown has no effect.
    form.load();
    sync();
    auto it = windows_.find(&form);
    if (it == windows_.end()) return;
    FormWindow* w = it->second.get();
    if (w->isVisible()) w->hide();
    w->setWindowModality(Qt::ApplicationModal);
    const Form& ownerForm = form.owner ? *form.owner : program_.mainForm();
    if (QWidget* owner = window(ownerForm); owner && owner != w) {
        // Kept in front of the window that opened it.
        owner->winId();
        w->winId();
        if (w->windowHandle()) w->windowHandle()->setTransientParent(owner->windowHandle());
    }
    form.show();
    form.requestActivation();
    sync();
    if (form.shown) {
        QEventLoop loop;
        modalLoops_[&form] = &loop;
        loop.exec();
        modalLoops_.erase(&form);
    }
    if (QWidget* still = window(form)) still->setWindowModality(Qt::NonModal);
}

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
        // An auto-repeat comes as a release and a press at the same instant.
        releasedKey_ = static_cast<QKeyEvent*>(event)->key();
        releasedAt_ = static_cast<QKeyEvent*>(event)->timestamp();
        FormWindow* win = windowOf(watched);
        if (!win || qobject_cast<QMenuBar*>(watched)) return false;
        auto* k = static_cast<QKeyEvent*>(event);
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
