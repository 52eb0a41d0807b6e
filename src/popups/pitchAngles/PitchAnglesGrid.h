#pragma once

#include "common/ui/Grid.h"
#include "platform/Sprite.h"
#include "popups/pitchAngles/PitchAngleItem.h"

#include <memory>
#include <string>
#include <vector>

namespace popups::pitchAngles {

// Thumbnails five to a row, 18 px apart across and 13 px down, 20 px below the tab strip.
class PitchAnglesGrid : public platform::Sprite {
    PLATFORM_CLASS(PitchAnglesGrid)
public:
    static constexpr int COLUMNS = 5;
    static constexpr double GAP_X = 18;
    static constexpr double GAP_Y = 13;
    static constexpr double TOP = 20;

    static std::shared_ptr<PitchAnglesGrid> create(const std::vector<std::shared_ptr<PitchAngleItem>>& items);
    const std::vector<std::shared_ptr<PitchAngleItem>>& items() const { return _items; }

protected:
    PitchAnglesGrid() = default;
    void init(const std::vector<std::shared_ptr<PitchAngleItem>>& items);
    // The first count names of the list, each under the folder prefix.
    static std::vector<std::shared_ptr<PitchAngleItem>> makeItems(const std::vector<std::string>& names,
                                                                  std::size_t count, const std::string& prefix);

private:
    std::shared_ptr<common::ui::Grid> _grid;
    std::vector<std::shared_ptr<PitchAngleItem>> _items;
};

// The 22 views seen from above.
class PitchAngles3D : public PitchAnglesGrid {
    PLATFORM_CLASS(PitchAngles3D)
public:
    static std::shared_ptr<PitchAngles3D> create(const std::vector<std::string>& names);

protected:
    PitchAngles3D() = default;
};

// The 14 views at eye level.
class PitchAngles3DEyeLevel : public PitchAnglesGrid {
    PLATFORM_CLASS(PitchAngles3DEyeLevel)
public:
    static std::shared_ptr<PitchAngles3DEyeLevel> create(const std::vector<std::string>& names);

protected:
    PitchAngles3DEyeLevel() = default;
};

// The 13 flat views.
class PitchAngles2D : public PitchAnglesGrid {
    PLATFORM_CLASS(PitchAngles2D)
public:
    static std::shared_ptr<PitchAngles2D> create(const std::vector<std::string>& names);

protected:
    PitchAngles2D() = default;
};

} // namespace popups::pitchAngles
