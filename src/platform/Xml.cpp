/*
 * Wraps pugixml with fixed parse and print options, turns parse failures into XmlError, and maps
 * node types to a smaller set of kinds.
 */
#include "platform/Xml.h"

#include <sstream>

namespace platform {

pugi::xml_document parseXml(std::string_view text, std::size_t maxBytes) {
    // Checked before parsing, so an oversized text costs no tree; a text of exactly maxBytes is
    // accepted.
    if (text.size() > maxBytes)
        throw XmlError("document too large at offset " + std::to_string(maxBytes), maxBytes);
    pugi::xml_document doc;
    const auto result =
        doc.load_buffer(text.data(), text.size(), pugi::parse_full | pugi::parse_ws_pcdata, pugi::encoding_utf8);
    if (!result) {
        const auto offset = static_cast<std::size_t>(result.offset);
        throw XmlError(std::string(result.description()) + " at offset " + std::to_string(offset), offset);
    }
    return doc;
}

std::string printXml(const pugi::xml_node& node) {
    std::ostringstream out;
    node.print(out, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
    return out.str();
}

// An empty node handle has type node_null and gives None, so callers may pass the result of a
// failed lookup.
XmlKind xmlKind(const pugi::xml_node& node) {
    switch (node.type()) {
    case pugi::node_document: return XmlKind::Document;
    case pugi::node_element: return XmlKind::Element;
    case pugi::node_pcdata: return XmlKind::PCData;
    case pugi::node_cdata: return XmlKind::CData;
    case pugi::node_comment: return XmlKind::Comment;
    case pugi::node_doctype: return XmlKind::DocType;
    case pugi::node_pi:
    case pugi::node_declaration: return XmlKind::ProcessingInstruction;
    case pugi::node_null: break;
    }
    return XmlKind::None;
}

} // namespace platform
