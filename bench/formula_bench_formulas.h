// The formulas the formula benchmarks time, written for Nubo and, with about
// the same meaning, for muparser; and the 1112 values of x of a plot.
#pragma once

#include <string>

namespace bench {

constexpr int points = 1112;

inline double xAt(int i) { return -5 + 10.0 * i / (points - 1); }

struct FormulaPair {
    const char* nubo;
    const char* muparser;
};

inline const FormulaPair cubic{"x^3-2*x+1", "x^3-2*x+1"};
inline const FormulaPair squares{"sen(x)^2+cos(x)^2", "sin(x)^2+cos(x)^2"};
// About 200 characters: groups, functions, constants and every operator.
inline const FormulaPair longFormula{
    "sen(x)*cos(x/2)+ln(abs(x)+1)*2.5-/\u00AF(x^2+1)/3+tan(x/7)^2*0.125+e^(x/10)-log(x^2+2)*1.75"
    "+(x+1)*(x-2)*(x+3)/(x^2+4)+abs(sen(2*x)-cos(3*x))*0.5+pi/(x^2+8)-hse(x/9)*0.25+int(x*3)/7+ata(x/3)*0.75-x/11+1.25",
    "sin(x)*cos(x/2)+ln(abs(x)+1)*2.5-sqrt(x^2+1)/3+tan(x/7)^2*0.125+exp(x/10)-log10(x^2+2)*1.75"
    "+(x+1)*(x-2)*(x+3)/(x^2+4)+abs(sin(2*x)-cos(3*x))*0.5+_pi/(x^2+8)-sinh(x/9)*0.25+rint(x*3)/7+atan(x/3)*0.75-x/11+1.25"};

// The formula with the variable x written out as the number `x` (in parentheses), so that
// every evaluation reads a new text.
inline std::string withNumber(const std::string& formula, const std::string& number) {
    std::string out;
    auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; };
    for (std::size_t i = 0; i < formula.size(); ++i) {
        const bool alone = (i == 0 || !letter(formula[i - 1])) && (i + 1 == formula.size() || !letter(formula[i + 1]));
        if (formula[i] == 'x' && alone)
            out += "(" + number + ")";
        else
            out += formula[i];
    }
    return out;
}

}  // namespace bench
