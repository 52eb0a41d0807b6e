/*
 * Adds a run of items to a node and carries it through reading and writing. The base class's steps
 * handle attributes and named children first, then the items follow in list order. Reading gets
 * each item from the virtual nodeFactory, so the derived list picks the item type.
 */
#include "drill/ListNode.h"

#include "drill/Printer.h"

#include <algorithm>
#include <stdexcept>

namespace drill {

const ClassDescription& ListNode::rtti() {
    static const ClassDescription d("drill.ListNode", typeid(ListNode), {}, &Node::rtti());
    return d;
}

std::shared_ptr<Node> ListNode::nodeFactory() const {
    throw std::logic_error(classDescription().fullName() + ": nodeFactory() is not implemented!");
}

std::shared_ptr<Node> ListNode::addItem(std::shared_ptr<Node> item) {
    items.push_back(item);
    return item;
}

void ListNode::removeItem(const std::shared_ptr<Node>& item) {
    if (const auto it = std::find(items.begin(), items.end(), item); it != items.end()) items.erase(it);
}

void ListNode::parse(const pugi::xml_node& xml) {
    Node::parse(xml);
    for (const auto& child : xml.children()) {
        // Text, comments and other non-element children would otherwise each become an item.
        if (child.type() != pugi::node_element) continue;
        auto item = nodeFactory();
        item->parse(child);
        items.push_back(std::move(item));
    }
}

pugi::xml_node ListNode::serialize(pugi::xml_node parent) const {
    auto element = Node::serialize(parent);
    for (const auto& item : items) item->serialize(element);
    return element;
}

// Node::write closes the element itself, so its steps are repeated here with the items placed
// before the close.
void ListNode::write(ElementWriter& out) const {
    out.open(tagName.c_str());
    writeAttributes(out);
    writeChildNodes(out);
    for (const auto& item : items) item->write(out);
    out.close();
}

} // namespace drill
