#pragma once

#include "components/editor/base/PitchObject.h"
#include "drill/PitchTarget.h"

#include <memory>
#include <string>

namespace components::editor::equipments {

class EquipmentSettingDefaults;

// A piece of equipment: a figure turned by rotating its "holder" (ball, cone, disc, ring: 45° steps) or by key
// frames (the other kinds), with named parts tinted in the record's colour after every turn.
class EquipmentBase : public base::PitchObject, public drill::EquipmentTarget {
    PLATFORM_CLASS(EquipmentBase)

    // What a kind is made of: its type, defaults keys (colourKey may be null) and figure symbol.
    struct Kind {
        const char* type;
        const char* scaleKey;
        const char* colorKey;
        const char* symbolId;
    };

    static std::shared_ptr<EquipmentBase> create(std::shared_ptr<ObjectData> data,
                                                 std::shared_ptr<platform::MovieClip> figure);

    bool hasKeyFrames() const;
    void updateEquipmentAttributes() { set_color(data().color); }
    // Degrees wrapped into [0, 360) (a non-finite angle counts as 0), then shown and recorded.
    void set_angle(double value) override;
    void set_color(std::int32_t value) override;
    void prevAngle(platform::Event& e) override;
    void nextAngle(platform::Event& e) override;

    // Set when the object built its record from the defaults.
    EquipmentSettingDefaults* equipmentDefaults = nullptr;

protected:
    EquipmentBase() = default;
    void init(std::shared_ptr<ObjectData> data, std::shared_ptr<platform::MovieClip> figure);
    // Takes the given record, or makes one of the kind from the current defaults, and the kind's figure.
    void initKind(std::shared_ptr<ObjectData> data, const Kind& kind);
    void drawControls(bool lockOnly = false) override;
    std::shared_ptr<platform::DisplayObject> figurePart(const std::string& path) const {
        return partOf(pitchObject, path);
    }
};

} // namespace components::editor::equipments
