/*
 * Writes drill text in two ways that share the escaping. Printer walks a pugixml tree with a stack
 * of steps: an element writes its start tag, then pushes its closing step and its children above
 * that, so the end tag follows them. ElementWriter works without a tree, from calls in the order
 * open, attributes, content, close. It leaves a start tag unfinished until the first content or
 * close decides between ">" and "/>".
 */
#include "drill/Printer.h"

#include "utils/TextScan.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

namespace drill {
namespace {

// Null means that the character stays as it is; quotes are replaced only on request, which
// attribute values make and texts do not.
const char* escapeOf(char c, bool quotes) {
    switch (c) {
    case '&': return "&amp;";
    case '<': return "&lt;";
    case '>': return "&gt;";
    case '"': return quotes ? "&quot;" : nullptr;
    case '\'': return quotes ? "&#039;" : nullptr;
    default: return nullptr;
    }
}

// The characters escapeOf may replace, and the NUL byte.
constexpr auto kSpecial = [] {
    std::array<bool, 256> special{};
    for (const unsigned char c : {'&', '<', '>', '"', '\'', '\0'}) special[c] = true;
    return special;
}();

// Runs without a special character are copied whole; the text ends at a NUL byte, as a tree node's text does.
void appendEscaped(std::string& out, std::string_view text, bool quotes) {
    // The first character not yet copied. For "a<b" the loop stops at 1, appends "a" and "&lt;"
    // and sets start to 2; the append after the loop adds "b".
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (!kSpecial[static_cast<unsigned char>(text[i])]) continue;
        if (!text[i]) {
            // Shortening the view makes the last append stop at the NUL too.
            text = text.substr(0, i);
            break;
        }
        const char* escape = escapeOf(text[i], quotes);
        if (!escape) continue;
        out.append(text, start, i - start);
        out += escape;
        start = i + 1;
    }
    out.append(text, start, std::string_view::npos);
}

bool blankAfterLeading(const char* text) { return utils::text::trim(text).empty(); }

// A text as a tree node holds it: up to its first NUL byte.
std::string_view upToNul(std::string_view text) {
    const auto nul = text.find('\0');
    return nul == std::string_view::npos ? text : text.substr(0, nul);
}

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
    std::vector<Step> pending{{xml, 0, false, false}};
    while (!pending.empty()) {
        // A copy, because writeNode pushes to the same vector and may move its storage.
        const Step step = pending.back();
        pending.pop_back();
        printer.writeNode(step, pending);
    }
    return std::move(printer.output_);
}

// Children go on the stack last first, so that they come off in document order.
void Printer::pushChildren(const pugi::xml_node& parent, std::size_t depth, std::vector<Step>& pending) {
    const auto first = pending.size();
    for (const auto& child : parent.children()) pending.push_back({child, depth, false, false});
    // Reverses only the steps added here; those below belong to ancestors and later siblings.
    std::reverse(pending.begin() + static_cast<std::ptrdiff_t>(first), pending.end());
}

void Printer::writeNode(const Step& step, std::vector<Step>& pending) {
    const auto& value = step.node;
    if (step.closing) return closeElement(step);
    switch (value.type()) {
    case pugi::node_element: return openElement(step, pending);
    case pugi::node_pcdata:
        // An empty text adds nothing, not even the tabs and line break of indented mode.
        if (!*value.value()) return;
        write(tabs(step.depth));
        appendEscaped(output_, value.value(), false);
        return newline();
    case pugi::node_cdata:
        // No tabs or line break around the section: they would be read back as part of the
        // element's text.
        write("<![CDATA[");
        write(value.value());
        return write("]]>");
    case pugi::node_comment:
        write(tabs(step.depth));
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
    case pugi::node_document: return pushChildren(value, step.depth, pending);
    case pugi::node_null: return;
    }
}

void Printer::openElement(const Step& step, std::vector<Step>& pending) {
    const auto& element = step.node;
    write(tabs(step.depth));
    write("<");
    write(element.name());
    for (const auto& a : element.attributes()) {
        write(" ");
        write(a.name());
        write("=\"");
        appendEscaped(output_, a.value(), true);
        write("\"");
    }
    // When nothing counts as content, the element closes itself and its remaining children are not
    // printed: one holding just a blank CDATA becomes "<a/>".
    if (!hasChildren(element)) {
        write("/>");
        return newline();
    }
    write(">");
    bool inlineText = false;
    // One CDATA child is enough to keep line breaks and tabs away from both tags; the closing step
    // carries the flag on.
    for (const auto& child : element.children()) inlineText = inlineText || child.type() == pugi::node_cdata;
    if (!inlineText) newline();
    // Pushed before the children, so that it comes off after the last of them and their
    // descendants.
    pending.push_back({element, step.depth, true, inlineText});
    pushChildren(element, pretty_ ? step.depth + 1 : step.depth, pending);
}

void Printer::closeElement(const Step& step) {
    if (!step.inlineText) write(tabs(step.depth));
    write("</");
    write(step.node.name());
    write(">");
    newline();
}

bool Printer::hasChildren(const pugi::xml_node& element) {
    for (const auto& child : element.children()) {
        switch (child.type()) {
        case pugi::node_element:
        // A text node counts even when it is empty or blank, unlike a CDATA or comment.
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

// The name is kept as a view until close writes the end tag, so its characters must live that
// long.
void ElementWriter::open(const char* name) {
    // The first child ends the parent's start tag; later children find hasContent set.
    if (!open_.empty() && !open_.back().hasContent) {
        open_.back().hasContent = true;
        output_ += '>';
        newline();
    }
    tabs(open_.size());
    output_ += '<';
    const std::string_view tag(name);
    output_ += tag;
    open_.push_back({tag, false, false});
}

void appendAttributeValue(std::string& out, std::string_view value) {
    // Most values (names, colours) need no escape: one copy.
    if (std::none_of(value.begin(), value.end(), [](char c) { return kSpecial[static_cast<unsigned char>(c)]; }))
        return (void)out.append(value);
    appendEscaped(out, value, true);
}

void ElementWriter::attribute(std::string_view name, std::string_view value) {
    appendAttributeHead(name);
    appendAttributeValue(output_, value);
    output_ += '"';
}

// Needs an open element. The text "a]]>b" becomes two sections, "a]]" and ">b", so that no section
// contains the end marker and a reader joins them to the same text.
void ElementWriter::cdata(std::string_view text) {
    constexpr std::string_view marker = "]]>";
    // The sections the tree holds: each ends inside a "]]>".
    const auto forEachSection = [&](auto&& fn) {
        std::string_view rest = text;
        for (std::size_t pos; (pos = rest.find(marker)) != std::string_view::npos; rest.remove_prefix(pos + 2))
            fn(upToNul(rest.substr(0, pos + 2)));
        fn(upToNul(rest));
    };
    auto& element = open_.back();
    if (!element.hasContent) {
        // Judged section by section, as hasChildren judges CDATA nodes. A blank text leaves the
        // start tag unfinished, and close then writes "/>".
        bool blank = true;
        forEachSection([&](std::string_view section) { blank = blank && utils::text::trim(section).empty(); });
        if (blank) return;
        element.hasContent = true;
        output_ += '>';
    }
    // Tells close to put no tabs before the end tag, where they would add to the text.
    element.inlineText = true;
    forEachSection([&](std::string_view section) {
        output_ += "<![CDATA[";
        output_ += section;
        output_ += "]]>";
    });
}

void ElementWriter::close() {
    // Copied, since pop_back destroys the entry.
    const Element element = open_.back();
    open_.pop_back();
    if (!element.hasContent) {
        output_ += "/>";
        return newline();
    }
    // With the element popped, the size is again the depth at which open indented the start tag.
    if (!element.inlineText) tabs(open_.size());
    output_ += "</";
    output_ += element.name;
    output_ += '>';
    newline();
}

} // namespace drill
