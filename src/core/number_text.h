#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace sky {

// Number texts as std::to_chars and std::from_chars give them, with the C locale's point,
// for standard libraries that lack their floating-point forms (the browser build's libc++ 13).

// The shortest text that reads back as `value`, plain or with an exponent, whichever is
// shorter ("0.25", "123456792", "1e+10", "1e-04"); as std::to_chars(first, last, value).
std::string shortestText(float value);

// The shortest text without an exponent that reads back as `value` ("0.00001", and the exact
// digits of a whole number: 1e23 is "99999999999999991611392"); as std::to_chars with
// std::chars_format::fixed.
std::string fixedText(double value);

// The whole of `text` as a number in std::from_chars's general form: an optional minus, digits
// with an optional point and exponent, or inf, infinity, nan, nan(...); nothing when it is not one
// or lies beyond a float's range.
std::optional<float> parseFloat(std::string_view text);

} // namespace sky
