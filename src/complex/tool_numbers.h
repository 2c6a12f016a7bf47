// Number helpers shared by the tool windows (complex numbers, vectors,
// quaternions, matrices, linear systems): their display format, the reading
// of a typed field, and angles in degrees, minutes and seconds. Pure
// functions, no form code.
#pragma once

#include <string>

#include "core/numfmt.h"

namespace nubo {

// The tool windows' display format of one number. Magnitudes below 1e-10 show
// as 0. The fixed pattern of `decimals` (0..9, clamped; thousands separator,
// exactly that many decimals) is used unless `scientific` is set or, for a
// non-zero value, floor(value / 10^(11 - decimals)) lies outside -9999..9999 or
// |value| <= 10^-decimals; those take "0.00E+00;-0.00E+00;0.00E-00".
// A value that is infinite or not a number has no text: the result is "".
std::string formatComplexValue(double value, int decimals, bool scientific, const NumberSeparators& separators);

// What a typed field holds.
enum class FieldReadKind {
    Number,      // a leading number was read into `value`
    Nothing,     // no leading number (this includes an empty or blank text); value 0
    OutOfRange,  // a leading number beyond the double range; value 0
};
struct FieldRead {
    FieldReadKind kind = FieldReadKind::Nothing;
    double value = 0;
};

// Reads a field as the tool windows do: the first ',' counts as the decimal
// point, then the longest leading number is read ("5x" reads 5, "1,5" 1.5,
// "" and "x" read nothing; a number too small for a double reads as 0).
// Out of range: "1e999", and also 1.7976931348623157e308, whose 15-digit
// text (the form the windows keep and copy numbers in) reads back as infinity.
FieldRead readFieldNumber(const std::string& text);

// v written as the platform's 15-digit number text and read back: what a value
// becomes once a window has kept it as text. Infinite when that text overflows.
double throughText(double v);

// The numeric value of a field as the windows take it: the number read, else 0.
double fieldValue(const std::string& text);

// An angle in degrees split into whole degrees, minutes and seconds for the
// degrees-minutes-seconds fields. degrees = floor(angle);
// m = (angle - degrees + minuteNudge) * 60; minutes = floor(m);
// seconds = floor((m - minutes + secondNudge) * 60), and 0 when below
// `secondsZeroBelow`. The nudges keep 12.5083333333333 from showing as 12 30 29.
struct DegreesMinutesSeconds {
    double degrees = 0;
    double minutes = 0;
    double seconds = 0;
};
DegreesMinutesSeconds splitDegrees(double angle, double minuteNudge = 5e-13, double secondNudge = 5e-11,
                                   double secondsZeroBelow = 1e-8);
// degrees + minutes / 60 + seconds / 3600.
double joinDegrees(double degrees, double minutes, double seconds);

// The factor that turns an angle of the window's unit into radians: 1 for
// radians, pi/180 (from 4·atan(1)) for degrees.
double degreeFactor(bool radians);

}  // namespace nubo
