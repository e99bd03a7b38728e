/*
 * Turns XML text or a content file into a pugixml tree and hands out XmlNode views into it. load()
 * reads the bytes and leaves the verdict on them to parse(). A failure is kept as a message in the
 * document and logged, and the lookups then run on whatever tree is left, without asking ok().
 */
#include "platform/xml_document.h"

#include "core/log.h"
#include "platform/content_file.h"

#include <pugixml.hpp>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <system_error>

namespace sky {

struct XmlDocument::Parsed {
    pugi::xml_document document;
};

namespace {

// Deep enough for any document the game reads; the nodes' walks are recursive.
constexpr int kMaxNesting = 256;

// pugixml's traversal keeps its own stack, so a deep document costs no call stack here.
struct DepthCheck : pugi::xml_tree_walker {
    bool tooDeep = false;
    bool for_each(pugi::xml_node& node) override {
        // The top element is at depth 0, so 256 nested levels pass and an element at depth 256,
        // the 257th level, ends the walk.
        tooDeep = node.type() == pugi::node_element && depth() >= kMaxNesting;
        return !tooDeep;
    }
};

int lineAt(std::string_view text, std::ptrdiff_t offset) {
    const std::size_t end = std::min(text.size(), std::size_t(std::max<std::ptrdiff_t>(offset, 0)));
    return 1 + int(std::count(text.begin(), text.begin() + std::ptrdiff_t(end), '\n'));
}

} // namespace

XmlDocument::XmlDocument() : m_parsed(std::make_unique<Parsed>()) {}
// Defined here because unique_ptr can destroy a Parsed only where that type is complete; the
// header merely declares it.
XmlDocument::~XmlDocument() = default;
// The tree stays where it is on the heap, so nodes taken before a move remain valid while the new
// owner lives.
XmlDocument::XmlDocument(XmlDocument&&) noexcept = default;
XmlDocument& XmlDocument::operator=(XmlDocument&&) noexcept = default;

XmlDocument XmlDocument::parse(std::string_view text, std::string_view source) {
    XmlDocument out;
    const pugi::xml_parse_result result = out.m_parsed->document.load_buffer(
        text.data(), text.size(), pugi::parse_default, pugi::encoding_auto);
    if (!result) {
        // pugixml keeps what it read before the error; dropping it makes a failed document empty.
        out.m_parsed->document.reset();
        out.m_error = std::string(source) + ": line " +
                      std::to_string(lineAt(text, result.offset)) + ": " + result.description();
    } else if (!out.m_parsed->document.document_element()) {
        out.m_error = std::string(source) + ": no element";
    } else if (DepthCheck check; !out.m_parsed->document.traverse(check) && check.tooDeep) {
        out.m_parsed->document.reset();
        out.m_error = std::string(source) + ": elements nest deeper than " +
                      std::to_string(kMaxNesting) + " levels";
    }
    if (!out.ok()) {
        logWarning("XML " + out.m_error);
    }
    return out;
}

XmlDocument XmlDocument::load(const std::filesystem::path& file) {
    const std::optional<std::string_view> problem = contentFileProblem(file);
    std::ifstream in(file, std::ios::binary);
    if (problem || !in) {
        XmlDocument out;
        out.m_error = file.string() + ": " + std::string(problem.value_or("cannot be read"));
        logWarning("XML " + out.m_error);
        return out;
    }
    std::error_code error;
    // One sized read: stream iterators trip GCC's null-dereference warning at -O2.
    std::string text(std::size_t(std::filesystem::file_size(file, error)), '\0');
    in.read(text.data(), std::streamsize(error ? 0 : text.size()));
    text.resize(std::size_t(in.gcount()));
    return parse(text, file.string());
}

XmlNode XmlDocument::root() const {
    return XmlNode(m_parsed->document.document_element().internal_object());
}

std::vector<XmlNode> XmlDocument::elementsByTagName(std::string_view name) const {
    // The search covers descendants only, so it starts at the document node to let the top element
    // match too.
    return XmlNode(m_parsed->document.internal_object()).elementsByTagName(name);
}

XmlNode XmlDocument::firstElementByTagName(std::string_view name) const {
    return XmlNode(m_parsed->document.internal_object()).firstElementByTagName(name);
}

} // namespace sky
