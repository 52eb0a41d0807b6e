/*
 * Converts a player between file attributes, the record used to create the figure, and the live
 * figure. Colours, skin tone and mode have a different form on each side, and small helpers
 * translate them. The heading is held back from the record and applied by toTarget, so creating a
 * figure with the right heading takes both steps. fromTarget reads the figure back, after the base
 * class has read the shared values.
 */
#include "drill/nodes/PlayerNode.h"

#include "constants/Colors.h"

#include <algorithm>

namespace drill::nodes {
namespace {

// Writes the bare integer inside the colour, and nothing when it is unset.
void copyColour(Fielded& record, const char* name, const std::optional<types::Color>& value) {
    if (value) record.setField(name, value->value);
}

std::optional<types::Color> colour(std::optional<std::int32_t> value) {
    if (!value) return std::nullopt;
    return types::Color{*value};
}

// The index of an exact palette colour.
std::optional<std::int32_t> skinIndex(std::int32_t colour) {
    const auto& palette = constants::Colors::PALETTE_SKIN;
    // The palette holds unsigned values, so the signed colour is cast to compare the same bits.
    const auto it = std::find(palette.begin(), palette.end(), static_cast<std::uint32_t>(colour));
    if (it == palette.end()) return std::nullopt;
    return static_cast<std::int32_t>(it - palette.begin());
}

// Reverse of skinIndex; an index outside the palette, negative ones included, gives 0.
std::int32_t skinColour(std::int32_t index) {
    const auto& palette = constants::Colors::PALETTE_SKIN;
    return index >= 0 && static_cast<std::size_t>(index) < palette.size() ? static_cast<std::int32_t>(palette[index])
                                                                           : 0;
}

} // namespace

// Searched by name when filling the record and by number when reading the figure, so both columns
// must stay unique.
const std::vector<std::pair<std::string, std::int32_t>> PlayerNode::switchTransform{{"player.normalMode", 1},
                                                                                    {"player.switchMode", 2}};

const ClassDescription& PlayerNode::rtti() {
    using P = PlayerNode;
    static const ClassDescription d("drill.nodes.PlayerNode", typeid(P),
                                    FieldsOf<P>()
                                        .field("currentAction", &P::currentAction)
                                        .field("gender", &P::gender)
                                        .field("name", &P::name)
                                        .field("shirtCol", &P::shirtCol)
                                        .field("shortsCol", &P::shortsCol)
                                        .field("skinTone", &P::skinTone)
                                        .field("socksCol", &P::socksCol)
                                        .field("stripesColor", &P::stripesColor)
                                        .field("currentSwitch", &P::currentSwitch)
                                        .field("stripes", &P::stripes)
                                        .list(),
                                    &PitchObjectNode::rtti());
    return d;
}

std::shared_ptr<PlayerNode> PlayerNode::create() { return made<PlayerNode>(); }

PlayerNode::PlayerNode() {
    tagName = "player";
    // Extends the seven shared names from the base constructor; derived classes start from this
    // longer list.
    static const NameList names = attributes.with([](auto& list) {
        for (const char* a : {"action", "gender", "name", "shirtCol", "shortsCol", "skinTone", "socksCol",
                              "stripesColor", "switch", "stripes"})
            list.emplace_back(a);
    });
    // These two attributes have names that differ from their fields, so the map links them.
    static const NameMap renamed{{"action", "currentAction"}, {"switch", "currentSwitch"}};
    attributes = names;
    attributesMap = renamed;
}

std::shared_ptr<PlayerTarget> PlayerNode::get_targetPlayer() const {
    return std::dynamic_pointer_cast<PlayerTarget>(get_targetObject());
}

std::shared_ptr<PlayerTarget> PlayerNode::set_targetPlayer(const std::shared_ptr<Target>& value) {
    set_targetObject(value);
    return get_targetPlayer();
}

// Remainders 0 and 1 become 7 and 8, the rest stay: 9 gives 2, 14 gives 7, 15 gives 8 and 16 gives
// 2. A negative action would give a negative remainder, but toObjectData passes only values above
// 8.
std::int32_t PlayerNode::transformPlayerCurrentAction(std::int32_t action) {
    const std::int32_t r = action % 7;
    return r == 0 ? 7 : r == 1 ? 8 : r;
}

void PlayerNode::toObjectData(Fielded* record) {
    PitchObjectNode::toObjectData(record);
    if (!record) return;
    // Replaces the angle that the base call has just copied.
    if (angle) record->setField("angle", 0.0); // the heading travels through toTarget
    copyIfSet(*record, "gender", gender);
    if (currentAction) {
        // The record's "type" must be set before this call for folding to happen. The folded
        // action is stored in the node as well, so later reads see it.
        if (*currentAction > 8 && toText(record->getField("type")) == "player")
            currentAction = transformPlayerCurrentAction(*currentAction);
        record->setField("currAction", *currentAction);
    }
    if (currentSwitch) {
        const auto it = std::find_if(switchTransform.begin(), switchTransform.end(),
                                     [&](const auto& entry) { return entry.first == *currentSwitch; });
        // A mode name missing from the table writes an explicit null instead of leaving the field
        // alone.
        record->setField("currentSwitch", it == switchTransform.end() ? Value() : Value(it->second));
    }
    copyColour(*record, "shirtCol", shirtCol);
    copyColour(*record, "shortsCol", shortsCol);
    copyColour(*record, "socksCol", socksCol);
    // The file holds a palette index, the record the colour itself.
    if (skinTone) record->setField("skinTone", skinColour(*skinTone));
    copyIfSet(*record, "stripes", stripes);
    copyColour(*record, "stripesColor", stripesColor);
}

void PlayerNode::toTarget() {
    PitchObjectNode::toTarget();
    const auto player = get_targetPlayer();
    if (!player) return;
    if (angle) player->set_currAngle(*angle);
    if (name) player->set_playerName(*name);
}

void PlayerNode::fromTarget() {
    PitchObjectNode::fromTarget();
    const auto player = get_targetPlayer();
    if (!player) return;
    // Replaces the angle that the base step took from the data record.
    angle = player->get_currAngle();
    currentAction = player->get_currAction();
    const auto mode = player->get_currentSwitch();
    // No mode, or one not in the table, clears the field.
    currentSwitch = mode ? reverseMapSearch(switchTransform, *mode) : std::nullopt;
    gender = player->get_gender();
    name = player->get_playerName();
    shirtCol = colour(player->get_shirt());
    shortsCol = colour(player->get_shorts());
    socksCol = colour(player->get_socks());
    // A colour outside the palette has no index, so the node keeps its earlier skinTone.
    if (const auto skin = player->get_skinTone())
        if (const auto index = skinIndex(*skin)) skinTone = index;
    stripes = player->get_stripes();
    stripesColor = colour(player->get_stripesColor());
}

} // namespace drill::nodes
