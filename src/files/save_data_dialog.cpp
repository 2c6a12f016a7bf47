#include "files/save_data_dialog.h"

#include "files/state_file.h"
#include "shell/program.h"

namespace nubo {

SaveDataDialog::SaveDataDialog(Program& program) : FileDialog(program, "Form38", true) {}

void SaveDataDialog::prepare()
{
    caption = program_.text(8504);
    control("salva").caption = program_.text(8503);
}

void SaveDataDialog::accept()
{
    program_.playKeySound();
    auto path = typedPath(".95d");
    if (path.empty() || !confirmOverwrite(path))
        return;
    Platform& p = program_.platform();
    p.setMousePointer(MousePointer::Hourglass);
    bool saved = program_.stateFile().saveDataFile(path);
    p.setMousePointer(MousePointer::Default);
    // A failed save keeps the dialog open, so another name or folder can be tried.
    if (saved)
        close();
}

}  // namespace nubo
