#pragma once

#include "drill/Fielded.h"
#include "drill/SharedList.h"
#include "drill/Target.h"
#include "drill/transforms/Transform.h"

#include <pugixml.hpp>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

namespace drill {

class ElementWriter;

// A node of a drill document: mirrors one XML element. Which fields are attributes and which hold child nodes is
// said by lists each node kind shares among its nodes; the field table says how each one is read and written.
class Node : public Fielded, public std::enable_shared_from_this<Node> {
    DRILL_DESCRIBED
public:
    // The state of a node's attributes and, nested, of its child nodes.
    struct Snapshot {
        std::map<std::string, Value> values;
        std::map<std::string, std::shared_ptr<const Snapshot>> children;
    };

    std::shared_ptr<Target> get_targetObject() const { return targetObject_.lock(); }
    std::shared_ptr<Target> set_targetObject(const std::shared_ptr<Target>& value);

    // The class's full name and one "  name: value" line per attribute.
    virtual std::string toString() const;
    // Generic transfers by field name; only a target that is a Fielded record takes part.
    virtual void toTarget();
    virtual void fromTarget();
    // Reads the element's listed attributes and named child elements; throws on a field the class lacks.
    virtual void parse(const pugi::xml_node& xml);
    // Appends the node's element to `parent` and returns it.
    virtual pugi::xml_node serialize(pugi::xml_node parent) const;
    // Writes the node's element straight as text: the bytes Printer::print gives for serialize's tree.
    virtual void write(ElementWriter& out) const;
    // The node's element alone, indented or compact.
    std::string toXml(bool pretty = false) const;

    Snapshot snapshot() const;
    void restore(const Snapshot& state);

    // The first key, in the map's order and not in `exclude`, whose value equals `obj`.
    template <class V>
    static std::optional<std::string> reverseMapSearch(const std::vector<std::pair<std::string, V>>& map, const V& obj,
                                                       const std::vector<std::string>& exclude = {});

protected:
    Node();
    // The field name of an XML attribute.
    const std::string& attr(const std::string& att) const;
    // The parts of write, in serialize's order.
    void writeAttributes(ElementWriter& out) const;
    void writeChildNodes(ElementWriter& out) const;
    // Finishes a factory: a class without its own field description cannot be made.
    template <class T> static std::shared_ptr<T> described(std::shared_ptr<T> node) {
        checkDescribed(*node, typeid(T));
        return node;
    }
    // A finished factory's node of class T made from `args`, in one allocation with its shared count.
    template <class T, class... A> static std::shared_ptr<T> made(A&&... args) {
        return described(std::allocate_shared<T>(NodeAllocator<T>{}, std::forward<A>(args)...));
    }

public:
    using NameList = SharedList<std::vector<std::string>>;
    using NameMap = SharedList<std::map<std::string, std::string>>;

    NameList attributes;
    NameMap attributesMap;
    std::vector<std::string> virtualAttributes;
    NameList childNodes;
    std::string tagName;
    const transforms::TransformMap& transforms;

private:
    // One attribute of the list with its field name and its field (null when the table lacks it).
    struct PlannedAttribute {
        std::string xmlName;
        std::string fieldName;
        const ClassField* field;
    };
    // The attribute list resolved against the field table, made once per class and thread, and used while a
    // node's lists are still those its class gives.
    struct AttributePlan {
        NameList attributes;
        NameMap attributesMap;
        std::vector<PlannedAttribute> entries;
        // XML name → the first entry of that name, and for each entry that first entry.
        std::unordered_map<std::string_view, std::size_t> byXmlName;
        std::vector<std::size_t> firstOfName;
    };
    const AttributePlan& plan() const;

    static void checkDescribed(const Node& node, std::type_index type);
    std::shared_ptr<Node> childNode(const ClassField& field) const;

    std::weak_ptr<Target> targetObject_;
};

template <class V>
std::optional<std::string> Node::reverseMapSearch(const std::vector<std::pair<std::string, V>>& map, const V& obj,
                                                  const std::vector<std::string>& exclude) {
    for (const auto& [key, value] : map)
        if (value == obj && std::find(exclude.begin(), exclude.end(), key) == exclude.end()) return key;
    return std::nullopt;
}

} // namespace drill
