// The equation window's records of the state file: read when the window
// opens and written when it closes, both only while "&Salva in uscita" is checked.
#include <algorithm>
#include <string>

#include "complex/tool_numbers.h"
#include "complex/state_file_records.h"
#include "matrices/window_records.h"
#include "equations/equation_window.h"
#include "files/tool_records.h"
#include "shell/program.h"

namespace nubo {

namespace {

// The upper coefficient boxes a..e as buildLayout names them.
const char* const boxNames[5] = {"Text1", "Text2", "Text3", "Text4", "Text5"};
// Keys whose visibility is stored, in the order of keyVisible; mem1 and copia1a are left out
// because fromRecords shows them with the first row.
const char* const storedKeys[10] = {"mem2", "mem3", "mem4", "copia1b", "copia2a",
                                    "copia2b", "copia3a", "copia3b", "copia4a", "copia4b"};
// Parts whose visibility is stored; entry 0 also rules the first row's keys, and entry 5, Frame1,
// the window height.
const char* const partNames[6] = {"primo", "secondo", "terzo", "quarto", "Label10", "Frame1"};

// The value of a number shown with the regional separators ("1,234.50").
double shownValue(std::string text, const NumberSeparators& separators) {
    // Thousands separators are removed before fieldValue reads the rest: "1,234.50" becomes
    // "1234.50". The search resumes at the erase point, since the text after the erased separator
    // moves there.
    if (!separators.thousands.empty()) {
        for (std::size_t at = text.find(separators.thousands); at != std::string::npos;
             at = text.find(separators.thousands, at))
            text.erase(at, separators.thousands.size());
    }
    return fieldValue(text);
}

}  // namespace

// Gathers the records from the fields and controls; readRecords also passes this as the starting
// value of the records it reads.
EquationWindowRecords EquationWindow::toRecords() const {
    EquationWindowRecords r;
    r.lastRootText = lastRootText_;
    r.lastRootValue = lastRootValue_;
    // Narrowed to 16 bits; fromRecords accepts only 0 to 4 and takes anything else as 0.
    r.selectedRoot = static_cast<int16_t>(selectedRoot);
    for (std::size_t k = 0; k < 4; ++k) {
        r.polar[2 * k] = rootPolar[k].modulus;
        r.polar[2 * k + 1] = rootPolar[k].angle;
        r.rootReal[k] = roots[k].re;
        r.rootImag[k] = roots[k].im;
        const std::string n = std::to_string(k + 1);
        r.solutions[k] = {find("sol" + n)->caption, find("sol" + n)->visible};
    }
    r.quadraticImag = lastImagMagnitude;
    r.echoValue = lastEchoValue_;
    r.echoText = lastEchoText_;
    // Flags are stored as -1 for true and 0 for false.
    r.compactLayout = compactLayout ? -1 : 0;
    r.coefficientEdited = coefficientEdited ? -1 : 0;
    // Only a16 of the solver's copy is stored; fromRecords rebuilds the whole copy from the
    // coefficient texts.
    r.savedA16 = savedCoefficients[maxPolynomialDegree];
    r.breakRequested = breakRequested ? -1 : 0;
    r.lowerPartShown = find("Frame1")->visible ? -1 : 0;
    for (std::size_t i = 0; i <= maxPolynomialDegree; ++i)
        r.coefficientTexts[i] = find("Text6", static_cast<int>(i))->caption;
    for (std::size_t i = 0; i < maxPolynomialDegree; ++i) {
        r.realTexts[i] = find("Text7", static_cast<int>(i))->caption;
        r.imagTexts[i] = find("Text8", static_cast<int>(i))->caption;
    }
    for (std::size_t k = 0; k < 5; ++k) r.boxTexts[k] = find(boxNames[k])->caption;
    for (std::size_t k = 0; k < r.echoLabels.size(); ++k) {
        const Control* c = find("Label" + std::to_string(EquationWindowRecords::echoLabelNumbers[k]));
        // The left edge is stored as a double and clamped to 0..30000 when read back.
        r.echoLabels[k] = {c->caption, static_cast<double>(c->left), c->visible};
    }
    for (std::size_t k = 0; k < 10; ++k) r.keyVisible[k] = find(storedKeys[k])->visible;
    for (std::size_t k = 0; k < 6; ++k) r.partVisible[k] = find(partNames[k])->visible;
    return r;
}

void EquationWindow::fromRecords(const EquationWindowRecords& r) {
    selectedRoot = r.selectedRoot >= 0 && r.selectedRoot <= 4 ? r.selectedRoot : 0;
    for (std::size_t k = 0; k < 4; ++k) {
        rootPolar[k] = {r.polar[2 * k], r.polar[2 * k + 1]};
        roots[k] = {r.rootReal[k], r.rootImag[k]};
        const std::string n = std::to_string(k + 1);
        // A pair such as "-1.047275741 + 1.135939889i" does not fit its record:
        // the text is made again from the parts kept whole.
        const bool solved = !r.solutions[k].caption.empty();
        // The stored caption only says whether the row was solved; the shown text comes from the
        // stored parts through rootText.
        control("sol" + n).caption = solved ? rootText(roots[k]) : std::string();
        control("sol" + n).visible = r.solutions[k].visible;
    }
    lastRootText_ = r.lastRootText;
    lastRootValue_ = r.lastRootValue;
    lastImagMagnitude = r.quadraticImag;
    lastEchoValue_ = r.echoValue;
    lastEchoText_ = r.echoText;
    coefficientEdited = r.coefficientEdited != 0;
    const NumberSeparators separators = program_.separators();
    for (std::size_t i = 0; i <= maxPolynomialDegree; ++i) {
        control("Text6", static_cast<int>(i)).caption = r.coefficientTexts[i];
        // Values are read back from the texts with the current separators, so that number and text
        // agree.
        coefficients[i] = shownValue(r.coefficientTexts[i], separators);
    }
    // The solver's copy starts equal to the restored coefficients.
    savedCoefficients = coefficients;
    for (std::size_t i = 0; i < maxPolynomialDegree; ++i) {
        Control& real = control("Text7", static_cast<int>(i));
        Control& imag = control("Text8", static_cast<int>(i));
        real.caption = r.realTexts[i];
        imag.caption = r.imagTexts[i];
        // A result box with no text stays hidden, and its root counts as shown when either part
        // has text.
        real.visible = !real.caption.empty();
        imag.visible = !imag.caption.empty();
        lowerRootShown[i] = real.visible || imag.visible;
        lowerRoots[i] = {shownValue(real.caption, separators), shownValue(imag.caption, separators)};
    }
    for (std::size_t k = 0; k < 5; ++k) control(boxNames[k]).caption = r.boxTexts[k];
    for (std::size_t k = 0; k < r.echoLabels.size(); ++k) {
        Control& c = control("Label" + std::to_string(EquationWindowRecords::echoLabelNumbers[k]));
        // Only some echo labels have stored captions; the others keep the captions they have, and
        // all get place and visibility.
        if (EquationWindowRecords::echoCaptionStored(k)) c.caption = r.echoLabels[k].caption;
        c.left = static_cast<int>(std::clamp(r.echoLabels[k].left, 0.0, 30000.0));
        c.visible = r.echoLabels[k].visible;
    }
    // Runs after the captions are restored, since term widths are measured from them.
    for (int k = 0; k < 5; ++k) styleEchoTerm(k);
    for (std::size_t k = 0; k < 10; ++k) control(storedKeys[k]).visible = r.keyVisible[k];
    for (std::size_t k = 0; k < 6; ++k) control(partNames[k]).visible = r.partVisible[k];
    // The first row's own keys are shown with it.
    control("mem1").visible = control("copia1a").visible = r.partVisible[0];
    // An open lower part needs the taller window, unless the compact layout is on.
    if (r.partVisible[5] && !compactLayout) height = lowerMenuHeight;
}

void EquationWindow::readRecords() {
    EquationWindowRecords records = toRecords();
    // The current state is the starting value; it changes only when readStateRecords reports
    // success.
    if (readStateRecords(program_, caption, records)) fromRecords(records);
}

void EquationWindow::writeRecords() { writeWindowRecords(program_, toolStateFileName, toRecords()); }

}  // namespace nubo
