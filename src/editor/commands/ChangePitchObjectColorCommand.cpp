/*
 * Reads, sets and restores the colour of one part of a pitch object. The constructor resolves the
 * colour key to a part through chosenPart and stores that part's present colour; commit and
 * rollback both go through apply, which resolves the key again and writes the new or the stored
 * value. The object's type and the key must therefore stay the same for the command's whole life,
 * or the undo value would be written to a different part.
 */
#include "editor/commands/ChangePitchObjectColorCommand.h"

#include "components/editor/players/PlayerBase.h"
#include "components/editor/tools/ShapeToolBase.h"
#include "components/editor/tools/TextToolBubble.h"
#include "editor/editor/data/ToolData.h"
#include "editor/editor/data/PlayerData.h"

#include <array>
#include <utility>

namespace editor::commands {

namespace {

using components::editor::players::PlayerBase;
using components::editor::tools::ShapeToolBase;
using components::editor::tools::TextToolBubble;
using ::editor::editor::data::ToolData;

// The shapes' border keys.
bool bordersOf(const std::string& type, const std::string& key) {
    // Type and key must belong together: an oval's border key on a rectangle gives false.
    return (type == ToolData::TYPE_RECTANGLE_SHAPE && key == ToolData::TYPE_RECTANGLE_BORDER) ||
           (type == ToolData::TYPE_OVAL_SHAPE && key == ToolData::TYPE_OVAL_BORDER);
}

} // namespace

ChangePitchObjectColorCommand::ChangePitchObjectColorCommand(
    std::shared_ptr<components::editor::base::PitchObject> pitchObject, std::string targetType, std::int32_t color)
    : pitchObject(std::move(pitchObject)), targetType(std::move(targetType)), color(color) {
    // The parameter of the same name has been moved from, so the member is read through this->.
    // The pointer is null for anything but a player, and the kit cases below may use it unchecked
    // because chosenPart returns them only after the same cast succeeded.
    const auto* player = dynamic_cast<const PlayerBase*>(this->pitchObject.get());
    switch (chosenPart()) {
    case Part::Own: originalColor = this->pitchObject->get_color(); break;
    case Part::Shirt: originalColor = player->get_shirt().value_or(0); break;
    case Part::Shorts: originalColor = player->get_shorts().value_or(0); break;
    case Part::Socks: originalColor = player->get_socks().value_or(0); break;
    case Part::Stripes: originalColor = player->get_stripesColor().value_or(0); break;
    case Part::Skin: originalColor = player->get_skinTone().value_or(0); break;
    case Part::Border:
        // The reference cast would throw std::bad_cast on a mismatch, but chosenPart has already
        // tested this cast before returning Border.
        originalColor = dynamic_cast<const ShapeToolBase&>(*this->pitchObject).get_lineColor();
        break;
    case Part::BubbleBorder:
        originalColor = dynamic_cast<const TextToolBubble&>(*this->pitchObject).get_lineColor();
        break;
    case Part::BubbleFill:
        originalColor = dynamic_cast<const TextToolBubble&>(*this->pitchObject).get_fillColor();
        break;
    case Part::None: break;
    }
}

// The kit parts are looked for in this order; the first named anywhere in the key wins.
ChangePitchObjectColorCommand::Part ChangePitchObjectColorCommand::chosenPart() const {
    // Tested first, so a key equal to the object's type means its own colour even if a later rule
    // would match too. The object is used without a null check here, so commit and rollback must
    // not follow dispose.
    if (pitchObject->get_type() == targetType) return Part::Own;
    if (bordersOf(pitchObject->get_type(), targetType) && dynamic_cast<const ShapeToolBase*>(pitchObject.get()))
        return Part::Border;
    if (pitchObject->get_type() == ToolData::TYPE_TEXT_TOOL_BUBBLE && dynamic_cast<const TextToolBubble*>(pitchObject.get())) {
        if (targetType == ToolData::TYPE_TEXT_TOOL_BUBBLE_BORDER) return Part::BubbleBorder;
        if (targetType == ToolData::TYPE_TEXT_TOOL_BUBBLE_FILL_COLOR) return Part::BubbleFill;
    }
    // Both the type text and the class have to say player.
    if (!::editor::editor::data::PlayerData::isPlayer(pitchObject->get_type()) ||
        !dynamic_cast<const PlayerBase*>(pitchObject.get()))
        return Part::None;
    static const std::array<std::pair<const char*, Part>, 5> parts{{{"shirt", Part::Shirt},
                                                                    {"shorts", Part::Shorts},
                                                                    {"socks", Part::Socks},
                                                                    {"stripes", Part::Stripes},
                                                                    {"skin", Part::Skin}}};
    // A key holding both "shirt" and "stripes" gives Shirt, as the table is searched from the top.
    for (const auto& [word, part] : parts)
        if (targetType.find(word) != std::string::npos) return part;
    // With no part found the constructor leaves originalColor at 0, and apply changes nothing.
    return Part::None;
}

void ChangePitchObjectColorCommand::apply(std::int32_t value) {
    auto* player = dynamic_cast<PlayerBase*>(pitchObject.get());
    switch (chosenPart()) {
    case Part::Own: pitchObject->set_color(value); break;
    case Part::Shirt: player->set_shirt(value); break;
    case Part::Shorts: player->set_shorts(value); break;
    case Part::Socks: player->set_socks(value); break;
    case Part::Stripes: player->set_stripesColor(value); break;
    case Part::Skin: player->set_skinTone(value); break;
    case Part::Border: dynamic_cast<ShapeToolBase&>(*pitchObject).set_lineColor(value); break;
    case Part::BubbleBorder: dynamic_cast<TextToolBubble&>(*pitchObject).set_lineColor(value); break;
    case Part::BubbleFill: dynamic_cast<TextToolBubble&>(*pitchObject).set_fillColor(value); break;
    case Part::None: break;
    }
}

} // namespace editor::commands
