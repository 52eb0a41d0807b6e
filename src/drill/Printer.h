#pragma once

#include <pugixml.hpp>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace drill {

// Prints an XML tree as drill text. Indented mode adds a line break after each node and a tab per level; compact
// mode adds nothing, so text nodes of a parsed tree come back as they were. A CDATA text stays on its element's
// line in both modes.
class Printer {
public:
    static std::string print(const pugi::xml_node& xml, bool pretty = false);

private:
    explicit Printer(bool pretty) : pretty_(pretty) {}

    // One step of the walk; the tree is walked with an explicit stack, so nesting depth costs no call stack.
    struct Step {
        pugi::xml_node node;
        std::size_t depth;
        bool closing;
        bool inlineText;
    };

    static void pushChildren(const pugi::xml_node& parent, std::size_t depth, std::vector<Step>& pending);
    void writeNode(const Step& step, std::vector<Step>& pending);
    void openElement(const Step& step, std::vector<Step>& pending);
    void closeElement(const Step& step);
    std::string tabs(std::size_t depth) const { return pretty_ ? std::string(depth, '\t') : std::string(); }
    void write(std::string_view text) { output_ += text; }
    void newline() {
        if (pretty_) output_ += '\n';
    }
    static bool hasChildren(const pugi::xml_node& element);

    std::string output_;
    bool pretty_;
};

// Writes elements straight as drill text: the bytes Printer::print gives for the same elements built as a tree
// (a text, name or value ends at a NUL byte as it does in the tree). An element holds either child elements or
// one CDATA text.
class ElementWriter {
public:
    explicit ElementWriter(bool pretty) : pretty_(pretty) {}

    void open(const char* name);
    // Before any content of the open element.
    void attribute(std::string_view name, std::string_view value);
    // The text as CDATA, split inside each "]]>"; an element whose text is only white space closes itself.
    void cdata(std::string_view text);
    void close();
    std::string take() { return std::move(output_); }

private:
    struct Element {
        std::string_view name;
        bool hasContent;
        bool inlineText;
    };
    void tabs(std::size_t depth) {
        if (pretty_) output_.append(depth, '\t');
    }
    void newline() {
        if (pretty_) output_ += '\n';
    }

    std::vector<Element> open_;
    std::string output_;
    bool pretty_;
};

} // namespace drill
