/*
 * Checks how serviceOrigin cuts a URL down to scheme, host and port, with an empty string for a
 * URL it refuses.
 */
#include "net/httplib_transport.h"
#include "net/service_origin.h"

#include <gtest/gtest.h>

namespace {

TEST(ServiceOrigin, TakesHttpAndHttpsHostsAndNothingElse) {
    // An accepted URL loses its path and trailing slash. Ports 0 and 70000 lie outside 1 to 65535.
    const std::pair<const char*, const char*> cases[] = {
        {"http://127.0.0.1:8427", "http://127.0.0.1:8427"},
        {"https://scores.example.org/v1/", "https://scores.example.org"},
        {"http://localhost", "http://localhost"},
        {"ftp://127.0.0.1", ""},
        {"127.0.0.1:8427", ""},
        {"http://", ""},
        {"http://:8427", ""},
        {"http://host:0", ""},
        {"http://host:70000", ""},
        {"http://host:80x", ""},
        {"http://user@host", ""},
        {"http://ho st", ""},
    };
    for (const auto& [url, origin] : cases) {
        SCOPED_TRACE(url);
        EXPECT_EQ(sky::serviceOrigin(url), origin);
    }
}

} // namespace
