// The output dialog `Form25`: a heading for the printout and the choice of
// printing, showing on the screen, writing a CSV file or cancelling, for the
// amortization plan and for the list of cash flows.
#pragma once

#include <optional>
#include <string>

#include "core/form.h"

namespace nubo {

class Program;

// What the main window keeps of the output choices while the program runs (not saved).
struct OutputSettings {
    std::string printHeading;
    int16_t outputCancelled = 0;  // 1: left with "&Annulla" or the close box
    int16_t outputToScreen = 0;   // 1: "&Video", 0: "&Stampa"
    int16_t outputToFile = 0;     // 1: "CSV"
    int16_t sortByDate = 0;       // "in ordine di data", 0 or 1
    int16_t tableKind = 0;        // the table window shows 0 the plan, 1 the cash flows
    int16_t firstRow = 1, lastRow = 20;

    std::optional<double> field(const std::string& name) const;
};

class AmortizationOutputDialog : public Form {
public:
    AmortizationOutputDialog(Program& program, OutputSettings& settings);

    // Shows the dialog modally; afterwards `settings` says what was chosen.
    void choose();

private:
    void build();
    void leave(int toScreen, int toFile);

    Program& program_;
    OutputSettings& settings_;
};

}  // namespace nubo
