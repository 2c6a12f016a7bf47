// The load dialog `Form37` of the key "apri" (F3): reads the calculator state
// from a data file "*.95d".
#pragma once

#include "files/file_dialog.h"

namespace nubo {

class OpenDataDialog : public FileDialog {
public:
    explicit OpenDataDialog(Program& program);

private:
    void prepare() override;
    void accept() override;
};

}  // namespace nubo
