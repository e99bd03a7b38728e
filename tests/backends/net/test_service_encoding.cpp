#include "net/service_encoding.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

std::vector<std::uint8_t> bytesOf(std::string_view text) {
    return {text.begin(), text.end()};
}

TEST(ServiceEncoding, Base64RoundTripsAndRefusesWhatIsNotBase64) {
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
    };
    for (const auto& [plain, encoded] : cases) {
        SCOPED_TRACE(plain);
        EXPECT_EQ(sky::base64Encode(bytesOf(plain)), encoded);
        EXPECT_EQ(sky::base64Decode(encoded), bytesOf(plain));
    }
    const std::vector<std::uint8_t> all = [] {
        std::vector<std::uint8_t> every;
        for (int b = 0; b < 256; ++b) {
            every.push_back(std::uint8_t(b));
        }
        return every;
    }();
    EXPECT_EQ(sky::base64Decode(sky::base64Encode(all)), all);
    for (const char* bad : {"Zg=", "Z===", "Zm9v!A==", "Zg==Zg==", "A=B=", "AB=C"}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(sky::base64Decode(bad), std::nullopt);
    }
}

TEST(ServiceEncoding, Sha256MatchesTheStandardsVectorsAcrossParts) {
    EXPECT_EQ(sky::sha256Hex({bytesOf("abc")}),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(sky::sha256Hex({bytesOf("a"), bytesOf("bc")}), sky::sha256Hex({bytesOf("abc")}));
    EXPECT_EQ(sky::sha256Hex({}),
              "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
}

TEST(ServiceEncoding, RandomHexIsFreshEachTime) {
    std::set<std::string> seen;
    for (int i = 0; i < 8; ++i) {
        const std::string key = sky::randomHex(32);
        EXPECT_EQ(key.size(), 64u);
        seen.insert(key);
    }
    EXPECT_EQ(seen.size(), 8u);
}

} // namespace
