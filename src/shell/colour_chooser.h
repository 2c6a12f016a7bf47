// The colour chooser `colori`: the colour model of hue, saturation and
// luminosity on a 0-240 scale, and the modal window built on it.
#pragma once

#include <string>
#include <vector>

#include "core/form.h"

namespace nubo {

class Program;

struct Rgb {
    int r = 0, g = 0, b = 0;  // 0..255
    bool operator==(const Rgb&) const = default;
};

struct Hsl {
    int h = 0, s = 0, l = 0;  // 0..240
    bool operator==(const Hsl&) const = default;
};

// The pure hue H (0..240, values outside are clamped): red at 0 and 240,
// yellow 40, green 80, cyan 120, blue 160, magenta 200; between them one
// component moves by floor(6.38 t + 0.5) over t = 0..40.
Rgb hueColour(int h);
// Moves every component towards the grey 127: S 240 leaves the colour as it
// is, S 0 gives grey. S is clamped to 0..240.
Rgb applySaturation(Rgb colour, int s);
// L 120 leaves `base` as it is; below towards black (0), above towards white
// (240). L is clamped to 0..240.
Rgb applyLuminosity(Rgb base, int l);
// The three steps above in order.
Rgb hslToRgb(int h, int s, int l);
// The usual hue, saturation and lightness model on the 0..240 scale, the
// luminosity being (largest + smallest) * 120 / 255, all rounded. Greys have
// saturation 0 and hue 0 (they have no hue of their own).
Hsl rgbToHsl(Rgb colour);

// Colour values are &H00BBGGRR.
Colour toColour(Rgb colour);
// System colours give their classic default (the button face is light grey).
Rgb fromColour(Colour colour);

// The modal colour chooser. Controls: the hue and saturation field `campo`
// (hue along the width, 11.06 twips a unit; saturation 240 at the top, 11.81
// twips a unit downwards) with its cross marker; the luminosity strip
// `striscia` (241 lines, 240 at the top, 14.785 twips a unit) with the arrow
// `freccia`; the boxes `ton`, `sat`, `lum` (0..240) and `ROSSO`, `VERDE`,
// `BLUE` (0..255); the preview `anteprima`; the keys `ok` and `annulla`.
class ColourChooser : public Form {
public:
    explicit ColourChooser(Program& program);

    // Loads the window, shows `initial` and runs the window modally. Returns
    // the preview colour after "OK"; `initial` after the cancel key, Escape or
    // the close box.
    Colour choose(Colour initial);

    // Field geometry, in twips.
    static constexpr double hueTwips = 11.06, saturationTwips = 11.81, luminosityTwips = 14.785;

private:
    void build();
    void hslBoxChanged(const std::string& box, int& value);
    void rgbBoxChanged(const std::string& box);
    // Hue, saturation and luminosity follow a colour given in red, green and
    // blue; the preview shows that colour exactly.
    void followRgb(Rgb colour);
    void showRgbBoxes(Rgb colour);
    void setPreview(Rgb colour);
    void drawField();
    const std::vector<DrawOp>& fieldCells();
    void drawStrip(Rgb base);
    void placeArrow();
    void fieldDrag(double x, double y);
    void stripDrag(double y);
    void resetToLoadState();

    Program& program_;
    std::vector<DrawOp> fieldCells_;  // the colour image of `campo`, without the marker
    int h_ = 120, s_ = 120, l_ = 120;
    bool markerShown_ = true;
    bool fieldDragging_ = false;
    bool stripDragging_ = false;
    // Guards: writing a box fires its Change like typing does.
    bool writingRgbBoxes_ = false;  // the program is filling ROSSO, VERDE, BLUE
    bool hslFromRgb_ = false;       // ton, sat, lum follow what was typed in ROSSO, VERDE, BLUE
    bool confirmed_ = false;
};

}  // namespace nubo
