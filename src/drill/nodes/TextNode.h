#pragma once

#include "drill/Node.h"

#include <memory>
#include <string>

namespace drill::nodes {

// An element holding one text as CDATA, read from its first child node.
class TextNode : public Node {
    DRILL_DESCRIBED
public:
    static std::shared_ptr<TextNode> create(std::string tagName = "text", std::string text = {});

    // Takes the element's name and its text; throws on a node that is not an element.
    void parse(const pugi::xml_node& xml) override;
    // Without attributes; the text as CDATA, also when empty.
    pugi::xml_node serialize(pugi::xml_node parent) const override;
    void write(ElementWriter& out) const override;

protected:
    TextNode(std::string tagName, std::string text);

public:
    std::string text;
};

} // namespace drill::nodes
