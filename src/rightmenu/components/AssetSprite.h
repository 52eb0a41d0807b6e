#pragma once

#include "common/ui/components/Component.h"
#include "platform/MovieClip.h"

#include <memory>
#include <optional>
#include <string>

namespace rightmenu::components {

// A vector symbol fitted into a fixed box, its proportions kept: centred along one axis, flush with the box's
// top or left along the other. It reports exactly its box, whatever the scale, the drawing or the hit rectangle.
class AssetSprite : public ::common::ui::components::Component {
    PLATFORM_CLASS(AssetSprite)

    static std::shared_ptr<AssetSprite> create(const std::optional<std::string>& asset, double width, double height);

    const std::string& get_asset() const { return _asset; }
    // Loads a fresh clip of the symbol and fits it; nothing leaves the sprite as it was.
    std::optional<std::string> set_asset(const std::optional<std::string>& value);
    const std::shared_ptr<platform::MovieClip>& get_movieClip() const { return _mc; }
    // An invisible rectangle that takes clicks, replacing the previous one.
    void setHitArea(double x, double y, double width, double height);
    double width() const override { return _width; }
    double height() const override { return _height; }
    // A symbol of zero width or height stays unscaled at its origin.
    void resize(Size width, Size height) override;

protected:
    AssetSprite(double width, double height) : Component(width, height) {}

private:
    std::string _asset;
    std::shared_ptr<platform::MovieClip> _mc;
    std::shared_ptr<platform::Sprite> _hitArea;
};

} // namespace rightmenu::components
