/*
 * Loads one language's strings from an XML document into a list. The path overload loads the file
 * and passes it on to the other, which finds the language's element, collects its children's text
 * and reports problems through contentError. Callers read strings by position, so the order of the
 * children is part of the format.
 */
#include "menus/TextDocument.h"

#include "core/log.h"
#include "platform/xml_document.h"
#include "platform/xml_node.h"

namespace skylorn {

int TextDocument::LanguageIndex(int stored) {
    return stored >= 0 && stored < int(languages.size()) ? stored : 0;
}

std::vector<std::string> TextDocument::Strings(const std::filesystem::path& file, int language,
                                               std::size_t needed) {
    return Strings(sky::XmlDocument::load(file), file.string(), language, needed);
}

std::vector<std::string> TextDocument::Strings(const sky::XmlDocument& document,
                                               std::string_view source, int language,
                                               std::size_t needed) {
    const std::string_view code = languages[std::size_t(LanguageIndex(language))];
    const sky::XmlNode element = document.firstElementByTagName(code);
    if (!element) {
        // The parser's own error is added when loading failed, which tells an unreadable document
        // from one that merely lacks the language.
        sky::contentError("the text document " + std::string(source) + " has no " +
                          std::string(code) + " element" +
                          (document.ok() ? "" : " (" + document.error() + ")"));
    }
    std::vector<std::string> strings;
    for (const sky::XmlNode& child : element.children()) {
        strings.push_back(child.text());
    }
    // Extra strings are accepted; only a shortage is reported, such as 60 strings where 63 are
    // needed.
    if (strings.size() < needed) {
        sky::contentError("the text document " + std::string(source) + " holds " +
                          std::to_string(strings.size()) + " " + std::string(code) +
                          " strings where " + std::to_string(needed) + " are read");
    }
    return strings;
}

} // namespace skylorn
