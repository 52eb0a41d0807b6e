/*
 * Turns XML text into a pugixml tree and moves text content in and out of elements. appendCData
 * and elementText are a pair: the first splits a text over adjacent CDATA sections where it must,
 * and the second joins such a run again. Failures in parse carry a byte offset.
 */
#include "drill/XmlText.h"

#include "platform/Xml.h"

#include <stdexcept>

namespace drill::xml {

pugi::xml_document parse(std::string_view text) {
    // Exactly 67,108,864 bytes still pass; one more is refused before pugixml allocates anything.
    if (text.size() > kMaxDocumentBytes)
        throw platform::XmlError("document too large at offset " + std::to_string(kMaxDocumentBytes),
                                 kMaxDocumentBytes);
    // Leaving out parse_eol and parse_wconv_attribute is what keeps line ends and attribute
    // whitespace as written.
    constexpr unsigned options = pugi::parse_cdata | pugi::parse_escapes | pugi::parse_comments | pugi::parse_pi |
                                 pugi::parse_declaration | pugi::parse_doctype | pugi::parse_ws_pcdata;
    pugi::xml_document doc;
    // load_buffer copies the bytes, so the document may outlive the view.
    const auto result = doc.load_buffer(text.data(), text.size(), options, pugi::encoding_utf8);
    // A text without an element is a document without a root; the callers name that failure themselves.
    if (!result && result.status != pugi::status_no_document_element) {
        const auto offset = static_cast<std::size_t>(result.offset);
        throw platform::XmlError(std::string(result.description()) + " at offset " + std::to_string(offset), offset);
    }
    return doc;
}

std::string kindName(const pugi::xml_node& node) {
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
    return "None";
}

std::string elementText(const pugi::xml_node& element) {
    auto child = element.first_child();
    if (!child) return {};
    if (child.type() == pugi::node_element) throw std::runtime_error("Bad node type, unexpected Element");
    std::string text = child.value();
    if (child.type() != pugi::node_cdata) return text;
    // Stops at the first sibling that is not CDATA, even whitespace text.
    for (auto next = child.next_sibling(); next && next.type() == pugi::node_cdata; next = next.next_sibling())
        text += next.value();
    return text;
}

void appendCData(pugi::xml_node element, std::string_view text) {
    constexpr std::string_view marker = "]]>";
    for (std::size_t pos; (pos = text.find(marker)) != std::string_view::npos;) {
        // Keeps "]]" here and leaves ">" for the next section: "a]]>b" becomes "a]]" and ">b".
        element.append_child(pugi::node_cdata).set_value(text.data(), pos + 2);
        text.remove_prefix(pos + 2);
    }
    // Runs for an empty text too, so the element still gets one section.
    element.append_child(pugi::node_cdata).set_value(text.data(), text.size());
}

} // namespace drill::xml
