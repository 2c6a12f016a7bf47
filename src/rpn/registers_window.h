// The registers window `Form2` ("Registri"): the stack four levels at a time
// and last x.
#pragma once

#include "core/form.h"

namespace nubo {

class Program;

class RegistersWindow : public Form {
public:
    explicit RegistersWindow(Program& program);
    // Redraws every value from the calculator state.
    void refresh();
    bool showUpperStack = false;

private:
    void build();

    Program& program_;
};

}  // namespace nubo
