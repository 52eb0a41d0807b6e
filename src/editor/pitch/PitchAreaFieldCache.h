#pragma once

#include <memory>

namespace editor::pitch {

// Made once at start-up. It keeps no field images: every canvas composes its own field.
class PitchAreaFieldCache {
public:
    static PitchAreaFieldCache& getInstance();

    PitchAreaFieldCache(const PitchAreaFieldCache&) = delete;
    PitchAreaFieldCache& operator=(const PitchAreaFieldCache&) = delete;

private:
    PitchAreaFieldCache() = default;
};

} // namespace editor::pitch
