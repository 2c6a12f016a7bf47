// The numerical rules of the integration and derivative dialog, free of any
// window: the points where the integrand is needed, their weights, and how the
// weighted sum becomes the integral. The dialog evaluates each point through
// the formula evaluator and keeps the running sum itself, so that it can
// refresh, cancel and report between points.
#pragma once

#include <array>
#include <cstddef>
#include <optional>

namespace nubo {

enum class IntegrationMethod { Gauss, Simpson, Strips };

// 6-point Gauss-Legendre nodes and weights to 10 digits, in the order of use.
// The 10-digit table sets the rule's error (x^2 over [0, 1] gives
// .333333333337698, not 1/3).
struct GaussNode {
    double t, w;
};
extern const std::array<GaussNode, 6> gaussTable;

// One integration over [a, b] (b infinite only with Gauss): point j of
// pointCount() is at x(j) with weight weight(j); the integral is
// result(sum of weight * f). Simpson and the strip sum take h = step * (b - a)
// and count their strips from the step (0.01 makes exactly 100): points are
// a + j*h by index, never h added up, so the count does not depend on rounding.
class QuadratureRule {
public:
    // nullopt when the rule cannot run: a step that is not a positive number,
    // more points than maxPoints, or an infinite b with Simpson or strips.
    static std::optional<QuadratureRule> make(IntegrationMethod method, double a, double b, bool toInfinity,
                                              double step);
    static constexpr std::size_t maxPoints = 100'000'000;

    IntegrationMethod method() const { return method_; }
    std::size_t pointCount() const { return count_; }
    double x(std::size_t j) const;
    double weight(std::size_t j) const;
    // The value the sum stands for so far: S*(b-a)/2 and S*0.5 for Gauss,
    // S*h/3 for Simpson (f(b) still missing), S for strips.
    double partial(double sum) const;
    double result(double sum) const;
    // The part of [a, b] covered once point j has been added (0..1).
    double covered(std::size_t j) const;
    double h() const { return h_; }

private:
    IntegrationMethod method_ = IntegrationMethod::Gauss;
    double a_ = 0, b_ = 0, h_ = 0;
    bool infinite_ = false;
    std::size_t count_ = 0;
    std::size_t interior_ = 0;  // Simpson: interior points a + j*h, j = 1..interior_
};

// The step of the derivative at x0: the relative step h times x0, or h itself at 0.
inline double derivativeStep(double x0, double h) { return x0 == 0 ? h : x0 * h; }

}  // namespace nubo
