#pragma once

#include "components/editor/DefaultsRecord.h"
#include "components/editor/players/PlayerBase.h"

namespace components::editor::players {

// An outfield player or a substitute. Without a record, one from the current player (or substitute) defaults.
class Player : public PlayerBase {
    PLATFORM_CLASS(Player)

    static std::shared_ptr<Player> create(std::shared_ptr<ObjectData> data = nullptr, bool interactive = true,
                                          bool isSubstitute = false);

protected:
    Player() = default;
};

// Fills a new figure record from a defaults record, the way the figures made without one do.
void fillFromDefaults(::editor::editor::data::ObjectData& record, const DefaultsRecord& defaults);

} // namespace components::editor::players
