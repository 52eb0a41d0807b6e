#pragma once

#include "drill/Value.h"

#include <optional>
#include <string>
#include <string_view>

namespace drill {

struct DeclaredType;
namespace transforms {
class Transform;
}

// How one declared type turns attribute text into a value and back, decided once per field: reading looks through
// "Null" to its parameter, writing does not. Declared types no reader or writer covers fail when used, with the
// error text of the node base.
struct FieldCodec {
    enum class Kind { Text, Conversion, Int, Float, Bool, Plain, Fail };

    static FieldCodec reading(const DeclaredType& type);
    static FieldCodec writing(const DeclaredType& type);

    Value read(std::string_view text) const;
    // No text means the attribute is not written.
    std::optional<std::string> write(Value value) const;

    Kind kind = Kind::Plain;
    const transforms::Transform* conversion = nullptr;
    std::string failure;
};

} // namespace drill
