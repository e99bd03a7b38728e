#include "sdl/desktop_gl_surface.h"

#include "support/scoped_env.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

namespace {

using skytest::ScopedEnv;

struct CacheDirCase {
    const char* name;
    const char* xdgCacheHome;
    const char* home;
    std::optional<std::filesystem::path> expected;
};

void PrintTo(const CacheDirCase& c, std::ostream* out) {
    *out << c.name;
}

class DefaultCacheDir : public ::testing::TestWithParam<CacheDirCase> {};

TEST_P(DefaultCacheDir, FollowsTheXdgRules) {
    const ScopedEnv xdg("XDG_CACHE_HOME", GetParam().xdgCacheHome);
    const ScopedEnv home("HOME", GetParam().home);
    EXPECT_EQ(sky::defaultCacheDir(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DefaultCacheDir,
    ::testing::Values(
        CacheDirCase{"XdgWins", "/x/cache", "/home/p", std::filesystem::path("/x/cache/skylorn")},
        CacheDirCase{"HomeWithoutXdg", nullptr, "/home/p", "/home/p/.cache/skylorn"},
        CacheDirCase{"EmptyXdgIsUnset", "", "/home/p", "/home/p/.cache/skylorn"},
        CacheDirCase{"RelativeXdgIsIgnored", "rel/cache", "/home/p", "/home/p/.cache/skylorn"},
        CacheDirCase{"RelativeHomeIsIgnored", nullptr, "home/p", std::nullopt},
        CacheDirCase{"NowhereAtAll", nullptr, nullptr, std::nullopt}),
    [](const auto& param) { return std::string(param.param.name); });

} // namespace
