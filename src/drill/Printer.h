#pragma once

#include <pugixml.hpp>

#include <string>

namespace drill {

// Prints an XML tree as drill text. Indented mode adds a line break after each node and a tab per level; compact
// mode adds nothing, so text nodes of a parsed tree come back as they were. A CDATA text stays on its element's
// line in both modes.
class Printer {
public:
    static std::string print(const pugi::xml_node& xml, bool pretty = false);

private:
    explicit Printer(bool pretty) : pretty_(pretty) {}

    void writeNode(const pugi::xml_node& value, const std::string& tabs);
    void writeElement(const pugi::xml_node& element, const std::string& tabs);
    void write(std::string_view text) { output_ += text; }
    void newline() {
        if (pretty_) output_ += '\n';
    }
    static bool hasChildren(const pugi::xml_node& element);

    std::string output_;
    bool pretty_;
};

} // namespace drill
