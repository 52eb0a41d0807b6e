/*
 * Holds one text as an element of its own, read through elementText and written as CDATA by two
 * routes: into a pugixml tree or to an ElementWriter.
 */
#include "drill/nodes/TextNode.h"

#include "drill/Printer.h"
#include "drill/XmlText.h"

#include <stdexcept>

namespace drill::nodes {

const ClassDescription& TextNode::rtti() {
    static const ClassDescription d("drill.nodes.TextNode", typeid(TextNode),
                                    FieldsOf<TextNode>().field("text", &TextNode::text).list(), &Node::rtti());
    return d;
}

std::shared_ptr<TextNode> TextNode::create(std::string tagName, std::string text) {
    return made<TextNode>(std::move(tagName), std::move(text));
}

// Inside this body tagName is the inherited member.
TextNode::TextNode(std::string name, std::string value) : text(std::move(value)) { tagName = std::move(name); }

void TextNode::parse(const pugi::xml_node& xml) {
    if (xml.type() != pugi::node_element)
        throw std::runtime_error("Bad node type, expected Element but found " + xml::kindName(xml));
    // The element's own name replaces the one given at construction, so writing uses the name that
    // was read.
    tagName = xml.name();
    text = xml::elementText(xml);
}

pugi::xml_node TextNode::serialize(pugi::xml_node parent) const {
    auto element = parent.append_child(tagName.c_str());
    xml::appendCData(element, text);
    return element;
}

void TextNode::write(ElementWriter& out) const {
    // Keep this in step with serialize, which produces the same element as a tree.
    out.open(tagName.c_str());
    out.cdata(text);
    out.close();
}

} // namespace drill::nodes
