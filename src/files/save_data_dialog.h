// The save dialog `Form38` of the key "salva" (F2): writes the calculator
// state into a data file "*.95d".
#pragma once

#include "files/file_dialog.h"

namespace nubo {

class SaveDataDialog : public FileDialog {
public:
    explicit SaveDataDialog(Program& program);

private:
    void prepare() override;
    void accept() override;
};

}  // namespace nubo
