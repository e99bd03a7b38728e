#pragma once

#include <array>
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace sky {
class XmlDocument;
}

namespace skylorn {

// A screen's text document: one element per language code, its children the strings in
// index order. Both menu controllers read their string lists through it.
class TextDocument {
public:
    TextDocument() = delete;

    static constexpr std::array<std::string_view, 5> languages{"ENG", "POR-BRA", "ESP", "FRA",
                                                               "ITA"};

    // The stored language index, or the default language when it names none.
    static int LanguageIndex(int stored);
    // The strings of a language in document order. A document without that language or
    // with fewer strings than `needed` in it is a content error naming both.
    static std::vector<std::string> Strings(const std::filesystem::path& file, int language,
                                            std::size_t needed);
    static std::vector<std::string> Strings(const sky::XmlDocument& document,
                                            std::string_view source, int language,
                                            std::size_t needed);
};

} // namespace skylorn
