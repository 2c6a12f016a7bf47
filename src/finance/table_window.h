// The table window `Form27`: the amortization plan or the list of cash flows
// drawn as printed text, about twenty rows at a time, with the bar
// `verticale` choosing the first row.
#pragma once

#include "core/form.h"
#include "core/tab_page.h"

namespace nubo {

class Program;
struct OutputSettings;

class TableWindow : public Form {
public:
    TableWindow(Program& program, OutputSettings& settings);

    // Loads the window when needed, shows it with the bar at its top and draws
    // the kind of table `settings.tableKind` names.
    void open();
    // Clears the window and draws the heading and the rows firstRow..lastRow again.
    void redraw();

    // Layout of the drawn text, in twips: the print position starts at the
    // margin, one character cell of the table font per tab position.
    static constexpr int margin = 40, cellTwips = 80, lineTwips = 230;

private:
    void build();
    void scrolled();
    // The heading of both kinds, and the window's size for the kind.
    void drawTableHeading(TabPage& page, int kind);
    void paint(const TabPage& page);

    Program& program_;
    OutputSettings& settings_;
};

}  // namespace nubo
