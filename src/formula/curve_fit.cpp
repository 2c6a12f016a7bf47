#include "formula/curve_fit.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/runtime_errors.h"
#include "formula/value_text.h"

namespace nubo {

namespace {

struct Failed {
    int error;
};

double checked(double v) {
    if (!std::isfinite(v)) throw Failed{runtime::overflow};
    return v;
}

double logOf(double v) {
    if (!(v > 0)) throw Failed{runtime::invalidCall};
    return std::log(v);
}

double divide(double a, double b) {
    if (const int fault = runtime::divisionFault(a, b)) throw Failed{fault};
    return a / b;
}

struct Line {
    double slope, intercept, r2;
};

// The least-squares line through (u, v) with the sums of the fitting rules.
Line leastSquares(const std::vector<double>& u, const std::vector<double>& v) {
    const double n = static_cast<double>(u.size());
    double su = 0, sv = 0, suv = 0, suu = 0, svv = 0;
    for (std::size_t i = 0; i < u.size(); ++i) {
        su = checked(su + u[i]);
        sv = checked(sv + v[i]);
        suv = checked(suv + u[i] * v[i]);
        suu = checked(suu + u[i] * u[i]);
        svv = checked(svv + v[i] * v[i]);
    }
    const double sxy = checked(suv - su * sv / n);
    const double sxx = checked(suu - su * su / n);
    const double syy = checked(svv - sv * sv / n);
    const double slope = divide(sxy, sxx);
    const double intercept = checked((sv - slope * su) / n);
    // Points on a horizontal line fit it exactly: r^2 is 0/0 there; report it
    // as the failure the original platform raised.
    const double r2 = divide(checked(sxy * sxy), checked(sxx * syy));
    return {slope, intercept, r2};
}

std::string plusTerm(double v) { return (v < 0 ? "" : "+") + valueText(v); }

}  // namespace

std::variant<std::vector<CurveFit>, FitFailure> fitCurves(const std::vector<double>& x, const std::vector<double>& y) {
    try {
        if (x.size() < 2 || y.size() != x.size()) throw Failed{runtime::overflow};
        // A straight line fits any data; the other kinds need the logarithm of
        // x or of y and are left out where one of them does not exist.
        auto positive = [](const std::vector<double>& v) {
            return std::all_of(v.begin(), v.end(), [](double e) { return e > 0; });
        };
        const bool logX = positive(x), logY = positive(y);
        std::vector<double> lx, ly;
        if (logX)
            for (double v : x) lx.push_back(logOf(v));
        if (logY)
            for (double v : y) ly.push_back(logOf(v));
        std::vector<CurveFit> fits;
        const Line lin = leastSquares(x, y);
        fits.push_back({valueText(lin.intercept) + plusTerm(lin.slope) + "*x", lin.r2});
        if (logY) {
            const Line ex = leastSquares(x, ly);
            fits.push_back({valueText(checked(std::exp(ex.intercept))) + "*e^(" + valueText(ex.slope) + "*x)", ex.r2});
        }
        if (logX) {
            const Line lg = leastSquares(lx, y);
            fits.push_back({valueText(lg.intercept) + "+" + valueText(lg.slope) + "*Lnx", lg.r2});
        }
        if (logX && logY) {
            const Line pw = leastSquares(lx, ly);
            fits.push_back({valueText(checked(std::exp(pw.intercept))) + "*x^" + valueText(pw.slope), pw.r2});
        }
        // Neighbours change places while r^2 increases, as a bubble sort does.
        for (std::size_t pass = 0; pass < fits.size(); ++pass)
            for (std::size_t i = 0; i + 1 < fits.size(); ++i)
                if (fits[i + 1].r2 > fits[i].r2) std::swap(fits[i], fits[i + 1]);
        return fits;
    } catch (const Failed& f) {
        return FitFailure{f.error};
    }
}

DataRange dataRange(const std::vector<double>& x, const std::vector<double>& y) {
    auto span = [](const std::vector<double>& v, double& lo, double& hi) {
        lo = v.empty() ? 0 : *std::min_element(v.begin(), v.end());
        hi = v.empty() ? 1 : *std::max_element(v.begin(), v.end());
        double margin = (hi - lo) / 10;
        if (!(margin > 0) || !std::isfinite(margin)) margin = std::max(std::fabs(hi) / 10, 1.0);
        if (!std::isfinite(margin)) margin = 0;
        lo -= margin;
        hi += margin;
    };
    DataRange r{};
    span(x, r.xmin, r.xmax);
    span(y, r.ymin, r.ymax);
    return r;
}

}  // namespace nubo
