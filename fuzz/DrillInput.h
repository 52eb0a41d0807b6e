#pragma once

// One fuzz input through every reader of drill and session texts that takes outside bytes, touching no file.
// Shared by the libFuzzer target and the replay test of the normal build.

#include "drill/DrillData.h"
#include "drill/XmlText.h"
#include "drill/nodes/ThumbnailNode.h"
#include "documents/DrillValidator.h"

#include <cstddef>
#include <cstdint>
#include <exception>
#include <string_view>

namespace drill_fuzz {

inline void readDrillInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (const auto validate : {&utils::DrillValidator::validateDrill, &utils::DrillValidator::validateSession}) {
        try {
            validate(text);
        } catch (const std::exception&) {
        }
    }
    try {
        drill::DrillData::loadXml(drill::xml::parse(text), "fuzz");
        drill::DrillData::getDrillXML();
    } catch (const std::exception&) {
    }
    drill::DrillData::getFileThumbnailBase64(text);
    drill::nodes::ThumbnailNode::decode(text);
}

} // namespace drill_fuzz
