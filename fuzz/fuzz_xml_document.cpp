// XML documents are outside input: any text parses or comes back empty, and every walk of
// what it holds is safe.
#include "platform/xml_document.h"

#include "core/log.h"

#include <string_view>

namespace {

void walk(const sky::XmlNode& node) {
    node.name();
    node.attribute("lang");
    for (const sky::XmlNode& child : node.children()) {
        walk(child);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    sky::setLogCapture(true);
    sky::clearCapturedLog();
    const sky::XmlDocument doc =
        sky::XmlDocument::parse(std::string_view(reinterpret_cast<const char*>(data), size));
    walk(doc.root());
    doc.root().text();
    doc.elementsByTagName("s");
    doc.firstElementByTagName("ENG");
    return 0;
}
