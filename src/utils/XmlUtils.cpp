#include "utils/XmlUtils.h"

#include "platform/Xml.h"

#include <stdexcept>

namespace utils {

std::string_view XmlUtils::kindName(pugi::xml_node node) {
    switch (platform::xmlKind(node)) {
    case platform::XmlKind::Document: return "Document";
    case platform::XmlKind::Element: return "Element";
    case platform::XmlKind::PCData: return "PCData";
    case platform::XmlKind::CData: return "CData";
    case platform::XmlKind::Comment: return "Comment";
    case platform::XmlKind::DocType: return "DocType";
    case platform::XmlKind::ProcessingInstruction: return "ProcessingInstruction";
    case platform::XmlKind::None: break;
    }
    return "null";
}

namespace {

void requireContainer(pugi::xml_node node) {
    const auto kind = platform::xmlKind(node);
    if (kind != platform::XmlKind::Element && kind != platform::XmlKind::Document)
        throw std::runtime_error("Bad node type, expected Element or Document but found " +
                                 std::string(XmlUtils::kindName(node)));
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
