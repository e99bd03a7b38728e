/*
 * Decodes whole strings through nextCodepoint and compares them with UTF-32 text, first
 * well-formed letters and then malformed bytes.
 */
#include "gl/utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace sky {
namespace {

// Nothing here advances `at`: nextCodepoint must consume at least one byte on each call, bad bytes
// included, or the loop never ends.
std::u32string decode(std::string_view text) {
    std::u32string out;
    for (std::size_t at = 0; at < text.size();) {
        out.push_back(nextCodepoint(text, at));
    }
    return out;
}

TEST(Utf8, DecodesTheLettersOfFiveLanguages) {
    EXPECT_EQ(decode("Pontuação"), U"Pontuação");
    EXPECT_EQ(decode("Configuración"), U"Configuración");
    EXPECT_EQ(decode("Paramètres"), U"Paramètres");
    EXPECT_EQ(decode("Größe"), U"Größe");
    EXPECT_EQ(decode("€ 🤖"), U"€ 🤖");
}

TEST(Utf8, BrokenSequencesBecomeOneReplacementPerBadByte) {
    constexpr char32_t bad = kReplacementCharacter;
    struct Case {
        std::string bytes;
        std::u32string decoded;
    };
    // A bad lead uses up only itself and the next byte is tried afresh, so C3 ( keeps its bracket.
    // \xFF stands apart from b because a hex escape would swallow it.
    const std::vector<Case> cases = {
        {"a\xC3", {U'a', bad}},                     // truncated at the end
        {"\xC3(", {bad, U'('}},                     // lead without continuation
        {"\x80z", {bad, U'z'}},                     // lone continuation
        {"\xC0\xAF", {bad, bad}},                   // overlong '/'
        {"\xED\xA0\x80", {bad, bad, bad}},          // surrogate half
        {"\xF4\x90\x80\x80", {bad, bad, bad, bad}}, // past U+10FFFF
        {"\xFF"
         "b",
         {bad, U'b'}}, // never a lead byte
    };
    for (const Case& c : cases) {
        EXPECT_EQ(decode(c.bytes), c.decoded) << testing::PrintToString(c.bytes);
    }
}

} // namespace
} // namespace sky
