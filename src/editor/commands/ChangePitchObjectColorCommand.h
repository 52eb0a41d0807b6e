#pragma once

#include "editor/commands/Command.h"

#include <cstdint>
#include <memory>
#include <string>

namespace components::editor::base {
class PitchObject;
}

namespace editor::commands {

// Colours the one part of an object that the colour key names (its own colour when the key is its type, a
// player's kit part named in the key, a shape's border or a speech bubble's fill); the colour that part had when the command was made
// is the undo value.
class ChangePitchObjectColorCommand : public Command {
public:
    ChangePitchObjectColorCommand(std::shared_ptr<components::editor::base::PitchObject> pitchObject,
                                  std::string targetType, std::int32_t color);

    std::string toString() const override { return "Change Pitch Object Color"; }
    void commit() override { apply(color); }
    void rollback() override { apply(originalColor); }
    void dispose() override { pitchObject.reset(); }

    std::shared_ptr<components::editor::base::PitchObject> pitchObject;
    std::string targetType;
    std::int32_t color;
    std::int32_t originalColor = 0;

private:
    enum class Part { None, Own, Shirt, Shorts, Socks, Stripes, Skin, Border, BubbleBorder, BubbleFill };
    Part chosenPart() const;
    void apply(std::int32_t value);
};

} // namespace editor::commands
