/*
 * Judges whether an address may be opened, and turns file paths and locale names into the forms
 * the platform code works with. An address passes if either the web check or the local page check
 * accepts it; the page check decodes the percent escapes first and judges the decoded path.
 * Encoder and decoder share one test for the bytes that stand unescaped, so they agree on them.
 * Nothing here keeps state between calls.
 */
#include "platform/app_display.h"

#include <algorithm>
#include <cctype>
#include <ctime>
#include <optional>
#include <system_error>

namespace sky {

namespace {

// `prefix` in lower case.
bool startsWithIgnoringCase(std::string_view text, std::string_view prefix) {
    // The size test comes first because std::equal reads as many characters of the text as the
    // prefix has. Only the text is lowered, so a capital in the prefix would never match.
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(), [](char p, char t) {
               return std::tolower(static_cast<unsigned char>(t)) == p;
           });
}

bool isLetter(char c) {
    return std::isalpha(static_cast<unsigned char>(c)) != 0;
}

bool isUnreservedOrSlash(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '-' || c == '.' || c == '_' ||
           c == '~' || c == '/';
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    const char lower = char(std::tolower(static_cast<unsigned char>(c)));
    return lower >= 'a' && lower <= 'f' ? lower - 'a' + 10 : -1;
}

// The path of a percent-encoded file address; nothing when a byte is neither unreserved nor
// a whole escape, or when an escape stands for a control byte.
std::optional<std::string> decodedPath(std::string_view encoded) {
    std::string path;
    for (std::size_t i = 0; i < encoded.size(); ++i) {
        if (encoded[i] != '%') {
            if (!isUnreservedOrSlash(encoded[i])) {
                return std::nullopt;
            }
            path += encoded[i];
            continue;
        }
        // Both digits must lie inside the text, so a trailing "%4" fails. A bad first digit also
        // makes the second -1, which lets one test below catch either. "%2F" gives 2 * 16 + 15 =
        // 47, a slash.
        const int high = i + 2 < encoded.size() ? hexValue(encoded[i + 1]) : -1;
        const int low = high >= 0 ? hexValue(encoded[i + 2]) : -1;
        if (low < 0 || high * 16 + low < 0x20 || high * 16 + low == 0x7f) {
            return std::nullopt;
        }
        path += char(high * 16 + low);
        i += 2;
    }
    return path;
}

bool hasDotSteps(std::string_view path) {
    for (std::size_t start = 0; start <= path.size();) {
        // The last step has no slash after it, so the text's length stands in for npos. Whole
        // steps are compared: "a/../b" is caught, "a..b" is not.
        const std::size_t end = std::min(path.find('/', start), path.size());
        const std::string_view step = path.substr(start, end - start);
        if (step == "." || step == "..") {
            return true;
        }
        start = end + 1;
    }
    return false;
}

bool endsWithIgnoringCase(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() &&
           startsWithIgnoringCase(text.substr(text.size() - suffix.size()), suffix);
}

} // namespace

LocalDate localDateNow() {
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    if (!localtime_r(&now, &parts)) {
        // The default date, 1 January 2000, stands in when the time cannot be converted.
        return {};
    }
    return {parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday};
}

bool isWebAddress(std::string_view url) {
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
        return byte <= ' ' || byte == 0x7f;
    });
}

bool isLocalPage(std::string_view url) {
    constexpr std::string_view kScheme = "file://";
    if (!startsWithIgnoringCase(url, kScheme)) {
        return false;
    }
    const std::optional<std::string> path = decodedPath(url.substr(kScheme.size()));
    if (!path || path->empty() || path->front() != '/' || hasDotSteps(*path) ||
        !endsWithIgnoringCase(*path, ".html")) {
        return false;
    }
    std::error_code error;
    return std::filesystem::is_regular_file(*path, error);
}

bool isOpenableAddress(std::string_view url) {
    return isWebAddress(url) || isLocalPage(url);
}

std::string fileUrl(const std::filesystem::path& file) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string url = "file://";
    for (const char c : file.string()) {
        if (isUnreservedOrSlash(c)) {
            url += c;
        } else {
            url += '%';
            // The cast keeps bytes above 0x7f from shifting as negative numbers; a space, 0x20,
            // becomes "%20".
            url += kHex[(static_cast<unsigned char>(c) >> 4) & 0xf];
            url += kHex[static_cast<unsigned char>(c) & 0xf];
        }
    }
    return url;
}

std::string languageCode(std::string_view locale) {
    std::size_t letters = 0;
    while (letters < locale.size() && isLetter(locale[letters])) {
        ++letters;
    }
    // Turns away names such as "C" and "POSIX", which carry no language.
    if (letters < 2 || letters > 3) {
        return {};
    }
    std::string code(locale.substr(0, letters));
    std::transform(code.begin(), code.end(), code.begin(),
                   [](char c) { return char(std::tolower(static_cast<unsigned char>(c))); });
    return code;
}

} // namespace sky
