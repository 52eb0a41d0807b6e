#include "utils/XmlUtils.h"

#include <stdexcept>

namespace utils {
namespace {

std::string_view kindName(pugi::xml_node_type type) {
    switch (type) {
    case pugi::node_document: return "Document";
    case pugi::node_element: return "Element";
    case pugi::node_pcdata: return "PCData";
    case pugi::node_cdata: return "CData";
    case pugi::node_comment: return "Comment";
    case pugi::node_doctype: return "DocType";
    case pugi::node_pi:
    case pugi::node_declaration: return "ProcessingInstruction";
    case pugi::node_null: break;
    }
    return "null";
}

void requireContainer(pugi::xml_node node) {
    const auto type = node.type();
    if (type != pugi::node_element && type != pugi::node_document)
        throw std::runtime_error("Bad node type, expected Element or Document but found " +
                                 std::string(kindName(type)));
}

} // namespace

pugi::xml_node XmlUtils::element(pugi::xml_node node, std::string_view name) {
    requireContainer(node);
    for (pugi::xml_node child : node.children())
        if (child.type() == pugi::node_element && name == child.name()) return child;
    return {};
}

std::string XmlUtils::text(pugi::xml_node node) {
    if (!node) return std::string(EMPTY_STRING);
    requireContainer(node);
    std::string out;
    for (pugi::xml_node child : node.children())
        if (child.type() == pugi::node_pcdata) out += child.value();
    return out;
}

} // namespace utils
