// The colour chooser: the hue, saturation and luminosity model and the
// window driven as a user would.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <optional>

#include "core/headless_platform.h"
#include "shell/colour_chooser.h"
#include "shell/program.h"

using namespace nubo;

namespace {

// Writes an Rgb as r,g,b so a failed EXPECT_EQ shows the three values.
std::string show(Rgb c) {
    return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b);
}

}  // namespace

// The model runs 0 to 240 for hue, saturation and luminosity: L 120 is the pure hue, 240 white and
// 0 black, and S 0 gives the grey 127 at L 120.
TEST(ColourModel, HueSaturationLuminosityToRgb) {
    struct Row {
        int h, s, l;
        Rgb expected;
    };
    const std::vector<Row> rows = {
        {0, 240, 120, {255, 0, 0}},
        {0, 240, 240, {255, 255, 255}},
        {0, 240, 0, {0, 0, 0}},
        {0, 0, 120, {127, 127, 127}},
        {40, 240, 120, {255, 255, 0}},    // f(40) = 255
        {25, 240, 120, {255, 160, 0}},    // 6.38 * 25 = 159.5 rounds up
        {120, 120, 60, {32, 96, 96}},     // cyan half way to grey, then half way to black
        {0, 240, 180, {255, 128, 128}},   // half way to white: 127.5 rounds up
        {160, 0, 240, {255, 255, 255}},
        {300, -10, 500, {255, 255, 255}}, // out of range: clamped, not wrapped
    };
    for (const Row& row : rows)
        EXPECT_EQ(show(hslToRgb(row.h, row.s, row.l)), show(row.expected))
            << "H" << row.h << " S" << row.s << " L" << row.l;
}

// The hue turns in six sectors of 40 units, and one unit past each corner moves the next channel
// by 6 (6.38 rounded) up or down; 240 is red again.
TEST(ColourModel, HueTableAtEverySectorBoundary) {
    struct Row {
        int h;
        Rgb expected;
    };
    const std::vector<Row> rows = {
        {0, {255, 0, 0}},     {1, {255, 6, 0}},     {40, {255, 255, 0}},  {41, {249, 255, 0}},
        {80, {0, 255, 0}},    {81, {0, 255, 6}},    {120, {0, 255, 255}}, {121, {0, 249, 255}},
        {160, {0, 0, 255}},   {161, {6, 0, 255}},   {200, {255, 0, 255}}, {201, {255, 0, 249}},
        {240, {255, 0, 0}},
    };
    for (const Row& row : rows) EXPECT_EQ(show(hueColour(row.h)), show(row.expected)) << "H" << row.h;
}

// Greys have no hue, so the hue is checked only where saturation is above 0; every row must also
// come back to the same colour through hslToRgb.
TEST(ColourModel, RgbToHslForPureColoursAndTheirRoundTrip) {
    struct Row {
        Rgb colour;
        Hsl expected;  // hue not checked for greys
    };
    const std::vector<Row> rows = {
        {{255, 0, 0}, {0, 240, 120}},     {{255, 255, 0}, {40, 240, 120}}, {{0, 255, 0}, {80, 240, 120}},
        {{0, 255, 255}, {120, 240, 120}}, {{0, 0, 255}, {160, 240, 120}},  {{255, 0, 255}, {200, 240, 120}},
        {{255, 128, 128}, {0, 240, 180}}, {{255, 255, 255}, {0, 0, 240}},  {{0, 0, 0}, {0, 0, 0}},
        {{127, 127, 127}, {0, 0, 120}},   {{128, 0, 0}, {0, 240, 60}},
    };
    for (const Row& row : rows) {
        const Hsl hsl = rgbToHsl(row.colour);
        EXPECT_EQ(hsl.s, row.expected.s) << show(row.colour);
        EXPECT_EQ(hsl.l, row.expected.l) << show(row.colour);
        if (row.expected.s > 0) {
            EXPECT_EQ(hsl.h, row.expected.h) << show(row.colour);
        }
        EXPECT_EQ(show(hslToRgb(hsl.h, hsl.s, hsl.l)), show(row.colour));
    }
}

// Steps of 15 try 18 values per channel, 5832 colours, each with all three channels back within 5.
TEST(ColourModel, AnyColourComesBackWithinAFewUnits) {
    // The chooser's model is not exactly the usual one (hue steps of 6.38,
    // saturation towards grey 127), but it must stay close to it everywhere.
    for (int r = 0; r <= 255; r += 15)
        for (int g = 0; g <= 255; g += 15)
            for (int b = 0; b <= 255; b += 15) {
                const Hsl hsl = rgbToHsl({r, g, b});
                ASSERT_TRUE(hsl.h >= 0 && hsl.h <= 240 && hsl.s >= 0 && hsl.s <= 240 && hsl.l >= 0 && hsl.l <= 240);
                const Rgb back = hslToRgb(hsl.h, hsl.s, hsl.l);
                ASSERT_LE(std::max({std::abs(back.r - r), std::abs(back.g - g), std::abs(back.b - b)}), 5)
                    << show({r, g, b}) << " came back as " << show(back);
            }
}

TEST(ColourModel, ColourValuesAreBlueGreenRed) {
    // Colour values keep red in the low byte and blue in the third: 0x12, 0x34, 0x56 make
    // 0x00563412.
    EXPECT_EQ(toColour({0x12, 0x34, 0x56}), 0x00563412u);
    EXPECT_EQ(show(fromColour(0x00563412)), show({0x12, 0x34, 0x56}));
    // A system colour is not read as bytes of its index.
    EXPECT_EQ(show(fromColour(colourButtonFace)), show({192, 192, 192}));
}

namespace {

// A started program with the chooser, and the answers of a modal run.
struct ChooserFixture {
    HeadlessPlatform platform;
    Program program{platform};
    // Built by emplace only after startUp has run on the program.
    std::optional<ColourChooser> colourChooser;

    ChooserFixture() {
        EXPECT_TRUE(program.startUp());
        colourChooser.emplace(program);
    }
    // The modal hook acts as the user: choose shows the form, the hook runs the user's steps on it
    // while it is modal, and choose gives the colour those steps leave. Each call replaces the
    // hook.
    Colour run(Colour initial, std::function<void(ColourChooser&)> user) {
        platform.onRunModal = [&user](Form& form) { user(static_cast<ColourChooser&>(form)); };
        return colourChooser->choose(initial);
    }
};

std::string boxes(Form& f, std::initializer_list<const char*> names) {
    std::string out;
    // Captions joined by single spaces, in the order of the names.
    for (const char* n : names) out += (out.empty() ? "" : " ") + f.control(n).caption;
    return out;
}

// The strip's y (twips from its top) that the arrow's middle points at.
double arrowPoints(Form& f) {
    const Control& arrow = f.control("freccia");
    return arrow.top + arrow.height / 2.0 - f.control("striscia").top;
}

// The preview agrees with the boxes of the side that was typed in.
Colour fromHslBoxes(Form& f) {
    // atoi reads an empty box as 0.
    auto n = [&f](const char* box) { return std::atoi(f.control(box).caption.c_str()); };
    return toColour(hslToRgb(n("ton"), n("sat"), n("lum")));
}
Colour fromRgbBoxes(Form& f) {
    auto n = [&f](const char* box) { return std::atoi(f.control(box).caption.c_str()); };
    return toColour({n("ROSSO"), n("VERDE"), n("BLUE")});
}

// The marker's centre in the field, or nothing while it is hidden.
std::optional<std::pair<int, int>> marker(Form& f) {
    // The marker is found as a vertical line in the field's drawing; its x and the middle of its y
    // range give the centre, the last such line wins, and no such line means hidden.
    std::optional<std::pair<int, int>> centre;
    for (const DrawOp& op : f.control("campo").drawing)
        if (op.kind == DrawOp::Line && op.x1 == op.x2) centre = std::pair{op.x1, (op.y1 + op.y2) / 2};
    return centre;
}

}  // namespace

// Of the six ways out, only OK and Enter return the typed colour, the others the initial one. The
// form must be unloaded after each, and the key sound plays once for the four key actions and not
// at all for the close box or no answer.
TEST(ColourChooser, ShowsTheInitialColourAndEveryWayOutReturnsTheRightOne) {
    struct Row {
        const char* how;
        std::function<void(ColourChooser&)> leave;
        bool keeps;      // the chosen colour is returned
        bool keySound;   // a key was pressed
    };
    const std::vector<Row> rows = {
        {"OK key", [](ColourChooser& f) { f.clickControl("ok"); }, true, true},
        {"Enter", [](ColourChooser& f) { f.sendKey(key::Return, 0, "\r"); }, true, true},
        {"cancel key", [](ColourChooser& f) { f.clickControl("annulla"); }, false, true},
        {"Escape", [](ColourChooser& f) { f.sendKey(key::Escape, 0, ""); }, false, true},
        {"close box", [](ColourChooser& f) { f.unload(); }, false, false},
        {"no answer", [](ColourChooser&) {}, false, false},
    };
    // 128,128,128 reads as H 120, S 0, L 120, whose model grey is 127, yet the preview still shows
    // 0x00808080.
    const Colour initial = 0x00808080;  // a grey the model itself cannot make exactly
    for (const Row& row : rows) {
        // A fresh fixture for each row, so the sounds and form state of one row do not reach the
        // next.
        ChooserFixture t;
        // Sounds from starting up are cleared, so only those of the way out are counted.
        t.platform.sounds.clear();
        const Colour chosen = t.run(initial, [&](ColourChooser& f) {
            EXPECT_TRUE(f.shown) << row.how;
            EXPECT_EQ(boxes(f, {"ROSSO", "VERDE", "BLUE"}), "128 128 128") << row.how;
            EXPECT_EQ(boxes(f, {"ton", "sat", "lum"}), "120 0 120") << row.how;
            EXPECT_EQ(f.control("anteprima").backColour, initial) << row.how;
            f.typeText("ton", -1, "0");
            f.typeText("sat", -1, "240");
            f.typeText("lum", -1, "180");
            EXPECT_EQ(boxes(f, {"ROSSO", "VERDE", "BLUE"}), "255 128 128") << row.how;
            // 255,128,128 in blue-green-red order is 0x008080FF.
            EXPECT_EQ(f.control("anteprima").backColour, 0x008080FFu) << row.how;
            row.leave(f);
        });
        EXPECT_EQ(chosen, row.keeps ? Colour{0x008080FF} : initial) << row.how;
        EXPECT_FALSE(t.colourChooser->loaded()) << row.how;
        EXPECT_EQ(t.platform.sounds, row.keySound ? std::vector<std::string>{"tasto.wav"} : std::vector<std::string>{})
            << row.how;
    }
}

// The second run must start from blue, not from the dark red left by the first: red at L 60 is
// 128,0,0, that is 0x00000080, and blue is H 160, S 240, L 120.
TEST(ColourChooser, ReopensFromTheColourPassedNotFromTheLastRun) {
    ChooserFixture t;
    EXPECT_EQ(t.run(0x000000FF, [](ColourChooser& f) {
        f.typeText("lum", -1, "60");
        f.clickControl("ok");
    }), 0x00000080u);
    t.run(0x00FF0000, [](ColourChooser& f) {
        EXPECT_EQ(boxes(f, {"ton", "sat", "lum"}), "160 240 120");
        EXPECT_NEAR(arrowPoints(f), 120 * ColourChooser::luminosityTwips, 1);
        // The expected marker positions fit about 11.06 twips per hue unit across and 11.81 per
        // saturation unit down from 240: hue 160 sits at 1770, S 240 at the top.
        EXPECT_EQ(marker(f), (std::pair{1770, 0}));
        f.clickControl("annulla");
    });
}

// Typed values past the range show as the limit, 0 to 240 for H, S, L and 0 to 255 for R, G, B,
// even a number too long for int; an empty box stays empty. The preview must follow the side that
// was typed in.
TEST(ColourChooser, ValuesBeyondTheLimitsBecomeTheLimit) {
    struct Row {
        const char* box;
        const char* typed;
        const char* shown;
        bool rgbSide;
    };
    const std::vector<Row> rows = {
        {"ton", "300", "240", false},         {"sat", "-5", "0", false},
        {"lum", "241", "240", false},         {"lum", "99999999999999", "240", false},
        {"ton", "", "", false},               {"ROSSO", "300", "255", true},
        {"BLUE", "-1", "0", true},            {"VERDE", "256", "255", true},
    };
    for (const Row& row : rows) {
        ChooserFixture t;
        t.run(0x00336699, [&](ColourChooser& f) {
            f.typeText(row.box, -1, row.typed);
            EXPECT_EQ(f.control(row.box).caption, row.shown) << row.box << " " << row.typed;
            EXPECT_EQ(f.control("anteprima").backColour, row.rgbSide ? fromRgbBoxes(f) : fromHslBoxes(f))
                << row.box << " " << row.typed;
        });
    }
}

// Hue 120 is at 1327, and S 60 is at (240 - 60) × 11.81 ≈ 2126 down. Luminosity leaves the marker
// alone but puts the arrow 240 - 30 = 210 units from the strip's top.
TEST(ColourChooser, TypingHueOrSaturationMovesTheMarker) {
    ChooserFixture t;
    t.run(0x000000FF, [](ColourChooser& f) {
        EXPECT_EQ(marker(f), (std::pair{0, 0}));
        f.typeText("ton", -1, "120");
        EXPECT_EQ(marker(f), (std::pair{1327, 0}));
        f.typeText("sat", -1, "60");
        EXPECT_EQ(marker(f), (std::pair{1327, 2126}));
        f.typeText("lum", -1, "30");
        EXPECT_EQ(marker(f), (std::pair{1327, 2126}));
        EXPECT_NEAR(arrowPoints(f), 210 * ColourChooser::luminosityTwips, 1);
    });
}

// Pressing in the field at 553,1181 gives hue 50 and S 140 (553 / 11.06, and 240 - 1181 / 11.81).
// While the button is down the pointer is a cross, the marker is hidden and the strip keeps the
// grey it was drawn in at the press. Moves outside the field clamp hue and saturation to 0 or 240.
TEST(ColourChooser, DraggingInTheFieldSetsHueAndSaturation) {
    ChooserFixture t;
    t.run(0x000000FF, [&t](ColourChooser& f) {
        const std::vector<DrawOp> stripBefore = f.control("striscia").drawing;
        ASSERT_TRUE(f.mouse("campo", -1, EventType::MouseDown, 1, 553, 1181));
        EXPECT_EQ(boxes(f, {"ton", "sat"}), "50 140");
        EXPECT_EQ(t.platform.mousePointer, MousePointer::Cross);
        EXPECT_FALSE(marker(f));
        // The strip goes grey while dragging and stays so.
        const auto& strip = f.control("striscia").drawing;
        // One line per luminosity, 0 to 240.
        ASSERT_EQ(strip.size(), 241u);
        EXPECT_EQ(strip[120].colour, 0x007F7F7Fu);
        struct Move {
            double x, y;
            const char* hueAndSaturation;
        };
        for (const Move& m : std::vector<Move>{{1106, 590.5, "100 190"},
                                               {-500, 99999, "0 0"},
                                               {99999, -50, "240 240"},
                                               {1106, 1181, "100 140"}}) {
            f.mouse("campo", -1, EventType::MouseMove, 1, m.x, m.y);
            EXPECT_EQ(boxes(f, {"ton", "sat"}), m.hueAndSaturation) << m.x << "," << m.y;
            // The red, green and blue boxes follow the hue and saturation while dragging.
            EXPECT_EQ(fromRgbBoxes(f), fromHslBoxes(f)) << m.x << "," << m.y;
            EXPECT_EQ(f.control("anteprima").backColour, fromHslBoxes(f));
            EXPECT_EQ(strip[120].colour, 0x007F7F7Fu);
        }
        EXPECT_FALSE(marker(f));
        // On release the pointer is back to normal, the marker shows where the button went up and
        // the strip is drawn again from the new hue and saturation.
        f.mouse("campo", -1, EventType::MouseUp, 1, 1106, 1181);
        EXPECT_EQ(t.platform.mousePointer, MousePointer::Default);
        EXPECT_EQ(marker(f), (std::pair{1106, 1181}));
        EXPECT_EQ(f.control("striscia").drawing[120].colour, toColour(hslToRgb(100, 140, 120)));
        EXPECT_NE(f.control("striscia").drawing[120].colour, stripBefore[120].colour);
        // A move without a press is only a pointer passing by.
        f.mouse("campo", -1, EventType::MouseMove, 0, 300, 300);
        EXPECT_EQ(boxes(f, {"ton", "sat"}), "100 140");
    });
}

TEST(ColourChooser, TheStripShowsEveryLuminosityOfTheColour) {
    ChooserFixture t;
    t.run(0x0000FF00, [](ColourChooser& f) {
        const Control& strip = f.control("striscia");
        ASSERT_EQ(strip.drawing.size(), 241u);
        for (std::size_t i = 0; i < strip.drawing.size(); ++i) {
            const DrawOp& line = strip.drawing[i];
            EXPECT_EQ(line.kind, DrawOp::Line);
            EXPECT_EQ(line.y1, line.y2);
            EXPECT_GE(line.y1, 0);
            EXPECT_LT(line.y1, strip.height);
            if (i > 0) {
                EXPECT_GT(line.y1, strip.drawing[i - 1].y1);
            }
        }
        EXPECT_EQ(strip.drawing.front().colour, 0x00FFFFFFu);
        EXPECT_EQ(strip.drawing[120].colour, 0x0000FF00u);
        EXPECT_EQ(strip.drawing[180].colour, 0x00008000u);
        EXPECT_EQ(strip.drawing.back().colour, 0x00000000u);
    });
}

TEST(ColourChooser, DraggingOnTheStripSetsLuminosityAndMovesTheArrow) {
    struct Row {
        double y;
        const char* luminosity;
    };
    const std::vector<Row> rows = {
        {0, "240"}, {-300, "240"}, {7, "240"}, {8, "239"}, {887.1, "180"}, {1774.2, "120"}, {3548, "0"}, {99999, "0"},
    };
    ChooserFixture t;
    t.run(0x000000FF, [&rows](ColourChooser& f) {
        for (const Row& row : rows) {
            f.mouse("striscia", -1, EventType::MouseDown, 1, 1774.2, 1774.2);
            f.mouse("striscia", -1, EventType::MouseMove, 1, 100, row.y);
            EXPECT_EQ(f.control("lum").caption, row.luminosity) << row.y;
            // The arrow must sit within 8 twips, about half a unit, of the dragged y clamped to
            // the strip.
            EXPECT_NEAR(arrowPoints(f), std::clamp(row.y, 0.0, 240 * ColourChooser::luminosityTwips), 8) << row.y;
            EXPECT_EQ(f.control("anteprima").backColour, fromHslBoxes(f)) << row.y;
            f.mouse("striscia", -1, EventType::MouseUp, 1, 100, row.y);
            // After release a move with no button leaves the luminosity where the drag put it.
            f.mouse("striscia", -1, EventType::MouseMove, 0, 100, 1774.2);
            EXPECT_EQ(f.control("lum").caption, row.luminosity) << "moved after release " << row.y;
        }
    });
}

// Typing 0, 255, 1 keeps the blue of 1 although the model's H 80, S 240, L 120 would give 0; the
// preview uses the typed values, and the marker goes to hue 80, at 885.
TEST(ColourChooser, TypedRedGreenBlueStayAsTypedAndSetTheOtherBoxes) {
    ChooserFixture t;
    t.run(0x000000FF, [](ColourChooser& f) {
        const std::vector<DrawOp> strip = f.control("striscia").drawing;
        f.typeText("ROSSO", -1, "0");
        f.typeText("VERDE", -1, "255");
        f.typeText("BLUE", -1, "1");  // the model would make 0 of it
        EXPECT_EQ(boxes(f, {"ROSSO", "VERDE", "BLUE"}), "0 255 1");
        EXPECT_EQ(boxes(f, {"ton", "sat", "lum"}), "80 240 120");
        EXPECT_EQ(f.control("anteprima").backColour, 0x0001FF00u);
        EXPECT_EQ(marker(f), (std::pair{885, 0}));
        // The strip is left as it was by typing on this side.
        ASSERT_EQ(f.control("striscia").drawing.size(), strip.size());
        for (std::size_t i = 0; i < strip.size(); ++i) EXPECT_EQ(f.control("striscia").drawing[i].colour, strip[i].colour);
        // A grey has no hue: the hue and the marker's column stay.
        f.typeText("ROSSO", -1, "100");
        f.typeText("VERDE", -1, "100");
        const std::string hue = f.control("ton").caption;
        const auto before = marker(f);
        ASSERT_TRUE(before);
        f.typeText("BLUE", -1, "100");
        // 100,100,100 gives L 94 (100 × 240 / 255 ≈ 94.1), S 0 and the hue from before.
        EXPECT_EQ(boxes(f, {"ton", "sat", "lum"}), hue + " 0 94");
        EXPECT_EQ(marker(f)->first, before->first);
        EXPECT_EQ(f.control("anteprima").backColour, 0x00646464u);
        f.clickControl("ok");
    });
}

// alwaysOnTop is copied from the program at each run; seen starts at the opposite value, so a run
// whose steps never ran would fail.
TEST(ColourChooser, StaysOnTopOnlyWhileTheProgramDoes) {
    ChooserFixture t;
    for (bool onTop : {true, false, true}) {
        t.program.alwaysOnTop = onTop;
        bool seen = !onTop;
        t.run(0, [&seen](ColourChooser& f) { seen = f.alwaysOnTop; });
        EXPECT_EQ(seen, onTop);
    }
}
