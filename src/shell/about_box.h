// The about box `Form15`.
#pragma once

#include "core/form.h"

namespace nubo {

class Program;

class AboutBox : public Form {
public:
    explicit AboutBox(Program& program);
    // "Versione ", major, ".", minor, ".", revision, " (32 Bit)", each number in
    // the plain number-to-text form with its leading blank.
    static std::string versionLine(int major, int minor, int revision);

private:
    void build();

    Program& program_;
};

}  // namespace nubo
