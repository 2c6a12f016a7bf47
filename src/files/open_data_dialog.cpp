#include "files/open_data_dialog.h"

#include "files/state_file.h"
#include "shell/program.h"

namespace nubo {

OpenDataDialog::OpenDataDialog(Program& program) : FileDialog(program, "Form37", false) {}

void OpenDataDialog::prepare()
{
    caption = program_.text(8502);
    control("carica").caption = program_.text(8500);
}

void OpenDataDialog::accept()
{
    program_.playKeySound();
    const std::string path = pathToOpen();
    if (path.empty()) return;
    Platform& p = program_.platform();
    p.setMousePointer(MousePointer::Hourglass);
    auto result = program_.stateFile().loadDataFile(path);
    p.setMousePointer(MousePointer::Default);
    // A file that could not be taken whole has changed nothing: the dialog
    // stays open for another choice.
    if (result == StateFile::DataLoad::Loaded)
        close();
}

}  // namespace nubo
