/*
 * Chooses, for the calculator's display, between one fixed pattern per number of decimals and a
 * single scientific pattern, and formats through formatNumber with the given separators. Each
 * fixed entry pairs its pattern with the power-of-ten bound that decides how large a value may
 * grow before scientific form takes over.
 */
#include "rpn/display_format.h"

#include <algorithm>
#include <cmath>

namespace nubo {

namespace {
struct FixedFormat {
    const char* pattern;
    int bound;
};
constexpr FixedFormat fixedFormats[10] = {
    {"#,##0.;-#,##0.;#,##0.", 17},
    {"#,##0.0;-#,##0.0;#,##0.0", 16},
    {"#,##0.00;-#,##0.00;#,##0.00", 15},
    {"#,##0.000;-#,##0.000;#,##0.000", 14},
    {"#,##0.0000;-#,##0.0000;#,##0.0000", 13},
    {"#,##0.00000;-#,##0.00000;#,##0.00000", 12},
    {"#,##0.000000;-#,##0.000000;#,##0.000000", 11},
    {"#,##0.0000000;-#,##0.0000000;#,##0.0000000", 10},
    {"#,##0.00000000;-#,##0.00000000;#,##0.00000000", 8},
    {"#,##0.000000000;-#,##0.000000000;#,##0.000000000", 8},
};
}  // namespace

const char* fixedPattern(int decimals) { return fixedFormats[std::clamp(decimals, 0, 9)].pattern; }
int displayBound(int decimals) { return fixedFormats[std::clamp(decimals, 0, 9)].bound; }

std::string formatCalculatorValue(double v, int decimals, bool scientific, int bound, const NumberSeparators& sep) {
    if (scientific) return formatNumber(v, scientificPattern, sep);
    int d = std::clamp(decimals, 0, 9);
    double q = std::floor(v / std::pow(10.0, bound));
    // Example with decimals 2 and bound 15: v = 5e17 gives q = floor(500) = 500, so it stays
    // fixed; v = 0.004 fails |v| > 0.01, so it goes scientific. Zero always stays fixed.
    if (v == 0 || (q >= -999 && q <= 999 && std::fabs(v) > std::pow(10.0, -d)))
        return formatNumber(v, fixedPattern(d), sep);
    return formatNumber(v, scientificPattern, sep);
}

}  // namespace nubo
