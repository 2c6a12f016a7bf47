// The splash window `Form35`, shown while the program starts.
#pragma once

#include "core/form.h"

namespace nubo {

class Form35 : public Form {
public:
    Form35();
};

}  // namespace nubo
