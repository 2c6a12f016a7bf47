// The memories window `Form18` ("Memorie"): the ten memories and the
// time-value-of-money registers.
#pragma once

#include "core/form.h"

namespace nubo {

class Program;

class MemoriesWindow : public Form {
public:
    explicit MemoriesWindow(Program& program);
    // Redraws every value from the calculator state.
    void refresh();

private:
    void build();

    Program& program_;
};

}  // namespace nubo
