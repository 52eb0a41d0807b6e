/*
 * Chooses, from a member's declared type, how its attribute text is read and written, and then
 * carries that choice out. reading and writing each return a small codec; read and write switch on
 * its kind and look up no types again. An unsupported type yields a Fail codec instead of
 * throwing, so a class may declare such a member as long as its text is never read or written
 * through it.
 */
#include "drill/FieldCodec.h"

#include "drill/FieldTable.h"
#include "drill/transforms/Transform.h"
#include "platform/Numbers.h"

#include <limits>
#include <stdexcept>

namespace drill {
namespace {

// The returned pointer is not owned: the transform belongs to the standard map, which must outlive
// the codecs.
const transforms::Transform* conversionFor(const std::string& typeName) {
    const auto& map = transforms::standardTransforms();
    const auto it = map.find(typeName);
    return it == map.end() ? nullptr : it->second.get();
}

FieldCodec codec(FieldCodec::Kind kind, const transforms::Transform* conversion = nullptr, std::string failure = {}) {
    return {kind, conversion, std::move(failure)};
}

FieldCodec failing(std::string message) { return codec(FieldCodec::Kind::Fail, nullptr, std::move(message)); }

} // namespace

FieldCodec FieldCodec::reading(const DeclaredType& type) {
    using K = DeclaredType::Kind;
    if (type.kind == K::Other) return codec(Kind::Text);
    const auto* conversion = conversionFor(type.name);
    if (type.kind == K::Class) {
        if (type.name == "String") return codec(Kind::Text);
        if (conversion) return codec(Kind::Conversion, conversion);
        return failing("Can't parse class: " + type.name);
    }
    if (type.name == "Null") {
        if (type.params.empty() || type.params[0].kind != K::Value) return failing("Not covered");
        // Null<Int> is read exactly as Int is, and nested Null types unwrap one level at a time.
        return reading(type.params[0]);
    }
    // Asked before the built-in names, so a registered conversion would take precedence over them.
    if (conversion) return codec(Kind::Conversion, conversion);
    if (type.name == "Int") return codec(Kind::Int);
    if (type.name == "Float") return codec(Kind::Float);
    if (type.name == "Bool") return codec(Kind::Bool);
    return failing("No case for " + type.name + " " + type.paramsText());
}

FieldCodec FieldCodec::writing(const DeclaredType& type) {
    const auto* conversion = conversionFor(type.name);
    if (type.kind == DeclaredType::Kind::Class) {
        if (type.name == "String") return codec(Kind::Text);
        if (conversion) return codec(Kind::Conversion, conversion);
        return failing("Can't serialize class: " + type.name);
    }
    // Looked up under the outer name, so a Null type does not pick up its parameter's conversion.
    if (type.kind == DeclaredType::Kind::Value && conversion) return codec(Kind::Conversion, conversion);
    return codec(Kind::Plain);
}

Value FieldCodec::read(std::string_view text) const {
    switch (kind) {
    case Kind::Text:
    case Kind::Plain: return std::string(text);
    case Kind::Conversion: return conversion->fromString(text);
    case Kind::Int: {
        const auto i = platform::parseInt(text);
        // Text that is no integer gives a null value, whereas a Float that cannot be parsed gives
        // NaN.
        return i ? Value(*i) : Value();
    }
    case Kind::Float: return platform::parseFloat(text).value_or(std::numeric_limits<double>::quiet_NaN());
    case Kind::Bool: return text == "true";
    case Kind::Fail: break;
    }
    throw std::runtime_error(failure);
}

std::optional<std::string> FieldCodec::write(Value value) const {
    switch (kind) {
    case Kind::Text:
        // The value was passed by copy, so its text can be moved out.
        if (auto* text = std::get_if<std::string>(&value)) return std::move(*text);
        return toText(value);
    case Kind::Conversion: return conversion->toString(value);
    case Kind::Fail: throw std::runtime_error(failure);
    default: return plainText(value);
    }
}

} // namespace drill
