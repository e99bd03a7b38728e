#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace sky {

// A node of an XmlDocument: an element or a run of text. A view: it is valid while its
// document lives. A default-made node is empty and answers everything with nothing.
class XmlNode {
public:
    XmlNode() = default;

    explicit operator bool() const { return m_node != nullptr; }
    bool isElement() const;
    std::string_view name() const; // an element's tag name; empty for text
    std::string text() const;      // all the text inside, markup removed, UTF-8
    std::string_view attribute(std::string_view name) const; // empty when absent

    std::vector<XmlNode> children() const; // every child node, in document order
    // Descendant elements with this tag name, in document order.
    std::vector<XmlNode> elementsByTagName(std::string_view name) const;
    XmlNode firstElementByTagName(std::string_view name) const;

private:
    friend class XmlDocument;
    explicit XmlNode(const void* node) : m_node(node) {}

    const void* m_node = nullptr; // the parser's node, owned by the document
};

} // namespace sky
