#pragma once

#include "platform/xml_node.h"

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace sky {

// A parsed XML document. A document that does not parse, or nests elements more than 256
// deep, is still a document: it is empty, ok() is false and error() says where and why (the
// problem is also logged). Whitespace between elements and comments are not nodes.
class XmlDocument {
public:
    // `source` names the document in messages.
    static XmlDocument parse(std::string_view text, std::string_view source = "document");
    static XmlDocument load(const std::filesystem::path& file);

    XmlDocument();
    ~XmlDocument();
    XmlDocument(XmlDocument&&) noexcept;
    XmlDocument& operator=(XmlDocument&&) noexcept;

    bool ok() const { return m_error.empty(); }
    const std::string& error() const { return m_error; }

    XmlNode root() const; // the top element; empty when there is none
    // Every element with this tag name, in document order.
    std::vector<XmlNode> elementsByTagName(std::string_view name) const;
    XmlNode firstElementByTagName(std::string_view name) const;

private:
    struct Parsed;

    std::unique_ptr<Parsed> m_parsed;
    std::string m_error;
};

} // namespace sky
