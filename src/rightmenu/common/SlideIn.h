#pragma once

#include "common/ui/components/Component.h"
#include "common/ui/components/RectangleShape.h"
#include "common/ui/components/form/ColorPickerFormControl.h"
#include "common/ui/layout/LayoutGroup.h"
#include "rightmenu/common/SlideInHeader.h"
#include "rightmenu/components/AssetSprite.h"

#include <memory>
#include <optional>
#include <string>

namespace rightmenu::common {

// A picture tile: the symbol in a 60 × 80 box with a column of colour dots to its left, under it.
struct AssetTile {
    using Dot = std::shared_ptr<::common::ui::components::form::ColorPickerFormControl>;
    std::shared_ptr<platform::Sprite> container;
    std::shared_ptr<components::AssetSprite> sprite;
};
struct AssetTileWithDot : AssetTile {
    Dot dot;
};
struct AssetTileWithTwoDots : AssetTile {
    Dot dot1, dot2;
};
struct AssetTileWithThreeDots : AssetTile {
    Dot dot1, dot2, dot3;
};

// One section of the right panel: a dark panel with a title bar over its content group. A click on the bar
// collapses or expands the content (alpha and vertical scale, 0.3 s), raising "change" on every step and
// "complete" at the end; the reported height follows the content's scale at every read. The background keeps
// the full height, so a section stacked below a collapsed one covers it.
class SlideIn : public ::common::ui::components::Component {
    PLATFORM_CLASS(SlideIn)

    static constexpr double HEADER_HEIGHT = 34;
    static constexpr std::uint32_t BG_COLOR = 0x424345;
    static constexpr std::uint32_t HEADER_COLOR = 0x666666;
    static constexpr double TRANSITION_TIME = 0.3;

    static std::shared_ptr<SlideIn> create(double width, double height);

    bool get_minimized() const { return _minimized; }
    // Always starts a transition, from where the content stands, and ends it with "complete".
    bool set_minimized(bool value);
    // The title as shown (upper case); nothing keeps the old one.
    std::string set_label(const std::optional<std::string>& value);
    double height() const override;
    void resize(Size width, Size height) override;

    // Tiles for the sections; they read nothing of the section and add nothing to it. Every dot shows `color`
    // (black when none); `dotOffset` moves the dots, not the picture.
    static AssetTileWithDot generateAssetWithColorDot(const std::string& asset, std::optional<double> scale = {},
                                                      std::optional<std::uint32_t> color = {}, double dotOffset = 0);
    static AssetTileWithTwoDots generateAssetWithTwoColorDot(const std::string& asset, std::optional<double> scale = {},
                                                             std::optional<std::uint32_t> color = {},
                                                             double dotOffset = 0);
    static AssetTileWithThreeDots generateAssetWithThreeColorDot(const std::string& asset,
                                                                 std::optional<double> scale = {},
                                                                 std::optional<std::uint32_t> color = {},
                                                                 double dotOffset = 0);

protected:
    SlideIn(double width, double height) : Component(width, height) {}
    void init();
    void headerClicked();
    const std::shared_ptr<::common::ui::layout::LayoutGroup>& contentGroup() const { return _contentGroup; }

private:
    std::shared_ptr<::common::ui::components::RectangleShape> _bg;
    std::shared_ptr<SlideInHeader> _header;
    std::shared_ptr<::common::ui::layout::LayoutGroup> _contentGroup;
    bool _minimized = false;
};

} // namespace rightmenu::common
