#pragma once

#include "drill/Value.h"

#include <map>
#include <memory>
#include <string>

namespace components::editor {

// A defaults record: values read and written by key name at run time, handed out and replaced by reference.
using DefaultsRecord = std::map<std::string, drill::Value>;
using DefaultsRecordPtr = std::shared_ptr<DefaultsRecord>;

// The value under key, or no value.
inline drill::Value valueOf(const DefaultsRecord& record, const std::string& key) {
    const auto it = record.find(key);
    return it == record.end() ? drill::Value() : it->second;
}

} // namespace components::editor
