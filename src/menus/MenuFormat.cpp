/*
 * Turns numbers into menu text; doubles pass through one shared routine that settles zero before
 * formatting, and the tilt axes are rounded first.
 */
#include "menus/MenuFormat.h"

#include "core/number_text.h"

#include <cmath>

namespace skylorn {

namespace {

constexpr int kTiltDecimals = 4;

} // namespace

double RoundHalfEven(double value, int decimals) {
    const double scale = std::pow(10.0, decimals);
    const double scaled = value * scale;
    double whole = std::floor(scaled);
    const double rest = scaled - whole;
    // With 2 decimals, 0.125 scales to 12.5 and 12 is even, so it gives 0.12; 0.375 scales to 37.5
    // and rises to 0.38.
    if (rest > 0.5 || (rest == 0.5 && std::fmod(whole, 2.0) != 0.0)) {
        whole += 1.0;
    }
    return whole / scale;
}

std::string DecimalText(double value) {
    if (value == 0.0) {
        return "0"; // also -0, which a rounded tiny negative becomes
    }
    return sky::fixedText(value);
}

std::string TiltCenterText(sky::Vec2 centre) {
    return DecimalText(RoundHalfEven(double(centre.x), kTiltDecimals)) + " : " +
           DecimalText(RoundHalfEven(double(centre.y), kTiltDecimals));
}

std::string StartDelayText(int seconds) {
    return std::to_string(seconds) + " s";
}

std::string AverageText(double average) {
    return DecimalText(average);
}

} // namespace skylorn
