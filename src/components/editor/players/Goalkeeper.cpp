/*
 * Builds a goalkeeper from a given record or from the goalkeeper defaults, then passes it with the
 * goalkeeper sprite tree to the shared init.
 */
#include "components/editor/players/Goalkeeper.h"

#include "components/editor/players/Player.h"
#include "components/editor/players/PlayerSettingDefaults.h"
#include "constants/AssetLibrary.h"
#include "editor/editor/data/PlayerData.h"

namespace components::editor::players {

std::shared_ptr<Goalkeeper> Goalkeeper::create(std::shared_ptr<ObjectData> data, bool interactive) {
    if (!data) {
        const auto defaults = PlayerSettingDefaults::getInstance().goalkeeperDefaults;
        auto made = std::make_shared<::editor::editor::data::GoalKeeperData>();
        // The type must be set before init, which reads it to choose the offsets, defaults and
        // action count of a goalkeeper.
        made->type = ::editor::editor::data::PlayerData::TYPE_GOALKEEPER;
        fillFromDefaults(*made, *defaults);
        made->name = drill::toBool(valueOf(*defaults, "name"));
        data = std::move(made);
    }
    std::shared_ptr<Goalkeeper> o(new Goalkeeper());
    o->init(std::move(data), constants::AssetLibrary::getGoalKeeperSpriteCollection(), interactive);
    return o;
}

} // namespace components::editor::players
