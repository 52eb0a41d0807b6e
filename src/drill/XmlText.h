#pragma once

#include <pugixml.hpp>

#include <cstddef>
#include <string>
#include <string_view>

namespace drill::xml {

inline constexpr std::size_t kMaxDocumentBytes = 64u << 20;

// Parses a drill or session text keeping every node as written: whitespace-only text, CDATA, comments, processing
// instructions, the doctype and the declaration, with line ends and attribute whitespace unchanged, so that a text
// this program printed prints back byte for byte. Throws platform::XmlError.
pugi::xml_document parse(std::string_view text);

// The kind of a node as error texts name it: "Element", "PCData", "CData", "Comment", "DocType",
// "ProcessingInstruction" (the declaration too) or "Document".
std::string kindName(const pugi::xml_node& node);

// A text element's text: its first child node's value, joined with the CDATA sections that directly follow a
// first CDATA section (a text holding "]]>" is written split over several). Empty without children; a first
// child that is an element fails with "Bad node type, unexpected Element".
std::string elementText(const pugi::xml_node& element);

// Appends `text` as CDATA: one section, or several split inside each "]]>".
void appendCData(pugi::xml_node element, std::string_view text);

} // namespace drill::xml
