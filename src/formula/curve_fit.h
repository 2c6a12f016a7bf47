// Least-squares fits of four kinds of curve to data points, free of any
// window: linear y = a*x + b, exponential y = B*e^(A*x), logarithmic
// y = A*ln x + B and power y = B*x^A, each with its coefficient of
// determination r^2 and its formula in the evaluator's language.
#pragma once

#include <string>
#include <variant>
#include <vector>

namespace nubo {

struct CurveFit {
    std::string formula;  // e.g. "-1+2*x", "1.5*e^(.3*x)", "2+3*Lnx", "2*x^1.5"
    double r2 = 0;
};

// Why the points cannot be fitted, as the run-time error that reports it:
// 6 an overflow or 0/0 (fewer than two points, equal x values), 11 a division
// by zero.
struct FitFailure {
    int runtimeError = 0;
};

// The fits ordered by r^2, largest first (a stable order among equals:
// linear, exponential, logarithmic, power). The line is always there; the
// exponential needs every y above 0, the logarithmic every x, the power both.
// Every division is checked before it is taken.
std::variant<std::vector<CurveFit>, FitFailure> fitCurves(const std::vector<double>& x, const std::vector<double>& y);

// The range that holds every point with a margin of a tenth of the spread on
// each side (a tenth of the magnitude, or 1, when all values are equal).
struct DataRange {
    double xmin, xmax, ymin, ymax;
};
DataRange dataRange(const std::vector<double>& x, const std::vector<double>& y);

}  // namespace nubo
