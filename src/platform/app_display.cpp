/*
 * Small helpers for the local date, web address checks and language codes. Each reports failure
 * through its return value: a default date, false or an empty string.
 */
#include "platform/app_display.h"

#include <algorithm>
#include <cctype>
#include <ctime>

namespace sky {

namespace {

// `prefix` in lower case.
bool startsWithIgnoringCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(), [](char p, char t) {
               // The cast matters: tolower on a negative char is undefined.
               return std::tolower(static_cast<unsigned char>(t)) == p;
           });
}

bool isLetter(char c) {
    return std::isalpha(static_cast<unsigned char>(c)) != 0;
}

} // namespace

LocalDate localDateNow() {
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    if (!localtime_r(&now, &parts)) {
        return {};
    }
    // tm_year counts from 1900 and tm_mon from 0.
    return {parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday};
}

bool isWebAddress(std::string_view url) {
    // Stays empty when neither scheme matches, so one test below covers both a missing scheme and
    // a missing host.
    std::string_view rest;
    for (const std::string_view scheme : {"http://", "https://"}) {
        if (startsWithIgnoringCase(url, scheme)) {
            rest = url.substr(scheme.size());
        }
    }
    if (rest.empty() || rest.front() == '/') {
        return false; // no scheme we open, or no host
    }
    return std::none_of(url.begin(), url.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        // Rejects spaces and control characters anywhere in the address.
        return byte <= ' ' || byte == 0x7f;
    });
}

std::string languageCode(std::string_view locale) {
    std::size_t letters = 0;
    while (letters < locale.size() && isLetter(locale[letters])) {
        ++letters;
    }
    // Only a leading run of two or three letters counts: "en-US" gives "en", while "english" gives
    // an empty string.
    if (letters < 2 || letters > 3) {
        return {};
    }
    std::string code(locale.substr(0, letters));
    std::transform(code.begin(), code.end(), code.begin(),
                   [](char c) { return char(std::tolower(static_cast<unsigned char>(c))); });
    return code;
}

} // namespace sky
