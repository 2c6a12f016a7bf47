#include "qt/form_window.h"

#include <algorithm>

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>
#include <QTextDocument>
#include <QTextOption>
#include <QPushButton>
#include <QResizeEvent>
#include <QRadioButton>
#include <QScrollBar>
#include <QTimer>
#include <QWindow>

#include <set>
#include <tuple>
#include <vector>

#include "core/checked_cast.h"
#include "qt/picture_painter.h"
#include "qt/widget_style.h"


namespace nubo {

namespace {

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

int selectedRow(const QListWidget& lw) {
    const QList<QListWidgetItem*> chosen = lw.selectedItems();
    return chosen.isEmpty() ? -1 : lw.row(chosen.front());
}
// A cursor position and selection in UTF-16 units of `text`, as byte offsets in the model.
void mirrorSelection(Control& c, const QString& text, int start, int length) {
    c.selStart = static_cast<int>(text.left(start).toUtf8().size());
    c.selLength = static_cast<int>(text.mid(start, length).toUtf8().size());
}

// Hands the widget only the part of `text` that differs from what it shows,
// so a key typed into a long text costs the layout of one line, not of all.
void replaceChangedText(QPlainTextEdit& edit, const QString& text) {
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

}  // namespace nubo
