// The alarm window `Form17`: an alarm in so many hours, minutes and seconds
// ("Tra"), or at a time of a given day ("Alle"), once or every day.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/form.h"

namespace nubo {

class Program;

class AlarmWindow : public Form {
public:
    explicit AlarmWindow(Program& program);

    // Shows the window modally, placed below and right of the main window's corner.
    void ask(int mainLeft, int mainTop);
    // The three typed values back to 0.
    void clearValues();

    int16_t alarmHours = 0, alarmMinutes = 0, alarmSeconds = 0;

    std::optional<StateValue> stateField(const std::string& name, int index) const override;

private:
    void build();
    // A typed hours, minutes or seconds box: the value it stands for, the box
    // emptied when the text cannot be one.
    void typed(const char* box, int16_t& value, double limit);
    void showMoment();
    void showToday();
    void close();
    double now();
    bool inMode() const;  // "Tra" is chosen

    Program& program_;
};

}  // namespace nubo
