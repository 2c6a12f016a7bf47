// The complex number window's records of the state file: read when the window
// opens and written when it closes, both only while "&Salva in uscita" is checked.
#include <string>

#include "complex/complex_window.h"
#include "complex/tool_numbers.h"
#include "core/recordfile.h"
#include "files/record_fields.h"
#include "files/tool_records.h"
#include "shell/program.h"

namespace nubo {

namespace {
const char* const stateFileName = "nubo.mcd";
}  // namespace

ComplexWindowRecords ComplexWindow::toRecords() const {
    ComplexWindowRecords r;
    for (std::size_t k = 0; k < 8; ++k) {
        r.angle[k] = complexStack[k].angle;
        r.modulus[k] = complexStack[k].modulus;
        const std::string level = std::to_string(k);
        r.stackCaptions[2 * k] = find("stac" + level + "x")->caption;
        r.stackCaptions[2 * k + 1] = find("stac" + level + "y")->caption;
    }
    r.lastXAngle = complexLastX.angle;
    r.lastXModulus = complexLastX.modulus;
    r.changeGuard = changeGuard;
    r.lastFormatValue = lastFormatValue_;
    r.lastFormatText = lastFormatText_;
    r.complexLiftArmed = complexLiftArmed ? 1 : 0;
    r.memoryKeyUsed = static_cast<int16_t>(memoryFlag);
    r.modulusText = modulusText;
    r.angleText = angleText;
    r.realText = realText;
    r.imagText = imagText;
    r.memoryKeyMode = static_cast<int16_t>(memoryKeyMode);
    r.errorKind = static_cast<int16_t>(errorKind);
    r.moreFunctions = moreFunctions;
    r.polarMode = polarMode();
    r.vettoreText = find("vettore")->caption;
    r.realeText = find("reale")->caption;
    r.angoloText = find("angolo")->caption;
    r.immaginarioText = find("immaginario")->caption;
    r.icsCaption = find("ics")->caption;
    r.ipsCaption = find("ips")->caption;
    r.vetCaption = find("vet")->caption;
    r.angCaption = find("ang")->caption;
    return r;
}

void ComplexWindow::fromRecords(const ComplexWindowRecords& r) {
    for (std::size_t k = 0; k < 8; ++k) {
        complexStack[k] = {r.modulus[k], r.angle[k]};
        const std::string level = std::to_string(k);
        control("stac" + level + "x").caption = r.stackCaptions[2 * k];
        control("stac" + level + "y").caption = r.stackCaptions[2 * k + 1];
    }
    complexLastX = {r.lastXModulus, r.lastXAngle};
    lastFormatValue_ = r.lastFormatValue;
    lastFormatText_ = r.lastFormatText;
    complexLiftArmed = r.complexLiftArmed != 0;
    memoryFlag = r.memoryKeyUsed;
    modulusText = r.modulusText;
    angleText = r.angleText;
    realText = r.realText;
    imagText = r.imagText;
    memoryKeyMode = r.memoryKeyMode >= 0 && r.memoryKeyMode <= 2 ? r.memoryKeyMode : 0;
    errorKind = r.errorKind;
    moreFunctions = r.moreFunctions;
    control("Option1").value = r.polarMode ? 1 : 0;
    control("Option2").value = r.polarMode ? 0 : 1;
    control("vettore").caption = r.vettoreText;
    control("reale").caption = r.realeText;
    control("angolo").caption = r.angoloText;
    control("immaginario").caption = r.immaginarioText;
    control("ics").caption = r.icsCaption;
    control("ips").caption = r.ipsCaption;
    control("vet").caption = r.vetCaption;
    control("ang").caption = r.angCaption;
    showDegreesMinutesSeconds(fieldValue(angleText));
    applyModeVisibility();
}

void ComplexWindow::readRecords() {
    Platform& platform = program_.platform();
    platform.setMousePointer(MousePointer::Hourglass);
    changeGuard = true;
    RecordFile file(stateRecordLength);
    std::string error;
    const bool opened = file.load(platform.dataDir() / stateFileName, &error);
    ComplexWindowRecords records = toRecords();
    bool clean = opened;
    // A file that ends before the window's records never held them: the window starts afresh.
    if (opened && file.recordCount() >= ComplexWindowRecords::first) {
        FieldReader in(file);
        records.read(in);
        clean = in.clean();
        fromRecords(records);
    }
    changeGuard = false;
    platform.setMousePointer(MousePointer::Default);
    if (!clean) platform.messageBox(program_.text(4025), MsgButtons::Ok, MsgIcon::Exclamation, caption);
}

void ComplexWindow::writeRecords() {
    Platform& platform = program_.platform();
    platform.setMousePointer(MousePointer::Hourglass);
    const std::filesystem::path path = platform.dataDir() / stateFileName;
    RecordFile file(stateRecordLength);
    bool ok = file.load(path);
    if (ok) {
        FieldWriter out(file);
        toRecords().write(out);
        ok = out.ok() && file.save(path);
    }
    platform.setMousePointer(MousePointer::Default);
    if (!ok) platform.messageBox(program_.text(4025), MsgButtons::Ok, MsgIcon::Exclamation, caption);
}

}  // namespace nubo
