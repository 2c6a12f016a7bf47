// The numerical rules of the integration dialog, the least-squares fits of the
// graph window, the plot's clipping, and the PNG of a saved plot.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <iterator>
#include <vector>

#include "core/headless_platform.h"
#include "core/png_image.h"
#include "formula/curve_fit.h"
#include "formula/graph_plot.h"
#include "formula/graph_window.h"
#include "formula/integration.h"
#include "rpn/main_window.h"
#include "shell/program.h"

using namespace nubo;

namespace {

// Runs a QuadratureRule the way a caller must: build it, sum weight times f over pointCount()
// nodes, then pass the raw sum to result() for the integral. NaN means make refused the
// parameters; points, when given, receives the node count.
double integrate(IntegrationMethod m, double a, double b, bool inf, double step, const std::function<double(double)>& f,
                 std::size_t* points = nullptr) {
    const auto rule = QuadratureRule::make(m, a, b, inf, step);
    if (!rule) return NAN;
    double s = 0;
    for (std::size_t j = 0; j < rule->pointCount(); ++j) s += rule->weight(j) * f(rule->x(j));
    if (points) *points = rule->pointCount();
    return rule->result(s);
}

}  // namespace

// Gauss always uses 6 nodes; step is a fraction of the interval, giving 1/step strips, and Simpson
// adds one point. Strips is the midpoint rule: step 0.1 on [0,1] sums (0.05+0.1k)^2 times 0.1 for
// k 0 to 9, giving 0.3325. With inf set, Gauss integrates from a to infinity, so 1/x^2 from 1
// gives 1.
TEST(Quadrature, RulesAndPointCounts) {
    auto sq = [](double x) { return x * x; };
    struct Case {
        IntegrationMethod method;
        double a, b;
        bool inf;
        double step;
        std::function<double(double)> f;
        double expected, tolerance;
        std::size_t points;
    } cases[] = {
        {IntegrationMethod::Gauss, 0, 1, false, 0, sq, 0.333333333337698, 1e-15, 6},
        {IntegrationMethod::Gauss, -2, -1, false, 0, sq, 7.0 / 3, 1e-9, 6},
        {IntegrationMethod::Gauss, 1, 0, true, 0, [](double x) { return 1 / (x * x); }, 1, 1e-9, 6},
        // The strips and Simpson's intervals are counted from the step: 0.01 makes 100 whatever the rounding.
        {IntegrationMethod::Simpson, 0, 1, false, 0.01, sq, 1.0 / 3, 1e-14, 101},
        {IntegrationMethod::Strips, 0, 1, false, 0.01, sq, 0.333325, 1e-12, 100},
        {IntegrationMethod::Strips, 0, 1, false, 0.1, sq, 0.3325, 1e-12, 10},
        {IntegrationMethod::Strips, 0, 3, false, 0.1, sq, 8.9775, 1e-12, 10},
        {IntegrationMethod::Simpson, 0, 3, false, 0.1, sq, 9, 1e-12, 11},
        // A reversed interval integrates to the negative.
        {IntegrationMethod::Simpson, 1, 0, false, 0.01, sq, -1.0 / 3, 1e-14, 101},
        // Half the interval: two strips; Simpson exact for a parabola.
        {IntegrationMethod::Strips, 0, 2, false, 0.5, sq, 2.5, 1e-12, 2},
        {IntegrationMethod::Simpson, 0, 2, false, 0.5, sq, 8.0 / 3, 1e-12, 3},
    };
    for (const Case& c : cases) {
        std::size_t points = 0;
        EXPECT_NEAR(integrate(c.method, c.a, c.b, c.inf, c.step, c.f, &points), c.expected, c.tolerance)
            << static_cast<int>(c.method) << " " << c.a << ".." << c.b << " step " << c.step;
        EXPECT_EQ(points, c.points);
    }
}

// Only Gauss accepts an infinite interval, and the step must be finite and positive, with 1e-9
// refused as well. derivativeStep scales the base step with x: 2 doubles it, and at 0 the base
// step is kept.
TEST(Quadrature, RefusesWhatCannotRun) {
    EXPECT_FALSE(QuadratureRule::make(IntegrationMethod::Simpson, 1, 0, true, 0.01));
    EXPECT_FALSE(QuadratureRule::make(IntegrationMethod::Strips, 1, 0, true, 0.01));
    for (double step : {0.0, -0.01, 1e-9, std::nan(""), HUGE_VAL})
        EXPECT_FALSE(QuadratureRule::make(IntegrationMethod::Strips, 0, 1, false, step)) << step;
    EXPECT_TRUE(QuadratureRule::make(IntegrationMethod::Gauss, 1, 0, true, 0));
    EXPECT_DOUBLE_EQ(derivativeStep(2, 0.0001), 0.0002);
    EXPECT_DOUBLE_EQ(derivativeStep(0, 0.0001), 0.0001);
}

// fitCurves returns either a FitFailure or fits sorted by falling r2. Points on y = 2x-1 make the
// line exact with r2 1, ahead of the power, logarithmic and exponential fits.
TEST(CurveFit, FourFitsOrderedByR2) {
    const auto result = fitCurves({1, 2, 3}, {1, 3, 5});
    ASSERT_TRUE((std::holds_alternative<std::vector<CurveFit>>(result)));
    const auto& fits = std::get<std::vector<CurveFit>>(result);
    ASSERT_EQ(fits.size(), 4u);
    EXPECT_EQ(fits[0].formula, "-1+2*x");
    EXPECT_DOUBLE_EQ(fits[0].r2, 1);
    const char* kinds[] = {"*x^", "*Lnx", "*e^("};
    const double r2[] = {0.99667, 0.97765, 0.95743};
    for (int k = 0; k < 3; ++k) {
        EXPECT_NE(fits[static_cast<std::size_t>(k + 1)].formula.find(kinds[k]), std::string::npos) << k;
        EXPECT_NEAR(fits[static_cast<std::size_t>(k + 1)].r2, r2[k], 1e-5) << k;
    }
    // A falling line writes its slope with its own sign.
    const auto falling = fitCurves({1, 2}, {3, 2.5});
    ASSERT_TRUE((std::holds_alternative<std::vector<CurveFit>>(falling)));
    bool found = false;
    for (const CurveFit& f : std::get<std::vector<CurveFit>>(falling)) found = found || f.formula == "3.5-.5*x";
    EXPECT_TRUE(found);
}

// Each failure shown here, from too few points to degenerate or overflowing sums, comes back as
// runtimeError 6.
TEST(CurveFit, FailuresAsRunTimeErrors) {
    struct Case {
        std::vector<double> x, y;
        int error;
    } cases[] = {
        {{1}, {1}, 6},               // fewer than two points
        {{}, {}, 6},
        {{2, 2}, {1, 3}, 6},         // equal x: 0/0
        {{1, 2}, {4, 4}, 6},         // a horizontal line: r^2 is 0/0
        {{1, 1e200}, {1, 1e200}, 6}, // sums beyond the double range
    };
    for (const Case& c : cases) {
        const auto result = fitCurves(c.x, c.y);
        ASSERT_TRUE(std::holds_alternative<FitFailure>(result)) << c.x.size();
        EXPECT_EQ(std::get<FitFailure>(result).runtimeError, c.error) << c.x.size();
    }
}

// Fits that need a logarithm of a non-positive coordinate are dropped: exponential needs y above
// 0, logarithmic x above 0, and power both.
TEST(CurveFit, KindsWithoutTheirLogarithmAreLeftOut) {
    // Classifies a formula by its distinctive fragment; 'x' means none matched, which is the line.
    auto kind = [](const std::string& f) {
        return f.find("*e^(") != std::string::npos  ? 'e'
               : f.find("*Lnx") != std::string::npos ? 'l'
               : f.find("*x^") != std::string::npos  ? 'p'
                                                     : 'x';
    };
    struct Case {
        std::vector<double> x, y;
        std::string kinds;  // the kinds in the order of the fits
    } cases[] = {
        {{1, 2}, {0, 3}, "xl"},          // y = 0: no exponential, no power
        {{-1, 2, 4}, {1, 3, 4}, "xe"},   // x < 0: no logarithmic, no power
        {{0, 1, 2}, {-1, 0, 2}, "x"},    // both: the line alone
    };
    for (const Case& c : cases) {
        const auto result = fitCurves(c.x, c.y);
        ASSERT_TRUE((std::holds_alternative<std::vector<CurveFit>>(result))) << c.kinds;
        std::string kinds;
        for (const CurveFit& f : std::get<std::vector<CurveFit>>(result)) kinds += kind(f.formula);
        EXPECT_EQ(kinds, c.kinds);
    }
}

// dataRange pads beyond the extremes and widens even a zero-width range, so equal x or y values
// still get a box with room around them.
TEST(CurveFit, DataRangeHoldsEveryPoint) {
    const DataRange r = dataRange({-5, 10}, {-2, -1});
    EXPECT_LT(r.xmin, -5);
    EXPECT_GT(r.xmax, 10);
    EXPECT_LT(r.ymin, -2);
    EXPECT_GT(r.ymax, -1);
    const DataRange flat = dataRange({3, 3}, {0, 0});
    EXPECT_LT(flat.xmin, 3);
    EXPECT_GT(flat.xmax, 3);
    EXPECT_LT(flat.ymin, 0);
    EXPECT_GT(flat.ymax, 0);
}

// For the unit range, x 0 maps to pixel 606.25 and y 1 to 136. line and dot return nothing for a
// NaN coordinate, a segment wholly outside the box or a far point, and a segment crossing the edge
// is clipped to boxHeight.
TEST(Plot, FarValuesEndAtTheEdge) {
    const PlotRange r{0, 1, 0, 1};
    EXPECT_DOUBLE_EQ(plot::px(r, 0), 606.25);
    EXPECT_DOUBLE_EQ(plot::py(r, 1), 136);
    // A line to a point far beyond the box ends on its edge.
    const auto l = plot::line(1000, 1000, 1000, 1e300, plot::red);
    ASSERT_TRUE(l);
    EXPECT_EQ(l->y2, plot::boxHeight);
    EXPECT_EQ(l->x2, 1000);
    EXPECT_FALSE(plot::line(-10, -1e300, -10, 1e300, plot::red));  // wholly outside
    EXPECT_FALSE(plot::line(0, 0, NAN, 5, plot::red));
    EXPECT_FALSE(plot::dot(100, -1e12, plot::green));
    EXPECT_TRUE(plot::dot(100, 100, plot::green));
    EXPECT_EQ(plot::xLabel(0.2, {}), ".2");
    EXPECT_EQ(plot::xLabel(-360, {}), "-360.0");
    EXPECT_EQ(plot::yLabel(1000, {}), "1.0E+3");
    EXPECT_EQ(plot::yLabel(-1.5, {",", "."}), "-1.5");
}

namespace {

// Width and height from a PNG file's header.
std::pair<int, int> pngSize(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Byte 1 and byte 12 give a cheap check of the PNG signature and the header chunk; width and
    // height are the big-endian 32-bit words at offsets 16 and 20.
    if (bytes.size() < 24 || bytes[1] != 'P' || bytes[12] != 'I') return {-1, -1};
    auto be = [&](std::size_t i) { return (bytes[i] << 24) | (bytes[i + 1] << 16) | (bytes[i + 2] << 8) | bytes[i + 3]; };
    return {be(16), be(20)};
}

}  // namespace

// Drives the whole program headlessly: enter x^2, open the graph, set the ranges, draw, then
// Ctrl+S. The file name is built from the platform clock, the image is one fifteenth of the
// control's size, and a message reports the path.
TEST(GraphWindow, CtrlSWritesAPngOfThePlotsSize) {
    HeadlessPlatform platform;
    Program program(platform);
    ASSERT_TRUE(program.startUp());
    MainWindow& m = program.mainWindow();
    m.clickControl("apri_f");
    m.typeText("display", -1, "x^2");
    m.clickControl("grafico");
    GraphWindow& g = program.graphWindow();
    for (auto [box, text] : {std::pair{"x_minimo", "-1"}, {"x_massimo", "1"}, {"y_minimo", "0"}, {"y_massimo", "1"}})
        g.typeText(box, -1, text);
    g.clickControl("mostra");
    // A fixed clock makes the saved file name predictable.
    platform.clock = {2025, 3, 4, 5, 6, 7, 0};
    g.sendKey('S', key::ctrlMask, "");
    const auto file = platform.programDir() / "grafico-20250304-050607.png";
    ASSERT_EQ(platform.savedPictures.size(), 1u);
    EXPECT_EQ(platform.savedPictures[0], file);
    const Control& graf = g.control("graf");
    // Dividing by 15 matches the scale later passed to rasterize.
    EXPECT_EQ(pngSize(file), (std::pair<int, int>{graf.width / 15, graf.height / 15}));
    ASSERT_FALSE(platform.unreadMessages.empty());
    EXPECT_EQ(platform.unreadMessages.front(), "Grafico salvato in " + file.string());

    // The curve is in the image: the red of the line at the bottom of the parabola.
    const RgbImage img = rasterize(graf, 15);
    int red = 0;
    for (std::size_t i = 0; i + 2 < img.pixels.size(); i += 3) red += img.pixels[i] == 255 && img.pixels[i + 1] == 0;
    EXPECT_GT(red, 100);
}
