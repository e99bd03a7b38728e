/*
 * Answers each query by turning the stored untyped pointer back into a pugixml handle, which is no
 * more than such a pointer. A null handle has no type, attributes or children, so an empty node
 * needs little special care. Names and attribute values are views into the document's memory,
 * while text() builds a string of its own.
 */
#include "platform/xml_node.h"

#include <pugixml.hpp>

namespace sky {

namespace {

// The handle takes a mutable pointer, hence the const_cast; the code here only reads through it.
pugi::xml_node toPugi(const void* node) {
    return pugi::xml_node(static_cast<pugi::xml_node_struct*>(const_cast<void*>(node)));
}

const void* fromPugi(pugi::xml_node node) {
    return node.internal_object();
}

// Joins text and CDATA in document order: an element holding x, then a child element holding y,
// then z gives "xyz".
void appendText(pugi::xml_node node, std::string& out) {
    if (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata) {
        out += node.value();
        return;
    }
    for (pugi::xml_node child : node.children()) {
        appendText(child, out);
    }
}

// Depth first, so matches come in document order. `found` returns true to stop the walk.
template <class Found>
bool walkElementsNamed(pugi::xml_node node, std::string_view name, const Found& found) {
    for (pugi::xml_node child : node.children()) {
        if (child.type() == pugi::node_element && name == child.name() && found(child)) {
            return true;
        }
        // Runs for matching children too, so matches nested inside a match are found. The start
        // node itself is not tested.
        if (walkElementsNamed(child, name, found)) {
            return true;
        }
    }
    return false;
}

} // namespace

bool XmlNode::isElement() const {
    return toPugi(m_node).type() == pugi::node_element;
}

std::string_view XmlNode::name() const {
    return isElement() ? toPugi(m_node).name() : std::string_view();
}

std::string XmlNode::text() const {
    std::string out;
    if (m_node) {
        appendText(toPugi(m_node), out);
    }
    return out;
}

std::string_view XmlNode::attribute(std::string_view name) const {
    // A view need not be null-terminated, so names are compared here rather than passed on as a C
    // string.
    for (pugi::xml_attribute a : toPugi(m_node).attributes()) {
        if (name == a.name()) {
            return a.value();
        }
    }
    return {};
}

std::vector<XmlNode> XmlNode::children() const {
    std::vector<XmlNode> out;
    for (pugi::xml_node child : toPugi(m_node).children()) {
        out.push_back(XmlNode(fromPugi(child)));
    }
    return out;
}

std::vector<XmlNode> XmlNode::elementsByTagName(std::string_view name) const {
    std::vector<XmlNode> out;
    walkElementsNamed(toPugi(m_node), name, [&out](pugi::xml_node element) {
        out.push_back(XmlNode(fromPugi(element)));
        return false;
    });
    return out;
}

XmlNode XmlNode::firstElementByTagName(std::string_view name) const {
    XmlNode first;
    walkElementsNamed(toPugi(m_node), name, [&first](pugi::xml_node element) {
        first = XmlNode(fromPugi(element));
        return true;
    });
    return first;
}

} // namespace sky
