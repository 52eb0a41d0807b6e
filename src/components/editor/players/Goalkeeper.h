#pragma once

#include "components/editor/players/PlayerBase.h"

namespace components::editor::players {

// A goalkeeper: the goalkeeper poses, actions 1 to 10. Without a record, one from the goalkeeper defaults.
class Goalkeeper : public PlayerBase {
    PLATFORM_CLASS(Goalkeeper)

    static std::shared_ptr<Goalkeeper> create(std::shared_ptr<ObjectData> data = nullptr, bool interactive = true);

protected:
    Goalkeeper() = default;
};

} // namespace components::editor::players
