#pragma once

#include <cctype>
#include <string>
#include <string_view>

namespace skytest {

// A case's text (a file name, a locale, "round -10.5") as a test name: letters and digits
// kept, a minus before a digit as "minus", every other run of characters one underscore, none
// at the ends; "Empty" for nothing left.
inline std::string caseName(std::string_view text) {
    std::string name;
    const auto separate = [&name] {
        if (!name.empty() && name.back() != '_') {
            name += '_';
        }
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (std::isalnum(c)) {
            name += text[i];
        } else if (c == '-' && i + 1 < text.size() &&
                   std::isdigit(static_cast<unsigned char>(text[i + 1]))) {
            separate();
            name += "minus";
        } else {
            separate();
        }
    }
    while (!name.empty() && name.back() == '_') {
        name.pop_back();
    }
    return name.empty() ? "Empty" : name;
}

} // namespace skytest
