#include "drill/Node.h"

#include "drill/XmlText.h"
#include "platform/Numbers.h"
#include "platform/Trace.h"
#include "utils/XmlUtils.h"

#include <cxxabi.h>
#include <limits>
#include <stdexcept>

namespace drill {
namespace {

std::string demangled(std::type_index type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

} // namespace

const ClassDescription& Node::rtti() {
    static const ClassDescription d("drill.Node", typeid(Node), FieldsOf<Node>().field("tagName", &Node::tagName).list());
    return d;
}

Node::Node() : transforms(transforms::standardTransforms()) {}

void Node::checkDescribed(const Node& node, std::type_index type) {
    if (node.classDescription().type() != type)
        throw std::logic_error(demangled(type) + " requires a field description of its own (DRILL_DESCRIBED).");
}

std::shared_ptr<Target> Node::set_targetObject(const std::shared_ptr<Target>& value) {
    if (value != targetObject_.lock()) targetObject_ = value;
    return value;
}

std::string Node::attr(const std::string& att) const {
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
    for (const auto& name : virtualAttributes)
        if (record->hasField(name)) record->setField(name, getField(name));
}

void Node::fromTarget() {
    platform::trace("Node::fromTarget()");
    const auto target = get_targetObject();
    if (!target) return platform::trace("targetObject == null");
    const auto* record = dynamic_cast<const Fielded*>(target.get());
    for (const auto& att : attributes) {
        const Value value = record ? record->getField(attr(att)) : Value();
        platform::trace("from target " + att + " = " + plainText(value));
        setField(attr(att), value);
    }
}

Value Node::readValue(const DeclaredType& type, const std::string& text) const {
    using Kind = DeclaredType::Kind;
    if (type.kind == Kind::Other) return text;
    const auto conversion = transforms.find(type.name);
    if (type.kind == Kind::Class) {
        if (type.name == "String") return text;
        if (conversion != transforms.end()) return conversion->second->fromString(text);
        throw std::runtime_error("Can't parse class: " + type.name);
    }
    if (type.name == "Null") {
        if (type.params.empty() || type.params[0].kind != Kind::Value) throw std::runtime_error("Not covered");
        return readValue(type.params[0], text);
    }
    if (conversion != transforms.end()) return conversion->second->fromString(text);
    if (type.name == "Int") {
        const auto i = platform::parseInt(text);
        return i ? Value(*i) : Value();
    }
    if (type.name == "Float") return platform::parseFloat(text).value_or(std::numeric_limits<double>::quiet_NaN());
    if (type.name == "Bool") return text == "true";
    throw std::runtime_error("No case for " + type.name + " " + type.paramsText());
}

std::optional<std::string> Node::writeValue(const DeclaredType& type, const Value& value) const {
    const auto conversion = transforms.find(type.name);
    if (type.kind == DeclaredType::Kind::Class) {
        if (type.name == "String") return toText(value);
        if (conversion != transforms.end()) return conversion->second->toString(value);
        throw std::runtime_error("Can't serialize class: " + type.name);
    }
    if (type.kind == DeclaredType::Kind::Value && conversion != transforms.end())
        return conversion->second->toString(value);
    return plainText(value);
}

std::shared_ptr<Node> Node::childNode(const ClassField& field) const {
    if (field.type.kind != DeclaredType::Kind::Class)
        throw std::runtime_error("Invalid type for Node's child Node: " + field.type.toString());
    const Value current = field.get(*this);
    if (const auto* node = std::get_if<std::shared_ptr<Node>>(&current); node && *node) return *node;
    if (!field.type.make) throw std::runtime_error("Can't parse class: " + field.type.name);
    return field.type.make();
}

void Node::parse(const pugi::xml_node& xml) {
    const auto& table = getRttiFields();
    for (const auto& att : attributes) {
        const auto attribute = xml.attribute(att.c_str());
        if (!attribute) continue;
        const std::string name = attr(att);
        const auto field = table.find(name);
        if (field == table.end())
            throw std::runtime_error(classDescription().fullName() + " doesn't have the field: `" + name + "`");
        field->second.set(*this, readValue(field->second.type, attribute.value()));
    }
    for (const auto& name : childNodes) {
        const auto field = table.find(name);
        if (field == table.end()) continue;
        const auto child = childNode(field->second);
        if (const auto element = utils::XmlUtils::element(xml, child->tagName)) child->parse(element);
        field->second.set(*this, child);
    }
}

pugi::xml_node Node::serialize(pugi::xml_node parent) const {
    const auto& table = getRttiFields();
    auto element = parent.append_child(tagName.c_str());
    for (const auto& att : attributes) {
        const auto field = table.find(attr(att));
        if (field == table.end()) continue;
        const Value value = field->second.get(*this);
        if (isNull(value)) continue;
        if (const auto text = writeValue(field->second.type, value))
            element.append_attribute(att.c_str()).set_value(text->data(), text->size());
    }
    for (const auto& name : childNodes) {
        const Value value = getField(name);
        if (const auto* node = std::get_if<std::shared_ptr<Node>>(&value); node && *node) (*node)->serialize(element);
    }
    return element;
}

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
