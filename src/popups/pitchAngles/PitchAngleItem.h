#pragma once

#include "platform/Bitmap.h"
#include "platform/Sprite.h"

#include <memory>
#include <optional>
#include <string>

namespace popups::pitchAngles {

// One pitch-view thumbnail, 122 × 86, dimmed while hovered. A click bubbles out as "menu_button_click" with the
// view's name. The picture stays in the asset cache for the next picker.
class PitchAngleItem : public platform::Sprite {
    PLATFORM_CLASS(PitchAngleItem)
public:
    static constexpr double WIDTH = 122;
    static constexpr double HEIGHT = 86;
    static constexpr double HOVER_ALPHA = 0.7;

    // Without a path the item shows nothing and reacts to nothing.
    static std::shared_ptr<PitchAngleItem> create(const std::optional<std::string>& path, const std::string& id);

    const std::string& id() const { return _id; }
    const std::shared_ptr<platform::Bitmap>& icon() const { return _icon; }

protected:
    PitchAngleItem() = default;
    void init(const std::optional<std::string>& path, const std::string& id);

private:
    void onMouseOver();
    void onMouseOut();
    void onMouseClick();
    void onIconDispose();

    std::shared_ptr<platform::Bitmap> _icon;
    std::string _id;
};

} // namespace popups::pitchAngles
