#include "core/printable_text.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace {

using namespace std::string_view_literals;

TEST(PrintableText, KeepsTextAndEscapesWhatWouldBreakTheLineOrReachTheTerminal) {
    struct Case {
        std::string_view text;
        std::string printed;
    };
    const Case cases[] = {
        {"stage_01.json", "stage_01.json"},
        {"", ""},
        {"/home/zoé/Données/skylorn.db", "/home/zoé/Données/skylorn.db"},
        {"ロボット 🤖", "ロボット 🤖"},
        {"1\n2", "1\\n2"},
        {"a\r\tb", "a\\r\\tb"},
        {"\x1b[31mred\x1b[0m", "\\x1b[31mred\\x1b[0m"},
        {"nul\0byte"sv, "nul\\x00byte"},
        {"bell\x07 del\x7f", "bell\\x07 del\\x7f"},
        {"C:\\x1b", "C:\\\\x1b"},                     // text that looks like an escape stays text
        {"\xff\xfe", "\\xff\\xfe"},                   // never UTF-8
        {"caf\xe9", "caf\\xe9"},                      // Latin-1, not UTF-8
        {"\xc3", "\\xc3"},                            // a sequence cut short at the end
        {"\xe2\x82x", "\\xe2\\x82x"},                 // cut short before an ASCII byte
        {"\x80z", "\\x80z"},                          // a stray continuation byte
        {"\xc0\xaf", "\\xc0\\xaf"},                   // an overlong '/'
        {"\xe0\x80\xaf", "\\xe0\\x80\\xaf"},          // an overlong '/' in three bytes
        {"\xed\xa0\x80", "\\xed\\xa0\\x80"},          // a surrogate half
        {"\xf4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"}, // past U+10FFFF
        {"\xc2\x9b"
         "31m",
         "\\xc2\\x9b31m"}, // U+009B, a C1 control sequence introducer
        {"\xc2\xa0|\xf4\x8f\xbf\xbf", "\xc2\xa0|\xf4\x8f\xbf\xbf"}, // the first and last past C1
    };
    for (const Case& c : cases) {
        EXPECT_EQ(sky::printableText(c.text), c.printed) << "for " << c.printed;
    }
}

} // namespace
