#pragma once

#include <pugixml.hpp>

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

namespace platform {

// Documents are pugixml trees: element names, attributes in document order, ordered children and node creation
// are pugixml's own API. These helpers fix how we parse and print them.

class XmlError : public std::runtime_error {
public:
    XmlError(const std::string& message, std::size_t offset) : std::runtime_error(message), offset_(offset) {}
    std::size_t offset() const { return offset_; }

private:
    std::size_t offset_;
};

enum class XmlKind { Document, Element, PCData, CData, Comment, DocType, ProcessingInstruction, None };

inline constexpr std::size_t kDefaultXmlLimit = 64u << 20;

// Keeps whitespace-only text, CDATA, comments, processing instructions, the doctype and the declaration.
// Standard entities are decoded, unknown ones kept literally. Throws XmlError "<description> at offset N", also
// for text longer than maxBytes.
pugi::xml_document parseXml(std::string_view text, std::size_t maxBytes = kDefaultXmlLimit);
// Raw output: no added whitespace, attribute order kept, CDATA and comments verbatim.
std::string printXml(const pugi::xml_node& node);
// The declaration counts as a processing instruction named "xml".
XmlKind xmlKind(const pugi::xml_node& node);

} // namespace platform
