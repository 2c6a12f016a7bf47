#include "qt/binding.h"

#include <QApplication>
#include <QEventLoop>
#include <QProxyStyle>
#include <QScreen>
#include <QStyleFactory>
#include <QThread>
#include <QTimer>
#include <QWindow>

#include "core/checked_cast.h"
#include "qt/form_window.h"
#include "qt/widget_style.h"

namespace nubo {

namespace {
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

}  // namespace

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

}  // namespace nubo
