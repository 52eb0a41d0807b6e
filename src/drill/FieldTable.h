#pragma once

#include "drill/FieldCodec.h"
#include "drill/Value.h"
#include "types/Color.h"

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace drill {

class Fielded;

// The declared type of a member: a class ("String", "Date", a node class), a value type ("Int", "Float", "Bool",
// "types.Color", "types.Points", "Null" with one parameter) or anything else (records, enumerations).
struct DeclaredType {
    enum class Kind { Class, Value, Other };

    static DeclaredType classType(std::string name, std::function<std::shared_ptr<Node>()> make = {});
    static DeclaredType valueType(std::string name, std::vector<DeclaredType> params = {});
    static DeclaredType nullable(DeclaredType inner) { return valueType("Null", {std::move(inner)}); }
    static DeclaredType other(std::string name) { return {Kind::Other, std::move(name), {}, {}}; }

    // "Int", "Null<Int>", "drill.nodes.TextNode".
    std::string toString() const;
    // "[Int]" for the parameters of Null<Int>.
    std::string paramsText() const;

    Kind kind = Kind::Other;
    std::string name;
    std::vector<DeclaredType> params;
    // For node classes: a new node of the class, made without arguments.
    std::function<std::shared_ptr<Node>()> make;
};

// One declared member: its name, its declared type and how to read and set it on an object of its class.
struct ClassField {
    std::string name;
    DeclaredType type;
    std::function<Value(const Fielded&)> get;
    std::function<void(Fielded&, const Value&)> set;
    // Filled by the class description from the declared type.
    FieldCodec reader{};
    FieldCodec writer{};
};

using FieldTable = std::unordered_map<std::string, ClassField>;

// The field description of one class: its full name, its own members and its direct parent's description.
class ClassDescription {
public:
    ClassDescription(std::string fullName, std::type_index type, std::vector<ClassField> own,
                     const ClassDescription* parent = nullptr);

    const std::string& fullName() const { return fullName_; }
    std::type_index type() const { return type_; }
    const FieldTable& ownFields() const { return own_; }
    // Own members, then the direct parent's own members added over them (the parent's entry wins).
    const FieldTable& rttiFields() const { return rtti_; }
    // The same rule over a chain of descriptions, later ones winning.
    static FieldTable merge(std::initializer_list<const ClassDescription*> chain);

private:
    std::string fullName_;
    std::type_index type_;
    FieldTable own_;
    FieldTable rtti_;
};

// How a C++ member type maps to a declared type and to a Value.
template <class M> struct FieldTraits;

template <> struct FieldTraits<std::string> {
    static DeclaredType type() { return DeclaredType::classType("String"); }
    static Value get(const std::string& m) { return m; }
    static void set(std::string& m, const Value& v) { m = toText(v).value_or(""); }
};
template <> struct FieldTraits<std::int32_t> {
    static DeclaredType type() { return DeclaredType::valueType("Int"); }
    static Value get(std::int32_t m) { return m; }
    static void set(std::int32_t& m, const Value& v) { m = toInt(v).value_or(0); }
};
template <> struct FieldTraits<double> {
    static DeclaredType type() { return DeclaredType::valueType("Float"); }
    static Value get(double m) { return m; }
    static void set(double& m, const Value& v) { m = toDouble(v).value_or(0); }
};
template <> struct FieldTraits<bool> {
    static DeclaredType type() { return DeclaredType::valueType("Bool"); }
    static Value get(bool m) { return m; }
    static void set(bool& m, const Value& v) { m = toBool(v).value_or(false); }
};
template <> struct FieldTraits<types::Color> {
    static DeclaredType type() { return DeclaredType::valueType("types.Color"); }
    static Value get(types::Color m) { return m.value; }
    static void set(types::Color& m, const Value& v) { m.value = toInt(v).value_or(0); }
};
// A nullable text is still the class String; other optionals are "Null" around their value type.
template <> struct FieldTraits<std::optional<std::string>> {
    static DeclaredType type() { return DeclaredType::classType("String"); }
    static Value get(const std::optional<std::string>& m) { return m ? Value(*m) : Value(); }
    static void set(std::optional<std::string>& m, const Value& v) { m = toText(v); }
};
template <class T> struct FieldTraits<std::optional<T>> {
    static DeclaredType type() { return DeclaredType::nullable(FieldTraits<T>::type()); }
    static Value get(const std::optional<T>& m) { return m ? FieldTraits<T>::get(*m) : Value(); }
    static void set(std::optional<T>& m, const Value& v) {
        if (isNull(v)) return m.reset();
        T t{};
        FieldTraits<T>::set(t, v);
        m = t;
    }
};
template <class N> struct FieldTraits<std::shared_ptr<N>> {
    static DeclaredType type() {
        return DeclaredType::classType(N::rtti().fullName(), [] { return std::shared_ptr<Node>(N::create()); });
    }
    static Value get(const std::shared_ptr<N>& m) { return std::shared_ptr<Node>(m); }
    static void set(std::shared_ptr<N>& m, const Value& v) {
        auto node = std::get_if<std::shared_ptr<Node>>(&v);
        m = node ? std::dynamic_pointer_cast<N>(*node) : nullptr;
    }
};

// Builds the own-member list of class C from its data members or from accessor pairs.
template <class C> class FieldsOf {
public:
    template <class M> FieldsOf& field(std::string name, M C::*member) {
        fields_.push_back({std::move(name), FieldTraits<M>::type(),
                           [member](const Fielded& o) { return FieldTraits<M>::get(static_cast<const C&>(o).*member); },
                           [member](Fielded& o, const Value& v) { FieldTraits<M>::set(static_cast<C&>(o).*member, v); }});
        return *this;
    }
    // A member read directly and set through the class's setter.
    template <class M, class S> FieldsOf& property(std::string name, M C::*member, S setter) {
        fields_.push_back({std::move(name), FieldTraits<M>::type(),
                           [member](const Fielded& o) { return FieldTraits<M>::get(static_cast<const C&>(o).*member); },
                           [setter](Fielded& o, const Value& v) {
                               M m{};
                               FieldTraits<M>::set(m, v);
                               (static_cast<C&>(o).*setter)(m);
                           }});
        return *this;
    }
    FieldsOf& property(std::string name, DeclaredType type, std::function<Value(const C&)> get,
                       std::function<void(C&, const Value&)> set) {
        fields_.push_back({std::move(name), std::move(type),
                           [get](const Fielded& o) { return get(static_cast<const C&>(o)); },
                           [set](Fielded& o, const Value& v) { set(static_cast<C&>(o), v); }});
        return *this;
    }
    std::vector<ClassField> list() { return std::move(fields_); }

private:
    std::vector<ClassField> fields_;
};

} // namespace drill

// Gives a class its field description: declare inside the class, define `rtti()` in its source file.
#define DRILL_DESCRIBED                                                                                                 \
public:                                                                                                                \
    static const ::drill::ClassDescription& rtti();                                                             \
    const ::drill::ClassDescription& classDescription() const override { return rtti(); }                      \
                                                                                                                       \
private:
