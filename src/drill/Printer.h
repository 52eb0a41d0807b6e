#pragma once

#include <pugixml.hpp>

#include <cstddef>
#include <cstring>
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
    void reserve(std::size_t bytes) { output_.reserve(bytes); }
    // An attribute whose value `fill` writes to the buffer it is given (at most 32 bytes, nothing to escape) and
    // whose length it returns; 0: no attribute. The attribute is built in place in the text: bytes stored to a
    // buffer and copied on at once would be read back before their stores land.
    template <class Fill> void shortAttribute(std::string_view name, Fill&& fill) {
        constexpr std::size_t kValue = 32;
        const std::size_t mark = output_.size();
        output_.resize(mark + name.size() + kValue + 4);
        char* text = output_.data() + mark;
        text[0] = ' ';
        std::memcpy(text + 1, name.data(), name.size());
        std::size_t at = name.size() + 1;
        text[at++] = '=';
        text[at++] = '"';
        const std::size_t n = fill(text + at);
        if (n == 0) return output_.resize(mark);
        at += n;
        text[at++] = '"';
        output_.resize(mark + at);
    }
    // An attribute whose value `write` appends to the text as written (escaped); returning false it appends nothing
    // and no attribute is written.
    template <class Write> void attributeWith(std::string_view name, Write&& write) {
        const std::size_t mark = output_.size();
        appendAttributeHead(name);
        if (!write(output_)) return output_.resize(mark);
        output_ += '"';
    }

private:
    struct Element {
        std::string_view name;
        bool hasContent;
        bool inlineText;
    };
    // A blank, the name, "=" and the opening quote, in place as in shortAttribute.
    void appendAttributeHead(std::string_view name) {
        const std::size_t mark = output_.size();
        output_.resize(mark + name.size() + 3);
        char* head = output_.data() + mark;
        head[0] = ' ';
        std::memcpy(head + 1, name.data(), name.size());
        head[name.size() + 1] = '=';
        head[name.size() + 2] = '"';
    }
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
