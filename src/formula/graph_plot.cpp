/*
 * Produces the draw operations for the graph's picture box, in twips: a black background with its
 * grid, the mapping of a value range onto the plotting area, and dots, clipped lines and circles
 * that leave out anything outside 0..boxWidth and 0..boxHeight. Callers map values with px and py,
 * then pass the unrounded places to dot, line or circle, which round only what they keep. The
 * label functions place texts beside the odd grid lines.
 */
#include "formula/graph_plot.h"

#include <cmath>

#include "core/numfmt.h"

namespace nubo::plot {

namespace {

constexpr Colour darkGrey = 0x00505050, grey = 0x00646464;  // RGB(80,80,80), RGB(100,100,100)
// The plotting area: px puts xmin at 606.25 and xmax at 4068.75, and py puts ymin at 2498.5 and
// ymax at 136, which are the first and eleventh grid lines.
constexpr double left = 606.25, width = 3462.5, bottom = 2498.5, height = 2362.5;

int rounded(double v) { return static_cast<int>(std::lround(v)); }

bool inside(double x, double y) { return x >= 0 && y >= 0 && x <= boxWidth && y <= boxHeight; }

}  // namespace

std::vector<DrawOp> grid() {
    std::vector<DrawOp> ops;
    DrawOp back;
    back.kind = DrawOp::FillRect;
    back.x1 = 0, back.y1 = 0, back.x2 = 4155, back.y2 = 2835;
    back.colour = black;
    ops.push_back(back);
    // Odd lines are lighter and run past the area, to x 560 or y 2598.75, as ticks beside the
    // labels. Line i lies at 260 + 346.25·i, so i = 1 is at 606.25.
    for (int i = 1; i <= 11; ++i) {
        const bool odd = i % 2 == 1;
        DrawOp v;
        v.kind = DrawOp::Line;
        v.colour = odd ? grey : darkGrey;
        v.x1 = v.x2 = rounded(260 + 346.25 * i);
        v.y1 = rounded(136.25);
        v.y2 = rounded(odd ? 2598.75 : 2498.75);
        ops.push_back(v);
        DrawOp h = v;
        h.y1 = h.y2 = rounded(236.25 * i - 100);
        h.x1 = rounded(odd ? 560 : 606.25);
        h.x2 = rounded(4068.75);
        ops.push_back(h);
    }
    return ops;
}

double px(const PlotRange& r, double x) { return left + width * (x - r.xmin) / (r.xmax - r.xmin); }
double py(const PlotRange& r, double y) { return bottom - height * (y - r.ymin) / (r.ymax - r.ymin); }

std::optional<DrawOp> dot(double x, double y, Colour colour) {
    if (!inside(x, y)) return std::nullopt;
    DrawOp d;
    d.kind = DrawOp::Dot;
    d.x1 = rounded(x), d.y1 = rounded(y);
    d.colour = colour;
    return d;
}

std::optional<DrawOp> line(double x1, double y1, double x2, double y2, Colour colour) {
    if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) || !std::isfinite(y2)) return std::nullopt;
    // Liang-Barsky: the parameter interval of the segment inside the box.
    double t0 = 0, t1 = 1;
    const double dx = x2 - x1, dy = y2 - y1;
    const double p[4] = {-dx, dx, -dy, dy};
    // There is one p, q pair per edge. With p < 0 the segment enters the box there, with p > 0 it
    // leaves, and with p = 0 it runs parallel and lies wholly outside when q < 0. From (−100, 100)
    // to (100, 100), the left edge gives t0 = 0.5, so (0, 100)–(100, 100) is kept.
    const double q[4] = {x1, boxWidth - x1, y1, boxHeight - y1};
    for (int k = 0; k < 4; ++k) {
        if (p[k] == 0) {
            if (q[k] < 0) return std::nullopt;
            continue;
        }
        const double t = q[k] / p[k];
        if (p[k] < 0) t0 = std::max(t0, t);
        else t1 = std::min(t1, t);
        if (t0 > t1) return std::nullopt;
    }
    DrawOp l;
    l.kind = DrawOp::Line;
    l.x1 = rounded(x1 + t0 * dx), l.y1 = rounded(y1 + t0 * dy);
    l.x2 = rounded(x1 + t1 * dx), l.y2 = rounded(y1 + t1 * dy);
    l.colour = colour;
    return l;
}

std::optional<DrawOp> circle(double x, double y, int radius, Colour colour) {
    if (!inside(x, y)) return std::nullopt;
    DrawOp c;
    c.kind = DrawOp::Circle;
    c.x1 = rounded(x), c.y1 = rounded(y), c.x2 = radius;
    c.colour = colour;
    return c;
}

std::string xLabel(double value, const NumberSeparators& sep) {
    std::string text = formatNumber(value, "###.0", sep);
    if (text.size() > 6) text = formatNumber(value, "0.0E+#0;-0.#E+#0;0.#E-#0", sep);
    return text;
}

std::string yLabel(double value, const NumberSeparators& sep) {
    if (std::fabs(value) > 99) return formatNumber(value, "0.0E+#0;-0.0E+#0;0.0E-#0", sep);
    return formatNumber(value, "#0.0", sep);
}

// Label i sits at 2i tenths of the span, so the x labels 0..4 reach 0.8 of it and the y labels
// 0..5 reach ymax.
double xLabelValue(const PlotRange& r, int i) { return r.xmin + 2 * i * (r.xmax - r.xmin) / 10; }
double yLabelValue(const PlotRange& r, int i) { return r.ymin + 2 * i * (r.ymax - r.ymin) / 10; }

int xLabelLeft(int i, const std::string& text) {
    return rounded(260 + (1 + 2 * i) * 346.25 - 140 - 20 * static_cast<double>(text.size()));
}

int yLabelTop(int i) { return rounded(2620 - (1 + 2 * i) * 236.25); }

double stepFraction(bool morePrecision) { return morePrecision ? 0.0009 : 0.009; }
int pointCount(bool morePrecision) { return morePrecision ? 1112 : 112; }

}  // namespace nubo::plot
