// The controls and menus of the calculator's main window, as drawn at design
// time. The program's Load handler adjusts captions and visibility afterwards.
#pragma once

#include "core/form.h"

namespace nubo {

// Sets the window properties of `form` and creates every control and menu of
// the main window. Call once, on an empty form.
void buildForm1Layout(Form& form);

}  // namespace nubo
