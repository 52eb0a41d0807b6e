#include "editor/pitch/PitchAreaFieldCache.h"

namespace editor::pitch {

PitchAreaFieldCache& PitchAreaFieldCache::getInstance() {
    static PitchAreaFieldCache instance;
    return instance;
}

} // namespace editor::pitch
