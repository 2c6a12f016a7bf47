// The geometry of the graph window's plot, free of any window: the grid, the
// mapping of values into the picture box (twips), clipping at its edge, and
// the texts of the axis labels.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/form.h"
#include "core/numfmt.h"

namespace nubo {

struct PlotRange {
    double xmin = 0, xmax = 0, ymin = 0, ymax = 0;
};

namespace plot {

constexpr int boxWidth = 4215, boxHeight = 2895;  // the picture box `graf`
constexpr Colour black = 0, green = 0x0000FF00, blue = 0x00FF0000, red = 0x000000FF;
constexpr Colour labelColour = 0x00E0E0E0;

// The black background and the 11 + 11 grid lines.
std::vector<DrawOp> grid();

// A value's place in the picture box, in twips (not rounded; may lie far outside).
double px(const PlotRange& r, double x);
double py(const PlotRange& r, double y);

// A dot when its place is inside the picture box.
std::optional<DrawOp> dot(double x, double y, Colour colour);
// The part of a line that lies inside the picture box, if any: far values
// end at the box's edge, so the drawing list holds only small integers.
std::optional<DrawOp> line(double x1, double y1, double x2, double y2, Colour colour);
// A circle of `radius` twips centred inside the picture box.
std::optional<DrawOp> circle(double x, double y, int radius, Colour colour);

// The texts and places of the axis labels asc(0..4) and ord(0..5).
std::string xLabel(double value, const NumberSeparators& sep);
std::string yLabel(double value, const NumberSeparators& sep);
double xLabelValue(const PlotRange& r, int i);
double yLabelValue(const PlotRange& r, int i);
int xLabelLeft(int i, const std::string& text);
int yLabelTop(int i);

// The number of points of a plot over the range: x = xmin + k*step for
// k = 0.. while x stays within xmax (112, or 1112 with more precision).
int pointCount(bool morePrecision);
double stepFraction(bool morePrecision);

}  // namespace plot
}  // namespace nubo
