// The load dialog `Form7`: a formula file "*.fml" into the algebraic keypad's
// pages from the page named in the box `numero` (key "&apri" of the algebraic
// keypad), or a "*.txt" file into the notes window (its menu "&Apri").
// Loaded pages start with their check flags clear, so the formulas are
// checked again before they are computed.
#pragma once

#include "files/file_dialog.h"

namespace nubo {

class OpenFormulasDialog : public FileDialog {
public:
    enum class Mode { Formulas, Notes };
    explicit OpenFormulasDialog(Program& program);

    void runFor(Mode mode);

private:
    void addOwnControls() override;
    void prepare() override;
    void accept() override;
    // 0 loaded, 1 read in part (the file set aside), -1 failed.
    int loadFormulas(const std::string& path);

    Mode mode_ = Mode::Formulas;
};

}  // namespace nubo
