/*
 * Carries out scenario actions directly on form models and reads their properties back as text.
 * Each control action first asks unusableReason whether the named control exists and is
 * effectively visible and enabled. A non-empty reason goes into *why and the action returns false.
 * Once the control passes, a form that does not accept input swallows the action, which still
 * reports success. Otherwise the matching Form method does the work and its result is returned.
 * modelProperty maps lower-case property names onto form, control or menu fields, writing numbers
 * in decimal and flags as "true" or "false".
 */
#include "script/driver.h"

#include <algorithm>

namespace nubo {

namespace {
// An index below zero marks a control outside any array, so only the name is shown; e.g. ("list",
// 3) gives "list(3)" and ("list", -1) gives "list".
std::string describe(const std::string& control, int index) {
    return index >= 0 ? control + "(" + std::to_string(index) + ")" : control;
}
std::string flag(bool b) { return b ? "true" : "false"; }
}  // namespace

// The checks run in the order existence, visibility, enablement, so the first one that fails names
// the reason. Visibility and enablement use the form's effective answers, not the control's own
// flags. An empty result means the control can be used.
std::string unusableReason(Form& form, const std::string& control, int index) {
    Control* c = form.find(control, index);
    if (!c) return form.name() + " has no control " + describe(control, index);
    if (!form.effectivelyVisible(*c)) return describe(control, index) + " is not visible";
    if (!form.effectivelyEnabled(*c)) return describe(control, index) + " is not enabled";
    return {};
}

// An empty control name addresses the form itself. Otherwise a control is looked up first, and a
// menu item of that name is tried only when no control matches. Unknown property names yield
// nullopt, so callers can tell a missing property from an empty value.
std::optional<std::string> modelProperty(Form& form, const std::string& control, int index,
                                         const std::string& prop) {
    if (control.empty()) {
        if (prop == "caption" || prop.empty()) return form.caption;
        if (prop == "left") return std::to_string(form.left);
        if (prop == "top") return std::to_string(form.top);
        if (prop == "width") return std::to_string(form.width);
        if (prop == "height") return std::to_string(form.height);
        if (prop == "visible" || prop == "shown") return flag(form.shown);
        if (prop == "enabled") return flag(form.enabled);
        if (prop == "backcolor") return std::to_string(form.backColour);
        if (prop == "ontop") return flag(form.alwaysOnTop);
        if (prop == "focus") {
            const Control* f = form.focused();
            // No focused control gives an empty string rather than nullopt: the property exists
            // but names nothing.
            if (!f) return std::string();
            return describe(f->name, f->index);
        }
        return std::nullopt;
    }
    if (Control* c = form.find(control, index)) {
        if (prop.empty() || prop == "caption" || prop == "text") return c->caption;
        // visible reports the form's effective visibility, while enabled below reports the
        // control's own flag, not form.effectivelyEnabled.
        if (prop == "visible") return flag(form.effectivelyVisible(*c));
        if (prop == "enabled") return flag(c->enabled);
        if (prop == "checked" || prop == "value") return std::to_string(c->value);
        if (prop == "left") return std::to_string(c->left);
        if (prop == "top") return std::to_string(c->top);
        if (prop == "width") return std::to_string(c->width);
        if (prop == "height") return std::to_string(c->height);
        if (prop == "forecolor") return std::to_string(c->foreColour);
        if (prop == "backcolor") return std::to_string(c->backColour);
        if (prop == "listcount") return std::to_string(c->items.size());
        if (prop == "listindex") return std::to_string(c->listIndex);
        // The alignment enum is reported as its underlying integer.
        if (prop == "alignment") return std::to_string(static_cast<int>(c->alignment));
        if (prop == "bold") return flag(c->font.bold);
        if (prop == "fontsize") return std::to_string(c->font.size);
        if (prop == "default") return flag(c->isDefault);
        if (prop == "cancel") return flag(c->isCancel);
        if (prop == "tooltip") return c->toolTip;
        if (prop == "focused") {
            const Control* f = form.focused();
            // A pointer comparison: true only when this very control instance holds the focus.
            return flag(f == c);
        }
        // listN reads entry N of the control's items, e.g. "list2" gives items[2]; an index at or
        // past the end falls through to nullopt.
        if (prop.rfind("list", 0) == 0 && prop.size() > 4) {
            std::size_t i = static_cast<std::size_t>(std::stoi(prop.substr(4)));
            if (i < c->items.size()) return c->items[i];
        }
        return std::nullopt;
    }
    // Menu items are tried only for an unindexed name, and only after no control of that name
    // exists.
    if (index < 0) {
        if (MenuItem* m = form.findMenu(control)) {
            if (prop.empty() || prop == "caption") return m->caption;
            if (prop == "checked") return flag(m->checked);
            if (prop == "enabled") return flag(m->enabled);
            if (prop == "visible") return flag(m->visible);
        }
    }
    return std::nullopt;
}

bool HeadlessDriver::click(Form& form, const std::string& control, int index, std::string* why) {
    // This guard is shared by every control action: a non-empty reason is copied into *why, so why
    // must point to a string here, unlike in shot.
    if (auto r = unusableReason(form, control, index); !r.empty()) {
        *why = r;
        return false;
    }
    // A form that does not accept input drops the click, yet the action reports success.
    if (!form.acceptsInput()) return true;
    return form.clickControl(control, index);
}

bool HeadlessDriver::dblClick(Form& form, const std::string& control, int index, std::string* why) {
    if (auto r = unusableReason(form, control, index); !r.empty()) {
        *why = r;
        return false;
    }
    if (!form.acceptsInput()) return true;
    return form.dblClickControl(control, index);
}

// Menu items skip unusableReason: the item must exist, be enabled and be visible, and either of
// the last two failing gives the same message.
bool HeadlessDriver::menu(Form& form, const std::string& item, std::string* why) {
    MenuItem* m = form.findMenu(item);
    if (!m) *why = form.name() + " has no menu item " + item;
    else if (!m->enabled || !m->visible) *why = "menu item " + item + " is not enabled";
    else if (!form.acceptsInput()) return true;
    else return form.clickMenu(item);
    // Reached only after one of the first two branches has filled *why.
    return false;
}

bool HeadlessDriver::text(Form& form, const std::string& control, int index, const std::string& text,
                          std::string* why) {
    if (auto r = unusableReason(form, control, index); !r.empty()) {
        *why = r;
        return false;
    }
    if (!form.acceptsInput()) return true;
    return form.typeText(control, index, text);
}

bool HeadlessDriver::focus(Form& form, const std::string& control, int index, std::string* why) {
    if (auto r = unusableReason(form, control, index); !r.empty()) {
        *why = r;
        return false;
    }
    if (!form.acceptsInput()) return true;
    // setValue-style feedback is absent here: setFocus returns nothing, so focusing a usable
    // control always succeeds.
    form.setFocus(control, index);
    return true;
}

bool HeadlessDriver::choose(Form& form, const std::string& control, int index, int item, std::string* why) {
    if (auto r = unusableReason(form, control, index); !r.empty()) {
        *why = r;
        return false;
    }
    if (!form.acceptsInput()) return true;
    // A drop-down list is opened first, as a user does: it may rebuild its entries.
    form.dropDown(control, index);
    // item indexes the entries as they stand after dropDown; a false chooseItem is reported as a
    // missing entry.
    if (!form.chooseItem(control, index, item)) {
        *why = "no list entry " + std::to_string(item);
        return false;
    }
    return true;
}

bool HeadlessDriver::setValue(Form& form, const std::string& control, int index, int value, std::string* why) {
    if (auto r = unusableReason(form, control, index); !r.empty()) {
        *why = r;
        return false;
    }
    if (!form.acceptsInput()) return true;
    // A false result from Form::setValue is read as the control taking no numeric value.
    if (!form.setValue(control, index, value)) {
        *why = describe(control, index) + " takes no value";
        return false;
    }
    return true;
}

bool HeadlessDriver::mouse(Form& form, const std::string& control, int index, EventType type, double x, double y,
                           std::string* why) {
    // An empty control name targets the window itself, so only named controls go through the
    // usability check.
    if (!control.empty()) {
        if (auto r = unusableReason(form, control, index); !r.empty()) {
            *why = r;
            return false;
        }
    }
    if (!form.acceptsInput()) return true;
    // The 1 passed to Form::mouse is the same for every scripted mouse event.
    return form.mouse(control, index, type, 1, x, y);
}

bool HeadlessDriver::wheel(Form& form, const std::string& control, int index, int steps, std::string* why) {
    if (!control.empty()) {
        if (auto r = unusableReason(form, control, index); !r.empty()) {
            *why = r;
            return false;
        }
    }
    // Unlike mouse, wheel ignores what Form::wheel does and reports success whenever the target is
    // usable.
    if (form.acceptsInput()) form.wheel(control, index, steps);
    return true;
}

std::optional<std::string> HeadlessDriver::property(Form& form, const std::string& control, int index,
                                                    const std::string& prop) {
    // The headless driver has only the model to read, so it returns modelProperty's answer
    // unchanged.
    return modelProperty(form, control, index, prop);
}

}  // namespace nubo
