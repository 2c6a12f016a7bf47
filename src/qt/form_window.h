// One top-level window of the Qt front end: the menu bar, the client area and
// a widget per control of its form model, kept in step with the model.
#pragma once

#include <climits>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include <QAction>
#include <QMainWindow>
#include <QMenuBar>

#include "core/form.h"
#include "qt/binding.h"

class QActionGroup;
class QMenu;
class QTimer;

namespace nubo {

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
    int appliedWidth_ = -1, appliedHeight_ = -1, appliedLeft_ = INT_MIN, appliedTop_ = INT_MIN;
};

}  // namespace nubo
