/*
 * Builds the table through which a class's members are found by name, read and set. The
 * constructor gives each member its codecs, keeps the direct text paths only where they agree with
 * those codecs, and then lays the parent's members over its own.
 */
#include "drill/FieldTable.h"

namespace drill {

DeclaredType DeclaredType::classType(std::string name, std::function<std::shared_ptr<Node>()> make) {
    return {Kind::Class, std::move(name), {}, std::move(make)};
}

DeclaredType DeclaredType::valueType(std::string name, std::vector<DeclaredType> params) {
    return {Kind::Value, std::move(name), std::move(params), {}};
}

std::string DeclaredType::toString() const {
    if (params.empty()) return name;
    std::string text = name + "<";
    for (std::size_t i = 0; i < params.size(); ++i) text += (i ? "," : "") + params[i].toString();
    return text + ">";
}

std::string DeclaredType::paramsText() const {
    std::string text = "[";
    for (std::size_t i = 0; i < params.size(); ++i) text += (i ? "," : "") + params[i].toString();
    return text + "]";
}

ClassDescription::ClassDescription(std::string fullName, std::type_index type, std::vector<ClassField> own,
                                   const ClassDescription* parent)
    : fullName_(std::move(fullName)), type_(type) {
    for (auto& f : own) {
        f.reader = FieldCodec::reading(f.type);
        f.writer = FieldCodec::writing(f.type);
        // The straight text paths stand for these codecs only.
        if (f.reader.kind != f.readTextKind || f.writer.kind != f.writeTextKind) {
            // All three are dropped together, even if just one direction differs; the member is
            // then left with its codecs and get and set.
            f.readText = nullptr;
            f.writeText = nullptr;
            f.writeShort = nullptr;
        }
        // For a name listed twice, the later entry wins.
        own_.insert_or_assign(f.name, std::move(f));
    }
    rtti_ = own_;
    // Takes only the parent's own members, not its merged table, so a grandparent's fields are
    // absent here; merge covers longer chains.
    if (parent)
        for (const auto& [name, f] : parent->own_) rtti_.insert_or_assign(name, f);
}

FieldTable ClassDescription::merge(std::initializer_list<const ClassDescription*> chain) {
    FieldTable table;
    for (const auto* d : chain)
        for (const auto& [name, f] : d->ownFields()) table.insert_or_assign(name, f);
    return table;
}

} // namespace drill
