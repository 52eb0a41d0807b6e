#pragma once

#include "drill/FieldCodec.h"
#include "drill/Value.h"
#include "platform/Numbers.h"
#include "types/Color.h"

#include <functional>
#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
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
    // Attribute text straight into and out of the member, without a Value between (see AttributeText); empty
    // unless the codecs are the ones they stand for. writeText appends the value as written in the file.
    // readText takes the attribute's value as the XML tree holds it, ending at a NUL byte.
    std::function<void(Fielded&, const char*)> readText;
    std::function<bool(const Fielded&, std::string&)> writeText;
    // For numbers, Bools and colours instead of writeText: the value's text (nothing to escape, at most
    // kShortText bytes) into the buffer, returning its length; 0: no attribute.
    static constexpr std::size_t kShortText = 32;
    std::function<std::size_t(const Fielded&, char*)> writeShort;
    FieldCodec::Kind readTextKind = FieldCodec::Kind::Fail;
    FieldCodec::Kind writeTextKind = FieldCodec::Kind::Fail;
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

// Appends an attribute value as drill text writes it: escaped, and ending at a NUL byte as a tree's value does.
void appendAttributeValue(std::string& out, std::string_view value);

// Attribute text straight into and out of a member whose C++ type fixes its declared type: `read` gives the member
// what the reader's value set through FieldTraits gives it, `write` appends the text the writer gives for the
// member's value as written in the file (false: none, the attribute is not written). `readKind` and `writeKind` are
// those codecs. Numbers, Bools and colours need no escape: they give `writeShort` instead, the text into a buffer.
template <class M> struct AttributeText {
    static constexpr bool direct = false;
};
// The base of the specializations that write short texts.
struct ShortAttributeText {
    static constexpr bool shortText = true;
    static std::size_t copy(std::string_view text, char* out) {
        const std::size_t n = std::min(text.size(), ClassField::kShortText);
        std::memcpy(out, text.data(), n);
        return n;
    }
};
template <> struct AttributeText<std::string> {
    static constexpr bool direct = true;
    static constexpr bool shortText = false;
    static constexpr auto readKind = FieldCodec::Kind::Text, writeKind = FieldCodec::Kind::Text;
    static void read(std::string& m, const char* t) { m.assign(t); }
    static bool write(const std::string& m, std::string& out) {
        appendAttributeValue(out, m);
        return true;
    }
};
template <> struct AttributeText<std::optional<std::string>> {
    static constexpr bool direct = true;
    static constexpr bool shortText = false;
    static constexpr auto readKind = FieldCodec::Kind::Text, writeKind = FieldCodec::Kind::Text;
    static void read(std::optional<std::string>& m, const char* t) { m.emplace(t); }
    static bool write(const std::optional<std::string>& m, std::string& out) {
        if (!m) return false;
        appendAttributeValue(out, *m);
        return true;
    }
};
template <> struct AttributeText<std::int32_t> : ShortAttributeText {
    static constexpr bool direct = true;
    static constexpr auto readKind = FieldCodec::Kind::Int, writeKind = FieldCodec::Kind::Plain;
    static void read(std::int32_t& m, const char* t) { m = platform::parseInt(t).value_or(0); }
    static std::size_t writeShort(std::int32_t m, char* out) { return platform::writeInt(m, out); }
};
template <> struct AttributeText<double> : ShortAttributeText {
    static constexpr bool direct = true;
    static constexpr auto readKind = FieldCodec::Kind::Float, writeKind = FieldCodec::Kind::Plain;
    static void read(double& m, const char* t) {
        m = platform::parseFloat(t).value_or(std::numeric_limits<double>::quiet_NaN());
    }
    static std::size_t writeShort(double m, char* out) { return platform::writeNumber(m, out); }
};
template <> struct AttributeText<bool> : ShortAttributeText {
    static constexpr bool direct = true;
    static constexpr auto readKind = FieldCodec::Kind::Bool, writeKind = FieldCodec::Kind::Plain;
    static void read(bool& m, const char* t) { m = std::strcmp(t, "true") == 0; }
    static std::size_t writeShort(bool m, char* out) { return copy(m ? "true" : "false", out); }
};
// The colour conversion reads; a nullable colour writes the plain integer, a colour the conversion's text.
template <> struct AttributeText<types::Color> : ShortAttributeText {
    static constexpr bool direct = true;
    static constexpr auto readKind = FieldCodec::Kind::Conversion, writeKind = FieldCodec::Kind::Conversion;
    static void read(types::Color& m, const char* t) { m = types::Color::fromString(t); }
    static std::size_t writeShort(types::Color m, char* out) { return copy(types::Color::toString(m), out); }
};
template <> struct AttributeText<std::optional<types::Color>> : ShortAttributeText {
    static constexpr bool direct = true;
    static constexpr auto readKind = FieldCodec::Kind::Conversion, writeKind = FieldCodec::Kind::Plain;
    static void read(std::optional<types::Color>& m, const char* t) { m = types::Color::fromString(t); }
    static std::size_t writeShort(const std::optional<types::Color>& m, char* out) {
        return m ? platform::writeInt(m->value, out) : 0;
    }
};
// Nullable numbers and Bools: read as their value type (an Int without digits is no value); written plainly.
template <class T>
    requires(std::is_same_v<T, std::int32_t> || std::is_same_v<T, double> || std::is_same_v<T, bool>)
struct AttributeText<std::optional<T>> : ShortAttributeText {
    static constexpr bool direct = true;
    static constexpr auto readKind = AttributeText<T>::readKind, writeKind = FieldCodec::Kind::Plain;
    static void read(std::optional<T>& m, const char* t) {
        if constexpr (std::is_same_v<T, std::int32_t>) {
            m = platform::parseInt(t);
        } else {
            T value{};
            AttributeText<T>::read(value, t);
            m = value;
        }
    }
    static std::size_t writeShort(const std::optional<T>& m, char* out) {
        return m ? AttributeText<T>::writeShort(*m, out) : 0;
    }
};

// Builds the own-member list of class C from its data members or from accessor pairs.
template <class C> class FieldsOf {
public:
    template <class M> FieldsOf& field(std::string name, M C::*member) {
        fields_.push_back({std::move(name), FieldTraits<M>::type(),
                           [member](const Fielded& o) { return FieldTraits<M>::get(static_cast<const C&>(o).*member); },
                           [member](Fielded& o, const Value& v) { FieldTraits<M>::set(static_cast<C&>(o).*member, v); }});
        if constexpr (AttributeText<M>::direct)
            withText<M>([member](Fielded& o, const char* t) { AttributeText<M>::read(static_cast<C&>(o).*member, t); },
                        member);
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
        if constexpr (AttributeText<M>::direct)
            withText<M>(
                [setter](Fielded& o, const char* t) {
                    M m{};
                    AttributeText<M>::read(m, t);
                    (static_cast<C&>(o).*setter)(m);
                },
                member);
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
    template <class M, class Read> void withText(Read read, M C::*member) {
        auto& f = fields_.back();
        f.readText = std::move(read);
        if constexpr (AttributeText<M>::shortText) {
            f.writeShort = [member](const Fielded& o, char* out) {
                return AttributeText<M>::writeShort(static_cast<const C&>(o).*member, out);
            };
        } else {
            f.writeText = [member](const Fielded& o, std::string& out) {
                return AttributeText<M>::write(static_cast<const C&>(o).*member, out);
            };
        }
        f.readTextKind = AttributeText<M>::readKind;
        f.writeTextKind = AttributeText<M>::writeKind;
    }

    std::vector<ClassField> fields_;
};

// Makes document nodes for their factories, each in one allocation with its shared count; the classes' own
// constructors stay closed to everyone else (DRILL_DESCRIBED lets it in).
template <class T> struct NodeAllocator {
    using value_type = T;
    NodeAllocator() = default;
    template <class U> NodeAllocator(const NodeAllocator<U>&) {}
    T* allocate(std::size_t n) { return std::allocator<T>().allocate(n); }
    void deallocate(T* p, std::size_t n) { std::allocator<T>().deallocate(p, n); }
    template <class U, class... A> void construct(U* p, A&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<A>(args)...);
    }
    template <class U> void destroy(U* p) { p->~U(); }
    template <class U> bool operator==(const NodeAllocator<U>&) const { return true; }
};

} // namespace drill

// Gives a class its field description: declare inside the class, define `rtti()` in its source file.
#define DRILL_DESCRIBED                                                                                                 \
public:                                                                                                                \
    static const ::drill::ClassDescription& rtti();                                                             \
    const ::drill::ClassDescription& classDescription() const override { return rtti(); }                      \
    template <class> friend struct ::drill::NodeAllocator;                                                      \
                                                                                                                       \
private:
