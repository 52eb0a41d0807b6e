#pragma once

#include "drill/Fielded.h"

#include <cstdint>
#include <optional>
#include <string>

namespace editor::editor::data {

// The record behind every object on the pitch: placement, equipment colour and a figure's kit in one flat set.
// Loose values are empty until something sets them. Shared by reference between an object and its clones.
class ObjectData : public drill::Fielded {
    DRILL_DESCRIBED
public:
    ObjectData();
    ObjectData(const ObjectData&) = default;
    ObjectData& operator=(const ObjectData&) = default;
    // The subclasses add no field: every record answers the same 26 names.
    const drill::FieldTable& getRttiFields() const override { return rtti().ownFields(); }

    std::string type;
    std::int32_t id = 0;
    std::string uniqueId;
    std::int32_t childIndex = -1;
    bool isLocked = false;
    bool selected = false;
    double xPos = 0;
    double yPos = 0;
    double alpha = 1;
    double scale = 2.62;
    double angle = 0;
    std::int32_t color = 0;
    std::optional<std::int32_t> shirtCol;
    std::optional<std::int32_t> shortsCol;
    std::optional<std::int32_t> socksCol;
    std::optional<std::int32_t> stripesColor;
    std::optional<std::int32_t> stripes;
    std::optional<std::int32_t> skinTone;
    std::optional<std::int32_t> currAction;
    std::optional<std::int32_t> gender;
    std::optional<std::int32_t> currentSwitch;
    std::optional<bool> name;
    std::optional<bool> shadow;
    std::optional<std::string> playerName;
    double minScale = 0.4;
    double maxScale = 2;
};

} // namespace editor::editor::data
