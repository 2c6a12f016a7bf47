// Reading one tool window's records of the state file nubo.mcd, with the
// hourglass pointer and text 4025 when the file or any of the records cannot
// be read (writing: writeWindowRecords of matrices/window_records.h).
#pragma once

#include <string>

#include "core/recordfile.h"
#include "files/record_fields.h"
#include "shell/program.h"

namespace nubo {

inline constexpr const char* toolStateFileName = "nubo.mcd";

// Reads `records` (a structure of files/tool_records.h) over the values it
// holds. False when nothing was read: no file, or a file that ends before
// these records (the window never wrote them).
template <class Records>
bool readStateRecords(Program& program, const std::string& title, Records& records) {
    Platform& platform = program.platform();
    platform.setMousePointer(MousePointer::Hourglass);
    RecordFile file(stateRecordLength);
    const bool opened = file.load(platform.dataDir() / toolStateFileName);
    bool clean = opened;
    bool read = false;
    if (opened && file.recordCount() >= Records::first) {
        FieldReader in(file);
        records.read(in);
        clean = in.clean();
        read = true;
    }
    platform.setMousePointer(MousePointer::Default);
    if (!clean) platform.messageBox(program.text(4025), MsgButtons::Ok, MsgIcon::Exclamation, title);
    return read;
}

}  // namespace nubo
