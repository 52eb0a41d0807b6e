#pragma once

#include "drill/Node.h"

#include <memory>
#include <vector>

namespace drill {

// An element holding any number of item elements; every child element becomes an item, whatever its name.
class ListNode : public Node {
    DRILL_DESCRIBED
public:
    // A new, empty item; each list class makes its own item class.
    virtual std::shared_ptr<Node> nodeFactory() const;
    std::shared_ptr<Node> addItem(std::shared_ptr<Node> item);
    // Removes the first entry that is this very node.
    void removeItem(const std::shared_ptr<Node>& item);
    void clear() { items.clear(); }
    template <class T> std::vector<std::shared_ptr<T>> itemsAs() const;

    // Appends one item per child element (the list is not emptied first).
    void parse(const pugi::xml_node& xml) override;
    pugi::xml_node serialize(pugi::xml_node parent) const override;
    void write(ElementWriter& out) const override;

protected:
    ListNode() = default;

public:
    std::vector<std::shared_ptr<Node>> items;
};

template <class T> std::vector<std::shared_ptr<T>> ListNode::itemsAs() const {
    std::vector<std::shared_ptr<T>> typed;
    for (const auto& item : items)
        if (auto t = std::dynamic_pointer_cast<T>(item)) typed.push_back(std::move(t));
    return typed;
}

} // namespace drill
