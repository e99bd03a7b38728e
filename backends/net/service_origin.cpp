/*
 * Cuts an address down to its scheme and authority, working on views into the caller's string and
 * copying only the accepted result.
 */
#include "net/service_origin.h"

#include <charconv>
#include <string_view>

namespace sky {

std::string serviceOrigin(const std::string& url) {
    std::string_view rest = url;
    std::string_view scheme;
    for (const std::string_view known : {"http://", "https://"}) {
        if (rest.starts_with(known)) {
            scheme = known;
        }
    }
    if (scheme.empty()) {
        return {};
    }
    rest.remove_prefix(scheme.size());
    const std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    const std::string_view host = authority.substr(0, authority.rfind(':'));
    if (host.empty() || authority.find('@') != std::string_view::npos ||
        authority.find_first_of(" \t\r\n") != std::string_view::npos) {
        return {};
    }
    if (host.size() < authority.size()) {
        const std::string_view port = authority.substr(host.size() + 1);
        int number = 0;
        const auto [end, error] = std::from_chars(port.data(), port.data() + port.size(), number);
        // The number must use up the whole text: "80a" stops at the 'a' and is refused, as is a
        // colon with nothing after it.
        if (port.empty() || error != std::errc() || end != port.data() + port.size() ||
            number < 1 || number > 65535) {
            return {};
        }
    }
    return std::string(scheme) + std::string(authority);
}

} // namespace sky
