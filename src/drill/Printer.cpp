#include "drill/Printer.h"

#include "utils/TextScan.h"

#include <string_view>

namespace drill {
namespace {

void appendEscaped(std::string& out, std::string_view text, bool quotes) {
    for (const char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += quotes ? "&quot;" : "\""; break;
        case '\'': out += quotes ? "&#039;" : "'"; break;
        default: out += c;
        }
    }
}

bool blankAfterLeading(const char* text) { return utils::text::trim(text).empty(); }

// A comment loses its line breaks and tabs.
std::string commentText(std::string_view text) {
    std::string out = "<!--";
    for (const char c : text)
        if (c != '\n' && c != '\r' && c != '\t') out += c;
    return out + "-->";
}

// The inside of a processing instruction: its name and content; a declaration's attributes in order.
std::string instructionText(const pugi::xml_node& node) {
    std::string text = node.name();
    if (node.type() == pugi::node_declaration) {
        for (const auto& a : node.attributes()) text += std::string(" ") + a.name() + "=\"" + a.value() + "\"";
    } else if (*node.value()) {
        text += std::string(" ") + node.value();
    }
    return text;
}

} // namespace

std::string Printer::print(const pugi::xml_node& xml, bool pretty) {
    Printer printer(pretty);
    printer.writeNode(xml, "");
    return std::move(printer.output_);
}

void Printer::writeNode(const pugi::xml_node& value, const std::string& tabs) {
    switch (value.type()) {
    case pugi::node_element: return writeElement(value, tabs);
    case pugi::node_pcdata:
        if (!*value.value()) return;
        write(tabs);
        appendEscaped(output_, value.value(), false);
        return newline();
    case pugi::node_cdata:
        write("<![CDATA[");
        write(value.value());
        return write("]]>");
    case pugi::node_comment:
        write(tabs);
        write(utils::text::trim(commentText(value.value())));
        return newline();
    case pugi::node_doctype:
        write("<!DOCTYPE ");
        write(value.value());
        write(">");
        return newline();
    case pugi::node_pi:
    case pugi::node_declaration:
        write("<?" + instructionText(value) + "?>");
        return newline();
    case pugi::node_document:
        for (const auto& child : value.children()) writeNode(child, tabs);
        return;
    case pugi::node_null: return;
    }
}

void Printer::writeElement(const pugi::xml_node& element, const std::string& tabs) {
    write(tabs);
    write("<");
    write(element.name());
    for (const auto& a : element.attributes()) {
        write(" ");
        write(a.name());
        write("=\"");
        appendEscaped(output_, a.value(), true);
        write("\"");
    }
    if (!hasChildren(element)) {
        write("/>");
        return newline();
    }
    write(">");
    bool inlineText = false;
    for (const auto& child : element.children()) inlineText = inlineText || child.type() == pugi::node_cdata;
    if (!inlineText) newline();
    const std::string inner = pretty_ ? tabs + "\t" : tabs;
    for (const auto& child : element.children()) writeNode(child, inner);
    if (!inlineText) write(tabs);
    write("</");
    write(element.name());
    write(">");
    newline();
}

bool Printer::hasChildren(const pugi::xml_node& element) {
    for (const auto& child : element.children()) {
        switch (child.type()) {
        case pugi::node_element:
        case pugi::node_pcdata: return true;
        case pugi::node_cdata:
        case pugi::node_comment:
            if (!blankAfterLeading(child.value())) return true;
            break;
        default: break;
        }
    }
    return false;
}

} // namespace drill
