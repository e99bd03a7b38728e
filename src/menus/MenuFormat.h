#pragma once

#include "core/types.h"

#include <string>

namespace skylorn {

// How the menus write the numbers beside their labels. Every form uses '.' as the decimal
// separator whatever the system locale, and negative zero reads "0".

// Rounded to `decimals` places, ties to the even neighbour.
double RoundHalfEven(double value, int decimals);
// The shortest decimal that reads back as `value`, without an exponent.
std::string DecimalText(double value);
// The tilt centre: each axis widened to double and rounded to 4 places, "x : y".
std::string TiltCenterText(sky::Vec2 centre);
// The start delay in seconds: "3 s".
std::string StartDelayText(int seconds);
// The cores collected per round lost, already rounded to 2 places.
std::string AverageText(double average);

} // namespace skylorn
