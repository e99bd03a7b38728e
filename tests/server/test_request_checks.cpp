// What the services take from a request: names, keys, ids and base64, each to its bounds.
#include "request_checks.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace skylorn::services::checks;

struct NameCase {
    std::string name;
    bool accepted;
};

// The length is counted in letters, not bytes: 24 letters pass and 25 fail, while 23 accented ones
// pass in 46 bytes. A space may stand between letters but not at either end, and bytes that are
// not well-formed UTF-8 are refused.
TEST(RequestChecks, DisplayNamesTakeLettersDigitsAndFewSigns) {
    const NameCase cases[] = {
        {"Ana", true},
        {"José Ñandú", true},
        {"Zoë-2_x.y", true},
        {"Ζωή", true},
        {"Пётр", true},
        {std::string(24, 'a'), true},
        {std::string(25, 'a'), false},
        {"ééééééééééééééééééééééé", true}, // 23 letters in 46 bytes
        {"", false},
        {" Ana", false},
        {"Ana ", false},
        {"Robert'); DROP TABLE accounts;--", false},
        {"a\"b", false},
        {"<script>", false},
        {"tab\there", false},
        {"line\nbreak", false},
        {"\xc3", false},         // cut short
        {"\xc0\xaf", false},     // overlong
        {"\xed\xa0\x80", false}, // a surrogate
        {"×÷", false},           // signs among the accented letters
        {"\xe2\x80\xae"
         "evil",
         false}, // right-to-left override
    };
    for (const NameCase& c : cases) {
        EXPECT_EQ(IsDisplayName(c.name), c.accepted) << c.name;
    }
}

TEST(RequestChecks, NamesKeysAndRoundIds) {
    EXPECT_TRUE(IsName("skylorn.board.normal.1"));
    EXPECT_TRUE(IsName(std::string(64, 'x')));
    EXPECT_FALSE(IsName(std::string(65, 'x')));
    EXPECT_FALSE(IsName(""));
    EXPECT_FALSE(IsName("a/b"));
    EXPECT_FALSE(IsName("a b"));
    EXPECT_FALSE(IsName("x' OR '1'='1"));

    // A device key is 64 lower-case hex digits. Each refused key is wrong in one way: its length,
    // its case, or a letter past f.
    const std::string key(64, 'a');
    EXPECT_TRUE(IsDeviceKey(key));
    EXPECT_FALSE(IsDeviceKey(std::string(63, 'a')));
    EXPECT_FALSE(IsDeviceKey(std::string(64, 'A'))); // lower case only
    EXPECT_FALSE(IsDeviceKey(std::string(64, 'g')));
    EXPECT_EQ(DeviceKeyFromBearer("Bearer " + key), key);
    EXPECT_FALSE(DeviceKeyFromBearer("Basic " + key));
    // What follows the scheme must be a key and nothing more; one trailing space refuses the
    // header.
    EXPECT_FALSE(DeviceKeyFromBearer("Bearer " + key + " "));
    EXPECT_FALSE(DeviceKeyFromBearer(""));

    // A round id has no single length, only bounds: 16 digits pass, 15 are too few and 65 too
    // many.
    EXPECT_TRUE(IsRoundId(std::string(16, '0')));
    EXPECT_FALSE(IsRoundId(std::string(15, '0')));
    EXPECT_FALSE(IsRoundId(std::string(65, '0')));
}

TEST(RequestChecks, Base64RoundTripsAndRefusesWhatIsNot) {
    // Lengths 0 to 6 meet each remainder by three twice or more: "f" ends in two padding signs,
    // "fo" in one, "foo" in none.
    for (const std::string text : {"", "f", "fo", "foo", "foob", "fooba", "foobar"}) {
        const std::vector<std::uint8_t> bytes(text.begin(), text.end());
        const std::string encoded = EncodeBase64(bytes);
        EXPECT_EQ(DecodeBase64(encoded, 100), bytes) << encoded;
    }
    EXPECT_EQ(EncodeBase64({'f', 'o', 'o', 'b'}), "Zm9vYg==");
    // In order: a length that is no multiple of 4, a sign outside the alphabet, a digit after
    // padding, padding in front, padding in the middle, a lone digit whose 6 bits make no byte,
    // and a space.
    for (const char* bad : {"Zm9", "Zm9v!A==", "Zg=A", "=Zg=", "Zm9vYg==Zm9v", "Z===", "Zm 9v"}) {
        EXPECT_FALSE(DecodeBase64(bad, 100)) << bad;
    }
    // The bound is on the decoded bytes, not on the text: these 8 digits make 6 bytes, so 6 is
    // enough and 5 is not.
    EXPECT_TRUE(DecodeBase64("Zm9vYmFy", 6));
    EXPECT_FALSE(DecodeBase64("Zm9vYmFy", 5)); // over its bound
}

} // namespace
