/*
 * A colour chooser dialog with hue, saturation and luminosity in 0 to 240 and red, green and blue
 * in 0 to 255. The six text boxes hold the values: mouse drags on the field or strip write box
 * text, and each box's Change handler updates h_, s_ or l_, redraws, and refreshes the other set
 * of boxes and the preview. hslFromRgb_ and writingRgbBoxes_ are set around programmatic writes so
 * that one set updating the other is not written back. choose loads the form, shows the initial
 * colour, runs it modally and returns the preview colour only after OK.
 */
#include "shell/colour_chooser.h"

#include <algorithm>
#include <cmath>

#include "core/checked_cast.h"
#include "shell/program.h"

namespace nubo {

namespace {

// Halves round up, even below zero: 2.5 gives 3 and -2.5 gives -2.
int roundHalfUp(double x) { return clampToInteger<int>(std::floor(x + 0.5)); }

// One component of a hue ramp: 0 at t = 0, 255 at t = 40.
int ramp(int t) { return roundHalfUp(6.38 * t); }

// HSL values run from 0 to 240.
int clampUnit(int v) { return std::clamp(v, 0, 240); }

// The number a box starts with, as the user typed it: blanks, a sign, digits;
// anything else ends it. "" and "abc" are 0. Large values saturate, so that
// clamping to the box's limit still sees them as too large.
int leadingNumber(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    int value = 0;
    // Capping each step at 1000000 keeps value * 10 within int, so "99999999" reads as 1000000.
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        value = std::min(value * 10 + (text[i] - '0'), 1000000);
    return negative ? -value : value;
}

// Layout, twips. The strip starts half an arrow below the arrow's top at
// luminosity 240, so the arrow's middle points at the line it sets.
constexpr int arrowTopAtFull = 112, arrowWidth = 195, arrowHeight = 240;
// fieldTop is 112 + 120 = 232, level with the top of the ton box in boxRows.
constexpr int fieldLeft = 120, fieldTop = arrowTopAtFull + arrowHeight / 2;
constexpr int fieldWidth = 2665, fieldHeight = 2846;  // 241 units of 11.06 and 11.81 twips
constexpr int stripLeft = fieldLeft + fieldWidth + 120, stripTop = fieldTop, stripWidth = 240;
constexpr int stripHeight = 3563;  // 241 lines 14.785 twips apart
constexpr int arrowLeft = stripLeft + stripWidth + 15;
constexpr int captionLeft = 3450, captionWidth = 1050, boxLeft = 4530, boxWidth = 525, boxHeight = 285;
constexpr int keyWidth = 1605, keyHeight = 360;
constexpr int windowClientWidth = boxLeft + boxWidth + 120, windowClientHeight = 3915;
constexpr int fieldColumns = 40, fieldRows = 24;  // cells of 6 hue units by 10 saturation units
constexpr int markerArm = 90;
constexpr Colour markerColour = 0x00000000;

// One HSL or RGB text box: its control name, the text id for the caption label named nome_ plus
// that name, and its top; the label sits 30 twips lower.
struct BoxRow {
    const char* box;
    int textId;
    int top;
};
constexpr BoxRow boxRows[] = {
    {"ton", 16000, 232}, {"sat", 16001, 592}, {"lum", 16002, 952},
    {"ROSSO", 16003, 1432}, {"VERDE", 16004, 1792}, {"BLUE", 16005, 2152},
};

}  // namespace

// Six segments of 40 units each raise or lower one component with ramp while the others stay at 0
// or 255. h 60 gives {255 - ramp(20), 255, 0} = {127, 255, 0}, since 6.38 * 20 = 127.6 rounds to
// 128; h 240 gives the same colour as 0.
Rgb hueColour(int h) {
    h = clampUnit(h);
    if (h <= 40) return {255, ramp(h), 0};
    if (h <= 80) return {255 - ramp(h - 40), 255, 0};
    if (h <= 120) return {0, 255, ramp(h - 80)};
    if (h <= 160) return {0, 255 - ramp(h - 120), 255};
    if (h <= 200) return {ramp(h - 160), 0, 255};
    return {255, 0, 255 - ramp(h - 200)};
}

Rgb applySaturation(Rgb colour, int s) {
    s = clampUnit(s);
    // Each component moves towards 127 in proportion to 240 - s: s 240 keeps it, s 0 gives 127,
    // and 255 at s 120 gives 255 - 0.5 * 128 = 191.
    auto towardsGrey = [s](int c) { return roundHalfUp(c - (240.0 - s) / 240.0 * (c - 127)); };
    return {towardsGrey(colour.r), towardsGrey(colour.g), towardsGrey(colour.b)};
}

Rgb applyLuminosity(Rgb base, int l) {
    l = clampUnit(l);
    auto shade = [l](int c) {
        // Up to 120 the component is scaled towards 0, and above 120 it is blended towards 255: l
        // 0 gives 0, l 120 keeps it, l 240 gives 255, and 0 at l 180 gives 127.5, rounded to 128.
        return l <= 120 ? roundHalfUp(c * l / 120.0) : roundHalfUp(c + (l - 120) * (255.0 - c) / 120.0);
    };
    return {shade(base.r), shade(base.g), shade(base.b)};
}

Rgb hslToRgb(int h, int s, int l) { return applyLuminosity(applySaturation(hueColour(h), s), l); }

// l comes from the sum of the highest and lowest components and s from their span; a grey returns
// with only l set. For {255, 0, 128}: sum 255 gives l 120, span 255 gives s 240, and red being
// highest with g < b gives sixths -128/255 + 6, about 5.498, so h 220.
Hsl rgbToHsl(Rgb colour) {
    const int hi = std::max({colour.r, colour.g, colour.b});
    const int lo = std::min({colour.r, colour.g, colour.b});
    const int sum = hi + lo;
    Hsl out;
    out.l = roundHalfUp(sum * 120.0 / 255.0);
    if (hi == lo) return out;
    const double span = hi - lo;
    out.s = roundHalfUp(span * 240.0 / (sum <= 255 ? sum : 510 - sum));
    double sixths;
    // Adding 6 when g < b keeps the hue positive, within 0 to 240 once multiplied by 40.
    if (hi == colour.r) sixths = (colour.g - colour.b) / span + (colour.g < colour.b ? 6 : 0);
    else if (hi == colour.g) sixths = 2 + (colour.b - colour.r) / span;
    else sixths = 4 + (colour.r - colour.g) / span;
    out.h = roundHalfUp(sixths * 40);
    return out;
}

Colour toColour(Rgb colour) {
    auto byte = [](int c) { return static_cast<Colour>(std::clamp(c, 0, 255)); };
    // Red goes in the low byte, green in the next and blue in the third, each clamped to 0..255.
    return byte(colour.r) | byte(colour.g) << 8 | byte(colour.b) << 16;
}

Rgb fromColour(Colour colour) {
    if (isSystemColour(colour)) {
        // The classic defaults: the model does not know the desktop's palette.
        switch (colour) {
        case colourWindow: return {255, 255, 255};
        case colourWindowText:
        case colourButtonText: return {0, 0, 0};
        default: return {192, 192, 192};
        }
    }
    return {static_cast<int>(colour & 0xFF), static_cast<int>(colour >> 8 & 0xFF),
            static_cast<int>(colour >> 16 & 0xFF)};
}

ColourChooser::ColourChooser(Program& program) : Form("colori"), program_(program) {
    caption = program_.text(16006);
    minButton = false;
    dialog = true;
    showInTaskbar = false;
    setClientSize(windowClientWidth, windowClientHeight);
    buildWhenFirstLoaded([this] { build(); });
}

void ColourChooser::build() {
    add(ControlKind::PictureBox, "campo", -1, fieldLeft, fieldTop, fieldWidth, fieldHeight);
    add(ControlKind::PictureBox, "striscia", -1, stripLeft, stripTop, stripWidth, stripHeight);
    Control& arrow = add(ControlKind::Label, "freccia", -1, arrowLeft, arrowTopAtFull, arrowWidth, arrowHeight, "◄");
    arrow.transparent = true;
    for (const BoxRow& row : boxRows) {
        // Each box gets a caption label 30 twips lower; resetToLoadState fills in the captions.
        add(ControlKind::Label, std::string("nome_") + row.box, -1, captionLeft, row.top + 30, captionWidth, 255);
        add(ControlKind::TextBox, row.box, -1, boxLeft, row.top, boxWidth, boxHeight).alignment = Alignment::Right;
    }
    Control& preview = add(ControlKind::Label, "anteprima", -1, fieldLeft, 3198, fieldWidth, 597);
    preview.border = true;
    add(ControlKind::CommandButton, "ok", -1, captionLeft, 3015, keyWidth, keyHeight, "OK").isDefault = true;
    add(ControlKind::CommandButton, "annulla", -1, captionLeft, 3435, keyWidth, keyHeight).isCancel = true;

    // Every load resets the boxes, flags and drawings to H, S and L of 120.
    on(EventType::Load, "", [this](Event&) { resetToLoadState(); });
    on(EventType::Activate, "", [this](Event&) {
        program_.platform().setAlwaysOnTop(*this, program_.alwaysOnTop);
    });
    on(EventType::Unload, "", [this](Event&) {
        // Unloading in the middle of a field drag puts the default pointer back and ends both
        // drags.
        if (fieldDragging_) program_.platform().setMousePointer(MousePointer::Default);
        fieldDragging_ = stripDragging_ = false;
    });
    on(EventType::Change, "ton", [this](Event&) { hslBoxChanged("ton", h_); });
    on(EventType::Change, "sat", [this](Event&) { hslBoxChanged("sat", s_); });
    on(EventType::Change, "lum", [this](Event&) { hslBoxChanged("lum", l_); });
    for (const char* box : {"ROSSO", "VERDE", "BLUE"})
        on(EventType::Change, box, [this, box](Event&) { rgbBoxChanged(box); });

    on(EventType::MouseDown, "campo", [this](Event& e) {
        // Only button 1 starts a drag. While dragging, the marker is hidden and the strip is drawn
        // from mid grey.
        if (e.button != 1) return;
        fieldDragging_ = true;
        markerShown_ = false;
        drawField();
        program_.platform().setMousePointer(MousePointer::Cross);
        drawStrip({127, 127, 127});
        // A click without a drag picks its point too.
        fieldDrag(e.x, e.y);
    });
    on(EventType::MouseMove, "campo", [this](Event& e) {
        if (fieldDragging_) fieldDrag(e.x, e.y);
    });
    // Ending the drag shows the marker at the chosen point and draws the strip from the new hue
    // and saturation.
    on(EventType::MouseUp, "campo", [this](Event&) {
        if (!fieldDragging_) return;
        fieldDragging_ = false;
        markerShown_ = true;
        drawField();
        program_.platform().setMousePointer(MousePointer::Default);
        drawStrip(applySaturation(hueColour(h_), s_));
    });
    on(EventType::MouseDown, "striscia", [this](Event& e) {
        if (e.button != 1) return;
        stripDragging_ = true;
        stripDrag(e.y);
    });
    on(EventType::MouseMove, "striscia", [this](Event& e) {
        if (stripDragging_) stripDrag(e.y);
    });
    on(EventType::MouseUp, "striscia", [this](Event&) { stripDragging_ = false; });

    on(EventType::Click, "ok", [this](Event&) {
        program_.playKeySound();
        confirmed_ = true;
        // hide rather than unload: choose reads the preview after runModal returns and unloads the
        // form itself.
        hide();
    });
    on(EventType::Click, "annulla", [this](Event&) {
        program_.playKeySound();
        // confirmed_ stays false, so choose returns the initial colour.
        hide();
    });
}

Colour ColourChooser::choose(Colour initial) {
    // Every run starts as a fresh load would, then shows `initial`: callers
    // always pass the colour in use, and the user adjusts from there.
    if (loaded()) resetToLoadState();
    load();
    const Rgb rgb = fromColour(initial);
    // The RGB boxes get the exact components first, and the HSL boxes follow without writing back,
    // so {255, 0, 128} keeps 128 in BLUE even though HSL 220, 240, 120 would give 127.
    showRgbBoxes(rgb);
    followRgb(rgb);
    // This call is needed because the HSL Change handlers skip the strip while hslFromRgb_ is set.
    drawStrip(applySaturation(hueColour(h_), s_));
    confirmed_ = false;
    program_.centreOverMainWindow(*this);
    program_.platform().runModal(*this);
    // Anything but OK returns initial exactly as passed, system colours included, rather than its
    // RGB approximation.
    const Colour chosen = confirmed_ ? control("anteprima").backColour : initial;
    unload();
    return chosen;
}

void ColourChooser::resetToLoadState() {
    // Captions here, not only at construction: the language may have changed since.
    caption = program_.text(16006);
    for (const BoxRow& row : boxRows) control(std::string("nome_") + row.box).caption = program_.text(row.textId);
    control("annulla").caption = program_.text(16007);
    fieldDragging_ = stripDragging_ = false;
    markerShown_ = true;
    confirmed_ = false;
    h_ = s_ = l_ = 120;
    hslFromRgb_ = true;  // the members are set already; only the boxes follow
    for (const char* box : {"ton", "sat", "lum"}) setText(control(box), "120");
    hslFromRgb_ = false;
    // The RGB boxes and preview are computed once, after all three HSL values are in place.
    const Rgb rgb = hslToRgb(h_, s_, l_);
    showRgbBoxes(rgb);
    setPreview(rgb);
    drawField();
    placeArrow();
    drawStrip(applySaturation(hueColour(h_), s_));
}

void ColourChooser::hslBoxChanged(const std::string& box, int& value) {
    Control& c = control(box);
    // Text outside 0..240 is rewritten as the nearest limit, so "300" becomes "240" and "-7"
    // becomes "0", and this call stops there.
    const int typed = leadingNumber(c.caption);
    const int limited = clampUnit(typed);
    if (limited != typed) {
        setText(c, std::to_string(limited));  // its own Change carries on from the limit
        return;
    }
    value = limited;
    // value refers to one of h_, s_ and l_ and is told apart by address: l_ moves only the arrow,
    // while h_ and s_ move the field's marker.
    if (&value == &l_) placeArrow();
    else drawField();
    // Typed red, green and blue stay as typed; the model would round them.
    if (hslFromRgb_) return;
    const Rgb rgb = hslToRgb(h_, s_, l_);
    showRgbBoxes(rgb);
    setPreview(rgb);
    // While dragging, the strip stays grey until the marker is dropped.
    if (!fieldDragging_) drawStrip(applySaturation(hueColour(h_), s_));
}

void ColourChooser::rgbBoxChanged(const std::string& box) {
    if (writingRgbBoxes_) return;
    Control& c = control(box);
    // Same limiting as the HSL boxes, but to 0..255: "999" becomes "255".
    const int typed = leadingNumber(c.caption);
    const int limited = std::clamp(typed, 0, 255);
    if (limited != typed) {
        setText(c, std::to_string(limited));
        return;
    }
    // All three boxes are read again, since only one changed but the colour needs every component.
    followRgb({std::clamp(leadingNumber(control("ROSSO").caption), 0, 255),
               std::clamp(leadingNumber(control("VERDE").caption), 0, 255),
               std::clamp(leadingNumber(control("BLUE").caption), 0, 255)});
}

void ColourChooser::followRgb(Rgb colour) {
    const Hsl hsl = rgbToHsl(colour);
    // The HSL Change handlers then only store and redraw, leaving the RGB boxes as given.
    hslFromRgb_ = true;
    // A grey has no hue: the marker keeps its column.
    if (hsl.s > 0) setText(control("ton"), std::to_string(hsl.h));
    setText(control("sat"), std::to_string(hsl.s));
    setText(control("lum"), std::to_string(hsl.l));
    hslFromRgb_ = false;
    setPreview(colour);
}

void ColourChooser::showRgbBoxes(Rgb colour) {
    // Keeps the RGB Change handlers from recomputing HSL from partly written boxes.
    writingRgbBoxes_ = true;
    setText(control("ROSSO"), std::to_string(colour.r));
    setText(control("VERDE"), std::to_string(colour.g));
    setText(control("BLUE"), std::to_string(colour.b));
    writingRgbBoxes_ = false;
}

void ColourChooser::setPreview(Rgb colour) { control("anteprima").backColour = toColour(colour); }

// The colour image never changes: hue along the width, saturation 240 at the
// top. Made when first drawn, so a chooser never opened costs no memory.
const std::vector<DrawOp>& ColourChooser::fieldCells() {
    if (!fieldCells_.empty()) return fieldCells_;
    fieldCells_.reserve(static_cast<std::size_t>(fieldRows) * fieldColumns);
    for (int row = 0; row < fieldRows; ++row) {
        for (int column = 0; column < fieldColumns; ++column) {
            DrawOp cell;
            cell.kind = DrawOp::FillRect;
            // Edges come from integer division of the full size, so neighbouring cells share an
            // edge and the last cell ends exactly at the field's width and height.
            cell.x1 = column * fieldWidth / fieldColumns;
            cell.x2 = (column + 1) * fieldWidth / fieldColumns;
            cell.y1 = row * fieldHeight / fieldRows;
            cell.y2 = (row + 1) * fieldHeight / fieldRows;
            // Each cell shows the colour at its centre: column c has hue (2c + 1) * 3, from 3 to
            // 237, and row r has saturation 240 - (2r + 1) * 5, from 235 down to 5, all at
            // luminosity 120.
            const int h = (2 * column + 1) * 120 / fieldColumns;
            const int s = 240 - (2 * row + 1) * 120 / fieldRows;
            cell.colour = toColour(hslToRgb(h, s, 120));
            fieldCells_.push_back(cell);
        }
    }
    return fieldCells_;
}

void ColourChooser::drawField() {
    std::vector<DrawOp>& drawing = control("campo").drawing;
    // The drawing is replaced from the cached cells each time, so an earlier marker does not
    // remain.
    drawing = fieldCells();
    if (!markerShown_) return;
    // The marker's x follows h_ across the width and its y follows 240 - s_ down from the top,
    // with arms of markerArm twips each way.
    const int x = roundHalfUp(h_ * hueTwips);
    const int y = roundHalfUp((240 - s_) * saturationTwips);
    DrawOp across;
    across.kind = DrawOp::Line;
    across.colour = markerColour;
    across.x1 = x - markerArm;
    across.x2 = x + markerArm;
    across.y1 = across.y2 = y;
    DrawOp down = across;
    down.x1 = down.x2 = x;
    down.y1 = y - markerArm;
    down.y2 = y + markerArm;
    drawing.push_back(across);
    drawing.push_back(down);
}

void ColourChooser::drawStrip(Rgb base) {
    Control& strip = control("striscia");
    strip.drawing.clear();
    // 241 lines run from L 240 (white) at the top down to L 0 (black) at the bottom.
    for (int step = 0; step <= 240; ++step) {
        DrawOp line;
        line.kind = DrawOp::Line;
        line.x1 = 0;
        line.x2 = strip.width;
        line.y1 = line.y2 = roundHalfUp(step * luminosityTwips);
        line.colour = toColour(applyLuminosity(base, 240 - step));
        strip.drawing.push_back(line);
    }
}

void ColourChooser::placeArrow() {
    // The arrow's top is arrowTopAtFull at l 240 and moves down as l falls, matching the strip's
    // line for that l.
    control("freccia").top = arrowTopAtFull + roundHalfUp((240 - l_) * luminosityTwips);
}

void ColourChooser::fieldDrag(double x, double y) {
    // Clamped before rounding: the pointer may leave the field while dragging.
    const int h = roundHalfUp(std::clamp(x / hueTwips, 0.0, 240.0));
    const int s = 240 - roundHalfUp(std::clamp(y / saturationTwips, 0.0, 240.0));
    setText(control("ton"), std::to_string(h));
    setText(control("sat"), std::to_string(s));
}

void ColourChooser::stripDrag(double y) {
    // The arrow follows the pointer with its middle; its top gives L.
    const double arrowTop = y + control("striscia").top - control("freccia").height / 2.0;
    // This reverses placeArrow: an arrow top at arrowTopAtFull reads as l 240.
    const double l = std::clamp(240 - (arrowTop - arrowTopAtFull) / luminosityTwips, 0.0, 240.0);
    setText(control("lum"), std::to_string(roundHalfUp(l)));
}

}  // namespace nubo
