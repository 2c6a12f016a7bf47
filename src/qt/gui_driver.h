// Scenario driver through the real widgets: clicks and keys go to the Qt
// widgets (QTest), expectations read what the widgets show.
#pragma once

#include <memory>

#include "qt/binding.h"
#include "script/driver.h"

namespace nubo {

// A Driver whose scenario steps act on the QtBinding it owns.
class GuiDriver : public Driver {
public:
    explicit GuiDriver(Program& program);
    ~GuiDriver() override;

    bool click(Form& form, const std::string& control, int index, std::string* why) override;
    bool dblClick(Form& form, const std::string& control, int index, std::string* why) override;
    bool menu(Form& form, const std::string& item, std::string* why) override;
    void typeChar(Form& form, const std::string& ch) override;
    void key(Form& form, int keyCode, int shift, const std::string& ch) override;
    bool text(Form& form, const std::string& control, int index, const std::string& text, std::string* why) override;
    bool focus(Form& form, const std::string& control, int index, std::string* why) override;
    bool choose(Form& form, const std::string& control, int index, int item, std::string* why) override;
    bool setValue(Form& form, const std::string& control, int index, int value, std::string* why) override;
    bool mouse(Form& form, const std::string& control, int index, EventType type, double x, double y,
               std::string* why) override;
    bool wheel(Form& form, const std::string& control, int index, int steps, std::string* why) override;
    bool shot(Form& form, const std::string& file, std::string* why) override;
    std::optional<std::string> property(Form& form, const std::string& control, int index,
                                        const std::string& property) override;
    void settle() override;

    // Lends out the driver's own binding, so the reference lasts only as long as the driver.
    QtBinding& binding() { return binding_; }

private:
    // Helper shared by the control-addressed steps; it takes the same why out-parameter as those
    // steps.
    QWidget* usableWidget(Form& form, const std::string& control, int index, std::string* why);
    QWidget* keyTarget(Form& form);

    // Held by value, so the binding is created and destroyed with the driver.
    QtBinding binding_;
};

}  // namespace nubo
