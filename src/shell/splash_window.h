// The splash window `Form35`, shown while the program starts.
#pragma once

#include "core/form.h"

namespace nubo {

class SplashWindow : public Form {
public:
    SplashWindow();
};

}  // namespace nubo
