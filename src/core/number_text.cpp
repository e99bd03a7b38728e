#include "core/number_text.h"

#include <fmt/format.h>

#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <limits>
#include <locale>
#include <sstream>

namespace sky {

namespace {

// A finite value's shortest round-trip digits: |value| = 0.DIGITS x 10^point.
struct Decimal {
    std::string digits; // no leading or trailing zeros
    int point = 0;
};

// {fmt}'s shortest form, which switches to an exponent by rules of its own, taken apart.
template <class Float> Decimal shortestDecimal(Float value) {
    const std::string text = fmt::format("{}", std::fabs(value));
    const std::size_t e = text.find('e');
    const std::string_view mantissa = std::string_view(text).substr(0, e);
    Decimal d;
    d.point = e == std::string::npos ? 0 : std::atoi(text.c_str() + e + 1);
    const std::size_t dot = mantissa.find('.');
    d.point += int(dot == std::string_view::npos ? mantissa.size() : dot);
    for (const char c : mantissa) {
        if (c == '.') {
            continue;
        }
        if (c == '0' && d.digits.empty()) {
            --d.point;
            continue;
        }
        d.digits += c;
    }
    d.digits.erase(d.digits.find_last_not_of('0') + 1);
    return d;
}

std::string fixedLayout(const Decimal& d) {
    const int count = int(d.digits.size());
    if (d.point <= 0) {
        return "0." + std::string(std::size_t(-d.point), '0') + d.digits;
    }
    if (d.point >= count) {
        return d.digits + std::string(std::size_t(d.point - count), '0');
    }
    return d.digits.substr(0, std::size_t(d.point)) + "." + d.digits.substr(std::size_t(d.point));
}

std::string scientificLayout(const Decimal& d) {
    std::string text = d.digits.substr(0, 1);
    if (d.digits.size() > 1) {
        text += "." + d.digits.substr(1);
    }
    const int exponent = d.point - 1;
    return text + (exponent < 0 ? "e-" : "e+") + fmt::format("{:02}", std::abs(exponent));
}

// Zero, infinities and NaN as to_chars spells them, or nothing for other values.
std::optional<std::string> specialText(double value) {
    const char* sign = std::signbit(value) ? "-" : "";
    if (value == 0.0) {
        return std::string(sign) + "0";
    }
    if (std::isinf(value)) {
        return std::string(sign) + "inf";
    }
    if (std::isnan(value)) {
        return std::string(sign) + "nan";
    }
    return std::nullopt;
}

// A whole number's fixed text is its exact digits: fewer or as many characters as the shortest
// digits padded with zeros, and no error at all.
template <class Float> std::string fixedDigits(Float value) {
    if (std::trunc(value) == value) {
        return fmt::format("{:.0f}", std::fabs(value));
    }
    return fixedLayout(shortestDecimal(value));
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

std::size_t skipDigits(std::string_view text, std::size_t i) {
    while (i < text.size() && isDigit(text[i])) {
        ++i;
    }
    return i;
}

// Digits with an optional point, then an optional exponent, filling the whole of `text`.
bool isDecimalNumber(std::string_view text) {
    const std::size_t whole = skipDigits(text, 0);
    std::size_t i = whole;
    bool anyDigit = whole > 0;
    if (i < text.size() && text[i] == '.') {
        const std::size_t fraction = skipDigits(text, i + 1);
        anyDigit = anyDigit || fraction > i + 1;
        i = fraction;
    }
    if (!anyDigit) {
        return false;
    }
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t start = i + 1;
        if (start < text.size() && (text[start] == '+' || text[start] == '-')) {
            ++start;
        }
        i = skipDigits(text, start);
        if (i == start) {
            return false;
        }
    }
    return i == text.size();
}

bool equalsIgnoringCase(std::string_view text, std::string_view lower) {
    if (text.size() != lower.size()) {
        return false;
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i] >= 'A' && text[i] <= 'Z' ? char(text[i] - 'A' + 'a') : text[i];
        if (c != lower[i]) {
            return false;
        }
    }
    return true;
}

// "nan", or "nan(" letters, digits and underscores ")", in any case.
bool isNan(std::string_view text) {
    if (text.size() > 3 && text.back() == ')' && text[3] == '(') {
        for (const char c : text.substr(4, text.size() - 5)) {
            const char lower = c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
            if (!isDigit(c) && c != '_' && !(lower >= 'a' && lower <= 'z')) {
                return false;
            }
        }
        text = text.substr(0, 3);
    }
    return equalsIgnoringCase(text, "nan");
}

bool hasNonZeroDigit(std::string_view text) {
    for (const char c : text) {
        if (c == 'e' || c == 'E') {
            return false;
        }
        if (c >= '1' && c <= '9') {
            return true;
        }
    }
    return false;
}

} // namespace

std::string shortestText(float value) {
    if (const auto special = specialText(double(value))) {
        return *special;
    }
    const std::string sign = std::signbit(value) ? "-" : "";
    const std::string fixed = fixedDigits(value);
    const std::string scientific = scientificLayout(shortestDecimal(value));
    return sign + (scientific.size() < fixed.size() ? scientific : fixed);
}

std::string fixedText(double value) {
    if (const auto special = specialText(value)) {
        return *special;
    }
    return (std::signbit(value) ? "-" : "") + fixedDigits(value);
}

std::optional<float> parseFloat(std::string_view text) {
    const bool negative = !text.empty() && text.front() == '-';
    const std::string_view body = text.substr(negative ? 1 : 0);
    const float sign = negative ? -1.0f : 1.0f;
    if (equalsIgnoringCase(body, "inf") || equalsIgnoringCase(body, "infinity")) {
        return sign * std::numeric_limits<float>::infinity();
    }
    if (isNan(body)) {
        return std::copysign(std::numeric_limits<float>::quiet_NaN(), sign);
    }
    if (!isDecimalNumber(body)) {
        return std::nullopt;
    }
    std::istringstream in{std::string(body)};
    in.imbue(std::locale::classic());
    float value = 0.0f;
    in >> value;
    // A number too large for a float, or so small it reads as zero, is out of range.
    if (in.fail() || std::isinf(value) || (value == 0.0f && hasNonZeroDigit(body))) {
        return std::nullopt;
    }
    return sign * value;
}

} // namespace sky
