// How a scenario acts on the program and reads it back. The headless driver
// works on the form models directly; a driver for the real widgets sends the
// same actions to the widgets and reads what they show.
#pragma once

#include <optional>
#include <string>

#include "core/form.h"
#include "shell/program.h"

namespace nubo {

class Driver {
public:
    virtual ~Driver() = default;

    // Actions: false with *why when they cannot be done (missing, hidden or
    // disabled control, and the like).
    virtual bool click(Form& form, const std::string& control, int index, std::string* why) = 0;
    virtual bool dblClick(Form& form, const std::string& control, int index, std::string* why) = 0;
    virtual bool menu(Form& form, const std::string& item, std::string* why) = 0;
    virtual void typeChar(Form& form, const std::string& ch) = 0;
    virtual void key(Form& form, int keyCode, int shift, const std::string& ch) = 0;
    virtual bool text(Form& form, const std::string& control, int index, const std::string& text, std::string* why) = 0;
    virtual bool focus(Form& form, const std::string& control, int index, std::string* why) = 0;
    virtual bool choose(Form& form, const std::string& control, int index, int item, std::string* why) = 0;
    virtual bool setValue(Form& form, const std::string& control, int index, int value, std::string* why) = 0;
    virtual bool mouse(Form& form, const std::string& control, int index, EventType type, double x, double y,
                       std::string* why) = 0;
    // Turns the mouse wheel over a control (control "": the window) by `steps` notches.
    virtual bool wheel(Form& form, const std::string& control, int index, int steps, std::string* why) = 0;
    // Saves a picture of the window; false when this driver cannot draw.
    virtual bool shot(Form& form, const std::string& file, std::string* why) = 0;

    // A property of a control (property "" = its caption or text), of a menu item
    // or (control "") of the form. Numbers and flags are written in decimal,
    // flags as "true" / "false". nullopt when there is no such thing.
    virtual std::optional<std::string> property(Form& form, const std::string& control, int index,
                                                const std::string& property) = 0;
    // After an action: lets the front end catch up (no-op headless).
    virtual void settle() {}
};

// The model itself, without a front end. While a dialog runs modally, what the
// user does to another window goes nowhere (the action itself succeeds).
class HeadlessDriver : public Driver {
public:
    bool click(Form& form, const std::string& control, int index, std::string* why) override;
    bool dblClick(Form& form, const std::string& control, int index, std::string* why) override;
    bool menu(Form& form, const std::string& item, std::string* why) override;
    void typeChar(Form& form, const std::string& ch) override {
        if (form.acceptsInput()) form.typeChar(ch);
    }
    void key(Form& form, int keyCode, int shift, const std::string& ch) override {
        if (form.acceptsInput()) form.sendKey(keyCode, shift, ch);
    }
    bool text(Form& form, const std::string& control, int index, const std::string& text, std::string* why) override;
    bool focus(Form& form, const std::string& control, int index, std::string* why) override;
    bool choose(Form& form, const std::string& control, int index, int item, std::string* why) override;
    bool setValue(Form& form, const std::string& control, int index, int value, std::string* why) override;
    bool mouse(Form& form, const std::string& control, int index, EventType type, double x, double y,
               std::string* why) override;
    bool wheel(Form& form, const std::string& control, int index, int steps, std::string* why) override;
    bool shot(Form&, const std::string&, std::string* why) override {
        if (why) *why = "pictures need --gui";
        return false;
    }
    std::optional<std::string> property(Form& form, const std::string& control, int index,
                                        const std::string& property) override;
};

// The model's own reading of a property, shared by every driver for what a
// widget does not show (menus, positions in twips).
std::optional<std::string> modelProperty(Form& form, const std::string& control, int index,
                                         const std::string& property);
// Why an action on this control cannot be done, or "" when it can.
std::string unusableReason(Form& form, const std::string& control, int index);

}  // namespace nubo
