// The save dialog `Form8`: the pages of the algebraic keypad into a formula
// file "*.fml" with its flags file (key "sa&lva" of the algebraic keypad), or
// the notes text into a "*.txt" file (menu "&Salva" of the notes window).
#pragma once

#include "files/file_dialog.h"

namespace nubo {

class SaveFormulasDialog : public FileDialog {
public:
    enum class Mode { Formulas, Notes };
    explicit SaveFormulasDialog(Program& program);

    void runFor(Mode mode);

private:
    void addOwnControls() override;
    void prepare() override;
    void accept() override;
    bool saveFormulas();

    Mode mode_ = Mode::Formulas;
};

}  // namespace nubo
