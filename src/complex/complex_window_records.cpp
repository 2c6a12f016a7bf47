// The complex number window's records of the state file: read when the window
// opens and written when it closes, both only while "&Salva in uscita" is checked.
#include <string>

#include "complex/complex_window.h"
#include "complex/tool_numbers.h"
#include "complex/state_file_records.h"
#include "matrices/window_records.h"
#include "files/tool_records.h"
#include "shell/program.h"

namespace nubo {

// Gathers the stack, last x, the entry texts, the flags and the captions of the named display
// controls into one record set.
ComplexWindowRecords ComplexWindow::toRecords() const {
    ComplexWindowRecords r;
    for (std::size_t k = 0; k < 8; ++k) {
        r.angle[k] = complexStack[k].angle;
        r.modulus[k] = complexStack[k].modulus;
        const std::string level = std::to_string(k);
        // Captions are interleaved: level k's left part is at 2k and its right part at 2k + 1, so
        // level 3 uses entries 6 and 7.
        r.stackCaptions[2 * k] = find("stac" + level + "x")->caption;
        r.stackCaptions[2 * k + 1] = find("stac" + level + "y")->caption;
    }
    r.lastXAngle = complexLastX.angle;
    r.lastXModulus = complexLastX.modulus;
    r.changeGuard = changeGuard;
    r.lastFormatValue = lastFormatValue_;
    r.lastFormatText = lastFormatText_;
    r.complexLiftArmed = complexLiftArmed ? 1 : 0;
    // memoryFlag is kept under the record name memoryKeyUsed, narrowed to 16 bits.
    r.memoryKeyUsed = static_cast<int16_t>(memoryFlag);
    r.modulusText = modulusText;
    r.angleText = angleText;
    r.realText = realText;
    r.imagText = imagText;
    r.memoryKeyMode = static_cast<int16_t>(memoryKeyMode);
    r.errorKind = static_cast<int16_t>(errorKind);
    r.moreFunctions = moreFunctions;
    // The mode is stored as one flag, and fromRecords sets both option buttons from it.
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
    // Any value outside 0..2 becomes 0, no memory key pending. For example, 5 gives 0.
    memoryKeyMode = r.memoryKeyMode >= 0 && r.memoryKeyMode <= 2 ? r.memoryKeyMode : 0;
    errorKind = r.errorKind;
    moreFunctions = r.moreFunctions;
    // The two buttons are set opposite to each other, so exactly one mode is selected.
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
    // Runs after the texts and options are restored: the degree, minute and second pieces are
    // rebuilt from the restored angle text, then the visible set is chosen for the restored mode.
    showDegreesMinutesSeconds(fieldValue(angleText));
    applyModeVisibility();
}

void ComplexWindow::readRecords() {
    // Field changes while the records are applied are the program's, not typing.
    changeGuard = true;
    // The records start as the current state and are handed over by reference. The window changes
    // only when readStateRecords returns true. The current caption, which applyCaptions sets, is
    // what is passed to it.
    ComplexWindowRecords records = toRecords();
    if (readStateRecords(program_, caption, records)) fromRecords(records);
    // Cleared even when nothing was read, so later field changes count as typing again.
    changeGuard = false;
}

// Writes a snapshot of the current state under toolStateFileName.
void ComplexWindow::writeRecords() { writeWindowRecords(program_, toolStateFileName, toRecords()); }

}  // namespace nubo
