/*
 * Checks the game's text files against a table that gives the string count and the caption
 * positions of each. Every test is parameterized over that table, and the fixture parses the file
 * before the test body runs. The tests then walk the codes in TextDocument::languages and compare
 * the strings under each one by position. The first test settles parsing, uniqueness and order;
 * the later ones go straight to the strings. The last test also needs the label font installed on
 * the machine.
 */
#include "gl/font_face.h"
#include "gl/utf8.h"
#include "menus/TextDocument.h"
#include "platform/platform.h"
#include "platform/xml_document.h"
#include "platform/xml_node.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using skylorn::TextDocument;

struct TextAsset {
    const char* file;
    std::size_t strings;
    // Captions the code writes a value straight after, so they carry their own separator.
    std::vector<std::size_t> captions;
};

// GoogleTest prints a parameter with this operator when a case fails; without it the struct would
// show as raw bytes.
std::ostream& operator<<(std::ostream& out, const TextAsset& asset) {
    return out << asset.file;
}

// The count is exact for each language, so adding a string to a file means changing its row too.
// Caption numbers are zero-based positions, equal to the ids, and move when a string is inserted
// before them.
const TextAsset kTextAssets[] = {
    {"main_menu.xml", 74, {15, 51, 52, 53}},
    {"arena.xml", 46, {}},
    {"notices.xml", 2, {}},
    {"guide.xml", 19, {}},
};

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// The font the game draws its labels with.
const sky::FontFace& GameFont() {
    // Looked up and loaded on the first call, then kept for the later ones.
    static const std::unique_ptr<sky::FontFace> font = [] {
        const auto file = sky::FontFace::find("DejaVu Sans:bold");
        return file ? sky::FontFace::load(*file) : nullptr;
    }();
    // The function returns a reference, so it has nothing to hand back without a font. ASSERT
    // macros work only in functions returning void, hence the recorded failure followed by abort,
    // which ends the whole test program.
    if (!font) {
        ADD_FAILURE() << "the game's font (DejaVu Sans Bold) is not installed";
        std::abort();
    }
    return *font;
}

class TextDocumentAsset : public testing::TestWithParam<TextAsset> {
protected:
    sky::XmlDocument document = sky::XmlDocument::load(
        sky::resolveAssetDir(sky::PlatformOptions{}) / "texts" / GetParam().file);
};

INSTANTIATE_TEST_SUITE_P(BothScenes, TextDocumentAsset, testing::ValuesIn(kTextAssets),
                         [](const auto& param) {
                             // Parameterized test names may hold only letters, digits and
                             // underscores, and must be unique: "main_menu.xml" becomes
                             // "mainmenu".
                             std::string name = param.param.file;
                             name.erase(name.find('.'));
                             name.erase(std::remove(name.begin(), name.end(), '_'), name.end());
                             return name;
                         });

TEST_P(TextDocumentAsset, HoldsEveryLanguageOnceWithEveryStringInOrder) {
    ASSERT_TRUE(document.ok()) << document.error();
    for (const std::string_view code : TextDocument::languages) {
        SCOPED_TRACE(code);
        const std::vector<sky::XmlNode> elements = document.elementsByTagName(code);
        // Fatal, because elements[0] is read next.
        ASSERT_EQ(elements.size(), 1u);
        const std::vector<sky::XmlNode> strings = elements[0].children();
        ASSERT_EQ(strings.size(), GetParam().strings);
        for (std::size_t i = 0; i < strings.size(); ++i) {
            EXPECT_TRUE(strings[i].isElement()) << "string " << i;
            EXPECT_EQ(strings[i].attribute("id"), std::to_string(i)) << "string " << i;
        }
    }
    // Nothing but the five languages under the root, so a misspelt code cannot hide.
    EXPECT_EQ(document.root().children().size(), TextDocument::languages.size());
}

TEST_P(TextDocumentAsset, StringsAreFilledAndCaptionsEndInTheirSeparator) {
    const TextAsset& asset = GetParam();
    for (const std::string_view code : TextDocument::languages) {
        SCOPED_TRACE(code);
        const std::vector<sky::XmlNode> strings = document.firstElementByTagName(code).children();
        for (std::size_t i = 0; i < strings.size(); ++i) {
            const std::string text = strings[i].text();
            SCOPED_TRACE(testing::Message() << "string " << i << " \"" << text << "\"");
            // Fatal, because front() and back() below are undefined on an empty string.
            ASSERT_FALSE(text.empty());
            EXPECT_FALSE(IsSpace(text.front()));
            const bool caption = std::count(asset.captions.begin(), asset.captions.end(), i) > 0;
            if (caption) {
                // Leaves at least one character before the separator, and keeps size() - 2 from
                // wrapping below zero.
                ASSERT_GE(text.size(), 3u);
                EXPECT_EQ(text.substr(text.size() - 2), ": ");
            } else {
                EXPECT_FALSE(IsSpace(text.back()));
            }
        }
    }
}

// The numbers the code puts into "{0}" and "{1}" must have their places in every translation.
std::string Placeholders(const std::string& text) {
    // One digit per mark: "{0} of {1}" gives "11", "{1}" alone gives "01". Order and repeats do
    // not count, so a translation may swap the two.
    std::string found;
    for (const char* mark : {"{0}", "{1}"}) {
        found += text.find(mark) != std::string::npos ? '1' : '0';
    }
    return found;
}

TEST_P(TextDocumentAsset, TranslationsKeepTheEnglishPlaceholders) {
    const std::vector<sky::XmlNode> english = document.firstElementByTagName("ENG").children();
    for (const std::string_view code : TextDocument::languages) {
        SCOPED_TRACE(code);
        const std::vector<sky::XmlNode> strings = document.firstElementByTagName(code).children();
        // Both lists are indexed together below, so their lengths must match first.
        ASSERT_EQ(strings.size(), english.size());
        for (std::size_t i = 0; i < strings.size(); ++i) {
            EXPECT_EQ(Placeholders(strings[i].text()), Placeholders(english[i].text()))
                << "string " << i << " \"" << strings[i].text() << "\"";
        }
    }
}

TEST_P(TextDocumentAsset, TheGameFontDrawsEveryCharacter) {
    const sky::FontFace& font = GameFont();
    for (const std::string_view code : TextDocument::languages) {
        // A set lists each missing character once per language, in code point order.
        std::set<char32_t> missing;
        for (const sky::XmlNode& s : document.firstElementByTagName(code).children()) {
            const std::string text = s.text();
            // The loop has no step of its own; nextCodepoint moves `at` past the bytes it has
            // read.
            for (std::size_t at = 0; at < text.size();) {
                const char32_t c = sky::nextCodepoint(text, at);
                // The replacement character counts as missing even if the font has a glyph for it.
                if (c == sky::kReplacementCharacter || !font.hasGlyph(c)) {
                    missing.insert(c);
                }
            }
        }
        std::string listed;
        for (const char32_t c : missing) {
            char hex[16];
            std::snprintf(hex, sizeof(hex), " U+%04X", unsigned(c));
            listed += hex;
        }
        EXPECT_TRUE(missing.empty()) << code << " needs characters the font lacks:" << listed;
    }
}

} // namespace
