#include "formula/integration.h"

#include <cmath>

namespace nubo {

const std::array<GaussNode, 6> gaussTable = {{
    {0.2386191861, 0.4679139346},
    {-0.2386191861, 0.4679139346},
    {0.6612093865, 0.360761573},
    {-0.6612093865, 0.360761573},
    {0.9324695142, 0.1713244924},
    {-0.9324695142, 0.1713244924},
}};

namespace {
// A step such as 0.01 is not exact in binary: 1/0.01 may come out a hair
// below 100. Counts within this of an integer are that integer.
constexpr double countTolerance = 1e-9;
}  // namespace

std::optional<QuadratureRule> QuadratureRule::make(IntegrationMethod method, double a, double b, bool toInfinity,
                                                   double step) {
    QuadratureRule r;
    r.method_ = method;
    r.a_ = a;
    r.b_ = b;
    r.infinite_ = toInfinity;
    if (method == IntegrationMethod::Gauss) {
        r.count_ = gaussTable.size();
        return r;
    }
    if (toInfinity || !std::isfinite(step) || step <= 0) return std::nullopt;
    const double strips = 1.0 / step;
    if (!(strips < static_cast<double>(maxPoints))) return std::nullopt;
    r.h_ = step * (b - a);
    if (method == IntegrationMethod::Simpson) {
        // f(a), the interior points a + j*h up to b - h, then f(b).
        const double last = std::floor(strips - 1 + countTolerance);
        r.interior_ = last > 0 ? static_cast<std::size_t>(last) : 0;
        r.count_ = r.interior_ + 2;
    } else {
        // Every strip [a + j*h, a + (j+1)*h] that starts below b.
        const double n = std::ceil(strips - countTolerance);
        r.count_ = n > 1 ? static_cast<std::size_t>(n) : 1;
    }
    return r;
}

double QuadratureRule::x(std::size_t j) const {
    switch (method_) {
    case IntegrationMethod::Gauss: {
        const double t = gaussTable[j].t;
        if (infinite_) return 2 / (1 + t) + a_ - 1;  // t from 1 to -1 maps onto x from a to infinity
        return (t * (b_ - a_) + b_ + a_) / 2;
    }
    case IntegrationMethod::Simpson:
        if (j == 0) return a_;
        if (j > interior_) return b_;
        return a_ + static_cast<double>(j) * h_;
    case IntegrationMethod::Strips: return a_ + static_cast<double>(j) * h_ + h_ / 2;
    }
    return a_;
}

double QuadratureRule::weight(std::size_t j) const {
    switch (method_) {
    case IntegrationMethod::Gauss: {
        const GaussNode& n = gaussTable[j];
        return infinite_ ? 4 * n.w / ((1 + n.t) * (1 + n.t)) : n.w;
    }
    case IntegrationMethod::Simpson:
        if (j == 0 || j > interior_) return 1;
        return j % 2 == 1 ? 4 : 2;
    case IntegrationMethod::Strips: return h_;
    }
    return 0;
}

double QuadratureRule::partial(double sum) const {
    switch (method_) {
    case IntegrationMethod::Gauss: return infinite_ ? sum * 0.5 : sum * (b_ - a_) / 2;
    case IntegrationMethod::Simpson: return sum * h_ / 3;
    case IntegrationMethod::Strips: return sum;
    }
    return sum;
}

double QuadratureRule::result(double sum) const { return partial(sum); }

double QuadratureRule::covered(std::size_t j) const {
    if (count_ == 0) return 1;
    return static_cast<double>(j + 1) / static_cast<double>(count_);
}

}  // namespace nubo
