/*
 * Builds outfield players and substitutes, and supplies the routine that copies defaults into a
 * new record, used for goalkeepers as well. The finished record goes to init with the player
 * sprite tree.
 */
#include "components/editor/players/Player.h"

#include "components/editor/players/PlayerSettingDefaults.h"
#include "constants/AssetLibrary.h"
#include "editor/editor/data/PlayerData.h"

namespace components::editor::players {

using ::editor::editor::data::PlayerData;

// Numbers read through real fall back to 0, while those read through loose stay empty when absent,
// so that init can resolve them later. Gender and stripes colour are not copied here; init takes
// them from the defaults.
void fillFromDefaults(::editor::editor::data::ObjectData& record, const DefaultsRecord& d) {
    const auto real = [&](const char* key) { return drill::toDouble(valueOf(d, key)).value_or(0); };
    const auto loose = [&](const char* key) { return drill::toInt(valueOf(d, key)); };
    record.alpha = real("alpha");
    record.xPos = real("xPos");
    record.yPos = real("yPos");
    record.angle = real("angle");
    record.scale = real("scale");
    record.shirtCol = loose("shirtColor");
    record.shortsCol = loose("shortsColor");
    record.socksCol = loose("socksColor");
    record.skinTone = loose("skinColor");
    record.stripes = loose("stripes");
    record.currAction = loose("currAction");
    record.currentSwitch = loose("currentSwitch");
    record.shadow = drill::toBool(valueOf(d, "shadow"));
    record.isLocked = false;
}

// isSubstitute counts only when no record is given; otherwise the record's own type decides.
std::shared_ptr<Player> Player::create(std::shared_ptr<ObjectData> data, bool interactive, bool isSubstitute) {
    if (!data) {
        auto& singleton = PlayerSettingDefaults::getInstance();
        const auto defaults = isSubstitute ? singleton.subPlayerDefaults : singleton.playerDefaults;
        auto made = std::make_shared<PlayerData>();
        fillFromDefaults(*made, *defaults);
        made->type = isSubstitute ? PlayerData::TYPE_PLAYER_SUB : PlayerData::TYPE_PLAYER;
        made->name = drill::toBool(valueOf(*defaults, "name"));
        data = std::move(made);
    }
    std::shared_ptr<Player> o(new Player());
    o->init(std::move(data), constants::AssetLibrary::getPlayerSpriteCollection(), interactive);
    return o;
}

} // namespace components::editor::players
