#include "shell/splash_window.h"

namespace nubo {

namespace {
constexpr Colour darkBlue = 0x00C00000, red = 0x000000FF, navy = 0x00800000;
}

SplashWindow::SplashWindow() : Form("Form35") {
    caption = "Nubo!";
    width = 3576;
    height = 1620;
    controlBox = false;
    minButton = false;
    showInTaskbar = false;
    enabled = false;
    borderless = true;  // no title bar or frame: only the blue field with the title
    backColour = darkBlue;
    // The title twice: the navy shadow 80 twips to the left and 120 lower, under the red.
    for (auto [name, left, top, colour] : {std::tuple{"ombra", 160, 360, navy}, std::tuple{"titolo", 240, 240, red}}) {
        Control& l = add(ControlKind::Label, name, -1, left, top, 3000, 700, "Nubo!");
        l.transparent = true;
        l.alignment = Alignment::Center;
        l.foreColour = colour;
        l.font.size = 28.8;
        l.font.bold = true;
    }
}

}  // namespace nubo
