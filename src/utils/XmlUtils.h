#pragma once

#include <pugixml.hpp>

#include <string>
#include <string_view>

namespace utils {

// Lookups on the XML model. Both raise "Bad node type, expected Element or Document but found <kind>" for a node
// that is neither an element nor a document.
class XmlUtils {
public:
    static constexpr std::string_view EMPTY_STRING = "";

    // The first direct child element of that name (case-sensitive), or a null node. A null node is an error.
    static pugi::xml_node element(pugi::xml_node node, std::string_view name);
    // The node's direct PCData children joined; CDATA and text inside child elements are not taken. A null node gives
    // the empty text.
    static std::string text(pugi::xml_node node);
    // "Element", "PCData", … ("ProcessingInstruction" for a declaration; "null" for a null node).
    static std::string_view kindName(pugi::xml_node node);
};

} // namespace utils
