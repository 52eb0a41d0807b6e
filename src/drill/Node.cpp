/*
 * Moves a node's state between its fields and XML, a bound target object or a snapshot; lists of
 * names choose the fields and the class's field table does the access. Parsing and both ways of
 * writing take their attributes from plan(), which caches the resolved lists per class and thread,
 * while transfers and snapshots look names up directly. Child nodes come after the attributes and
 * handle their own elements through the same methods. serialize builds a pugixml tree and write
 * produces text, so a change to the order or the omissions of one must be made in the other.
 */
#include "drill/Node.h"

#include "drill/Printer.h"
#include "drill/XmlText.h"
#include "platform/Trace.h"
#include "utils/XmlUtils.h"

#include <cxxabi.h>
#include <limits>
#include <algorithm>
#include <iterator>
#include <stdexcept>
#include <string_view>
#include <unordered_map>

namespace drill {
namespace {

std::string demangled(std::type_index type) {
    // __cxa_demangle returns a malloc'ed buffer, hence std::free as the deleter; if it fails, the
    // mangled name is returned.
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

// An attribute name of the plan (never holding a NUL) against an element's: the comparison stops at the first
// difference, the end of a shorter element name included, so no byte past that end is read. Four bytes a step.
bool sameName(const std::string& planned, const char* name) {
    const char* p = planned.data();
    std::size_t n = planned.size();
    // The || chain must test the bytes in order: for planned "angle" against "ang", name[3] is the
    // NUL, differs from 'l', and ends the comparison before name[4] is touched.
    for (; n >= 4; n -= 4, p += 4, name += 4)
        if (name[0] != p[0] || name[1] != p[1] || name[2] != p[2] || name[3] != p[3]) return false;
    for (; n; --n)
        if (*name++ != *p++) return false;
    // The planned name is used up here; an element name that goes on, such as "idx" against "id",
    // is no match.
    return *name == '\0';
}

} // namespace

const ClassDescription& Node::rtti() {
    static const ClassDescription d("drill.Node", typeid(Node), FieldsOf<Node>().field("tagName", &Node::tagName).list());
    return d;
}

Node::Node() : transforms(transforms::standardTransforms()) {}

void Node::checkDescribed(const Node& node, std::type_index type) {
    // A class without its own description inherits its parent's, whose type differs from the class
    // being made.
    if (node.classDescription().type() != type)
        throw std::logic_error(demangled(type) + " requires a field description of its own (DRILL_DESCRIBED).");
}

// The reference stays valid, but its contents are rebuilt when a node of the same class with
// different lists asks for its plan on this thread. Callers therefore finish with it before they
// descend into child nodes.
const Node::AttributePlan& Node::plan() const {
    thread_local std::unordered_map<std::type_index, AttributePlan> plans;
    // Nodes of one kind come in runs: the last kind's plan is found again without hashing its name. (Entries of an
    // unordered map stay where they are.)
    thread_local const std::type_info* lastType = nullptr;
    thread_local AttributePlan* lastPlan = nullptr;
    const std::type_info& type = typeid(*this);
    if (!lastType || *lastType != type) {
        lastPlan = &plans[type];
        lastType = &type;
    }
    auto& cached = *lastPlan;
    // The cheap sharing test comes first; contents are compared only when it fails. Equal contents
    // keep the entries and adopt this node's lists, so nodes sharing those lists pass the first
    // test next time.
    if (cached.attributes.shares(attributes) && cached.attributesMap.shares(attributesMap)) return cached;
    if (cached.attributes == attributes && cached.attributesMap == attributesMap) {
        cached.attributes = attributes; // equal lists of another node
        cached.attributesMap = attributesMap;
    } else {
        cached = {attributes, attributesMap, {}, {}, {}};
        const auto& table = getRttiFields();
        for (const auto& att : attributes) {
            const auto field = table.find(attr(att));
            cached.entries.push_back({att, attr(att), field == table.end() ? nullptr : &field->second});
        }
        // A separate loop, because byXmlName holds views into the xmlName strings: entries must
        // have stopped growing, or a reallocation could leave the views dangling. try_emplace
        // keeps the first index, so names a, b, a give firstOfName 0, 1, 0.
        for (std::size_t i = 0; i < cached.entries.size(); ++i)
            cached.firstOfName.push_back(cached.byXmlName.try_emplace(cached.entries[i].xmlName, i).first->second);
    }
    return cached;
}

std::shared_ptr<Target> Node::set_targetObject(const std::shared_ptr<Target>& value) {
    // Held weakly, so the node doesn't keep its target alive; once the target is gone,
    // get_targetObject returns null.
    if (value != targetObject_.lock()) targetObject_ = value;
    return value;
}

// A name without a mapping stands for itself. The result may refer to the argument, so it must not
// outlive the string passed in.
const std::string& Node::attr(const std::string& att) const {
    if (attributesMap.empty()) return att;
    const auto it = attributesMap.find(att);
    return it == attributesMap.end() ? att : it->second;
}

std::string Node::toString() const {
    std::string text = classDescription().fullName() + "\n";
    for (const auto& att : attributes) text += "  " + att + ": " + plainText(getField(att)) + "\n";
    return text;
}

void Node::toTarget() {
    const auto target = get_targetObject();
    if (!target) return platform::trace("No target");
    auto* record = dynamic_cast<Fielded*>(target.get());
    if (!record) return;
    for (const auto& att : attributes)
        if (record->hasField(attr(att))) record->setField(attr(att), getField(attr(att)));
    // Virtual attributes are field names already and skip the attr() mapping. They only go out:
    // fromTarget does not read them back.
    for (const auto& name : virtualAttributes)
        if (record->hasField(name)) record->setField(name, getField(name));
}

void Node::fromTarget() {
    platform::trace("Node::fromTarget()");
    const auto target = get_targetObject();
    if (!target) return platform::trace("targetObject == null");
    const auto* record = dynamic_cast<const Fielded*>(target.get());
    for (const auto& att : attributes) {
        // A target that isn't a Fielded record, or a record lacking the field, yields an empty
        // Value, and that is still set on the node; toTarget skips such fields instead.
        const Value value = record ? record->getField(attr(att)) : Value();
        platform::trace("from target " + att + " = " + plainText(value));
        setField(attr(att), value);
    }
}

// Returns the child already in the field, or a new one that the caller has to store. Only fields
// declared with a class type qualify.
std::shared_ptr<Node> Node::childNode(const ClassField& field) const {
    if (field.type.kind != DeclaredType::Kind::Class)
        throw std::runtime_error("Invalid type for Node's child Node: " + field.type.toString());
    const Value current = field.get(*this);
    if (const auto* node = std::get_if<std::shared_ptr<Node>>(&current); node && *node) return *node;
    if (!field.type.make) throw std::runtime_error("Can't parse class: " + field.type.name);
    return field.type.make();
}

// Works in two passes: the element's attributes are first matched to plan entries, then the values
// are set in plan order, whatever order the XML has.
void Node::parse(const pugi::xml_node& xml) {
    const auto& table = getRttiFields();
    const AttributePlan& planned = plan();
    // The element's value for each planned attribute: the first of a repeated name counts.
    const std::size_t count = planned.entries.size();
    const char* onStack[48];
    // Stays empty, without allocating, for up to 48 planned attributes.
    std::vector<const char*> onHeap(count > std::size(onStack) ? count : 0);
    const char** values = onHeap.empty() ? onStack : onHeap.data();
    std::fill_n(values, count, nullptr);
    // Attributes this program wrote come in the plan's order, less those it left out: the entries after the last
    // one found are tried first, a few of them before the name is looked up.
    constexpr std::size_t kTried = 8;
    std::size_t next = 0;
    for (auto a = xml.first_attribute();; a = a.next_attribute()) {
        // The name of the null attribute after the last one is empty: only then is the attribute asked whether it is
        // null, one call less per attribute.
        const char* name = a.name();
        if (!*name && !a) break;
        std::size_t at = next;
        // With a plan of a, b, c and an element holding a and c, a is found at 0 and next becomes
        // 1; b is tried and fails, c matches at 2 and next becomes 3.
        const std::size_t tried = std::min(count, next + kTried);
        while (at < tried && !sameName(planned.entries[at].xmlName, name)) ++at;
        if (at < tried) {
            next = at + 1;
        } else {
            const auto it = planned.byXmlName.find(name);
            // Attributes outside the plan are ignored, and next stays where it was.
            if (it == planned.byXmlName.end()) continue;
            next = it->second + 1;
        }
        // Both paths leave next one past the entry found. Going through firstOfName gives entries
        // that repeat a name one common slot.
        const std::size_t first = planned.firstOfName[next - 1];
        if (!values[first]) values[first] = a.value();
    }
    for (std::size_t i = 0; i < planned.entries.size(); ++i) {
        const char* value = values[planned.firstOfName[i]];
        // An attribute missing from the element leaves its field as it was. A planned name without
        // a field therefore throws only if the element carries it, and entries before it have been
        // set by then.
        if (!value) continue;
        const PlannedAttribute& entry = planned.entries[i];
        if (!entry.field)
            throw std::runtime_error(classDescription().fullName() + " doesn't have the field: `" + entry.fieldName +
                                     "`");
        if (entry.field->readText) entry.field->readText(*this, value);
        else entry.field->set(*this, entry.field->reader.read(value));
    }
    for (const auto& name : childNodes) {
        const auto field = table.find(name);
        if (field == table.end()) continue;
        // The child must exist before the lookup, since its own tagName says which element to look
        // for. It is stored even when that element is absent, so a null child field ends up
        // holding a node.
        const auto child = childNode(field->second);
        if (const auto element = utils::XmlUtils::element(xml, child->tagName)) child->parse(element);
        field->second.set(*this, child);
    }
}

pugi::xml_node Node::serialize(pugi::xml_node parent) const {
    auto element = parent.append_child(tagName.c_str());
    for (const auto& planned : plan().entries) {
        // Unlike parse, writing passes over a planned name that has no field.
        if (!planned.field) continue;
        Value value = planned.field->get(*this);
        if (isNull(value)) continue;
        // The writer may return no text, and the attribute is then left out, as it is for a null
        // value.
        if (const auto text = planned.field->writer.write(std::move(value)))
            element.append_attribute(planned.xmlName.c_str()).set_value(text->data(), text->size());
    }
    for (const auto& name : childNodes) {
        const Value value = getField(name);
        if (const auto* node = std::get_if<std::shared_ptr<Node>>(&value); node && *node) (*node)->serialize(element);
    }
    return element;
}

void Node::write(ElementWriter& out) const {
    out.open(tagName.c_str());
    writeAttributes(out);
    writeChildNodes(out);
    out.close();
}

std::string Node::toXml(bool pretty) const {
    ElementWriter out(pretty);
    write(out);
    return out.take();
}

void Node::writeAttributes(ElementWriter& out) const {
    for (const auto& planned : plan().entries) {
        if (!planned.field) continue;
        // The first form the field offers wins: writeShort, then writeText, then the general route
        // through a Value. A field offering a direct form never reaches the null check below, so
        // that form has to agree with what serialize gives.
        if (const auto& writeShort = planned.field->writeShort) {
            out.shortAttribute(planned.xmlName, [&](char* text) { return writeShort(*this, text); });
            continue;
        }
        if (const auto& writeText = planned.field->writeText) {
            out.attributeWith(planned.xmlName, [&](std::string& text) { return writeText(*this, text); });
            continue;
        }
        Value value = planned.field->get(*this);
        if (isNull(value)) continue;
        if (const auto text = planned.field->writer.write(std::move(value))) out.attribute(planned.xmlName, *text);
    }
}

void Node::writeChildNodes(ElementWriter& out) const {
    for (const auto& name : childNodes) {
        const Value value = getField(name);
        if (const auto* node = std::get_if<std::shared_ptr<Node>>(&value); node && *node) (*node)->write(out);
    }
}

// Values are keyed by field name, not XML name, and null children are left out. Only the
// attributes and childNodes lists are visited, so a ListNode's items are not recorded.
Node::Snapshot Node::snapshot() const {
    Snapshot state;
    for (const auto& att : attributes) state.values[attr(att)] = getField(attr(att));
    for (const auto& name : childNodes) {
        const Value value = getField(name);
        if (const auto* node = std::get_if<std::shared_ptr<Node>>(&value); node && *node)
            state.children[name] = std::make_shared<const Snapshot>((*node)->snapshot());
    }
    return state;
}

// Children are restored in place, keeping their identity: one that has since become null is not
// recreated, and one added since the snapshot is left alone. Attributes absent from the state keep
// their current values.
void Node::restore(const Snapshot& state) {
    for (const auto& att : attributes)
        if (const auto it = state.values.find(attr(att)); it != state.values.end()) setField(attr(att), it->second);
    for (const auto& name : childNodes) {
        const auto it = state.children.find(name);
        const Value value = getField(name);
        const auto* node = std::get_if<std::shared_ptr<Node>>(&value);
        if (it != state.children.end() && node && *node) (*node)->restore(*it->second);
    }
}

} // namespace drill
