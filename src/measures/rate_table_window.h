// The rate table windows: `Form9` ("Cambio valute", the currencies, file
// "cambi.vmc") and `Form10` ("Altro", the user's own quantities, file
// "altro.vmc"). Each first asks whether to show its table of twenty names and
// rate texts; the unit conversion window converts with the texts as they
// stand, unsaved edits included, and loads the window unseen when it needs them.
#pragma once

#include <string>

#include "core/form.h"
#include "measures/rate_tables.h"

namespace nubo {

class Program;

class RateTableWindow : public Form {
public:
    // `currencies` chooses `Form9` (with "Ripristina") or `Form10`.
    RateTableWindow(Program& program, bool currencies);

    // The names and rate texts as they stand; loads the window unseen first.
    std::string entryName(int k);
    std::string rateText(int k);
    // Puts the window where the unit conversion window is and shows it.
    void showAt(const Form& beside);

    static constexpr int questionHeight = 612, tableHeight = 5550, shrunkHeight = 1020;

private:
    void build();
    void wire();
    void applyCaptions();
    void readFile();
    void save();
    void putTable(const measures::RateTable& table);
    measures::RateTable tableInBoxes() const;

    Program& program_;
    bool currencies_;
    measures::RateFileSpec file_;
};

}  // namespace nubo
