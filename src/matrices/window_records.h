// Reading and writing one tool window's records in a 25-byte record file of
// the data folder (the state file nubo.mcd, or the vector window's ".mcd").
// The rest of the file is kept as it is: the file is read whole, the window's
// records are changed and the file is written back whole.
#pragma once

#include <string>

#include "core/recordfile.h"
#include "files/record_fields.h"
#include "rpn/main_window.h"
#include "shell/program.h"

namespace nubo {

// Shows text 4025 ("Impossibile aprire il file!").
inline void reportFileFailure(Program& program) {
    program.platform().setMousePointer(MousePointer::Default);
    program.platform().messageBox(program.text(4025), MsgButtons::Ok, MsgIcon::Exclamation,
                                  program.mainWindow().caption);
}

// Fills `records` from the file where it can; a field that cannot be read
// keeps its value. False (with the message shown) when the file exists but
// cannot be read.
template <typename Records>
bool readWindowRecords(Program& program, const std::string& fileName, Records& records) {
    program.platform().setMousePointer(MousePointer::Hourglass);
    RecordFile file(stateRecordLength);
    if (!file.load(program.platform().dataDir() / fileName)) {
        reportFileFailure(program);
        return false;
    }
    FieldReader reader(file);
    records.read(reader);
    program.platform().setMousePointer(MousePointer::Default);
    return true;
}

template <typename Records>
void writeWindowRecords(Program& program, const std::string& fileName, const Records& records) {
    program.platform().setMousePointer(MousePointer::Hourglass);
    const auto path = program.platform().dataDir() / fileName;
    RecordFile file(stateRecordLength);
    // A file that cannot be read is not replaced: the other windows' records would be lost.
    if (!file.load(path)) return reportFileFailure(program);
    FieldWriter writer(file);
    records.write(writer);
    if (!writer.ok() || !file.save(path)) return reportFileFailure(program);
    program.platform().setMousePointer(MousePointer::Default);
}

}  // namespace nubo
