// The numeric solver of the equation window: all roots of a polynomial of
// degree up to 16 with real coefficients, by Newton's method with step
// halving and deflation. Pure code: the caller's `pump` lets window events
// run at every step and says whether to go on.
#pragma once

#include <array>
#include <functional>
#include <vector>

namespace nubo {

constexpr int maxPolynomialDegree = 16;
using Coefficients = std::array<double, maxPolynomialDegree + 1>;  // a0 .. a16

struct NewtonRoot {
    double re = 0;
    double im = 0;       // 0 for a real root; a complex root stands for its conjugate pair
    int degreeBefore = 0;  // the degree n of the polynomial when it was found
};

enum class NewtonEnd {
    Finished,       // every root found, or nothing to solve
    Broken,         // the pump said stop
    Overflow,       // a fourth overflow (or value that is not a number) in one run
    NotConverged,   // a fourth search that did not converge (step bound, or a step of 0)
};

struct NewtonOutcome {
    NewtonEnd end = NewtonEnd::Finished;
    std::vector<NewtonRoot> roots;
    int restarts = 0;
    long steps = 0;
};

struct NewtonLimits {
    // |P(z')| at or below this part of the size of its terms, Σ|aᵢ|·|z'|ⁱ, is a
    // root: a fixed bound would accept any point of a polynomial with tiny
    // coefficients and no point of one with large coefficients.
    double rootResidual = 1e-13;
    int stepsPerRoot = 1000;      // Newton steps before a search counts as a fault
    int faultsAllowed = 3;        // restarts from new estimates before the run ends
};

// Finds the roots of a0 + a1·x + ... + a16·x¹⁶. `pump` runs before every
// Newton step and every attempt; returning false ends the run (Broken).
// `onRoot` is told each root as it is found. Roots and parts below 1e-9 in
// magnitude are taken as 0.
NewtonOutcome solveNewton(const Coefficients& coefficients, const std::function<bool()>& pump,
                          const std::function<void(const NewtonRoot&)>& onRoot, const NewtonLimits& limits = {});

}  // namespace nubo
