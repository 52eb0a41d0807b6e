#pragma once

#include "common/ui/components/Slider.h"
#include "common/ui/events/SliderEvent.h"
#include "platform/Shape.h"
#include "platform/Sprite.h"
#include "popups/account/CropGeometry.h"
#include "popups/account/CropPopupBase.h"

#include <memory>
#include <optional>

namespace popups::account {

// The square crop of a new profile photo: the picture behind a fixed square in a veiled preview, dragged with the
// mouse and zoomed with the slider. "Crop and Save" gives the square as an opaque 1024-pixel picture (white where
// the picture is transparent).
class Cropping11Popup : public CropPopupBase {
    PLATFORM_CLASS(Cropping11Popup)

    static constexpr double PREVIEW_X = 20;
    static constexpr double PREVIEW_Y = 37.5;
    static constexpr double SLIDER_WIDTH = 350;
    static constexpr double SLIDER_BOTTOM = 425;
    static constexpr double SLIDER_GAP = 10;
    static constexpr double VEIL_ALPHA = 0.5;

    static std::shared_ptr<Cropping11Popup> create(std::shared_ptr<platform::BitmapData> picture);

    const SquareCrop& geometry() const { return _geometry; }
    const std::shared_ptr<common::ui::components::Slider>& slider() const { return _slider; }
    // The preview: picture, veil and mask.
    const std::shared_ptr<platform::Sprite>& preview() const { return _container; }
    bool dragging() const { return _grab.has_value(); }
    void dispose() override;

protected:
    explicit Cropping11Popup(std::shared_ptr<platform::BitmapData> picture) : _geometry(picture->width(), picture->height()) {}
    void init(std::shared_ptr<platform::BitmapData> picture);

    std::shared_ptr<platform::BitmapData> cropAndSave() override;
    void onStageMouseMove(platform::MouseEvent& event) override;
    void onStageMouseUp(platform::MouseEvent& event) override;

private:
    void addVeil();
    void place();
    void onBitmapMouseEvent(platform::MouseEvent& event);
    void onSliderChange(common::ui::events::SliderEvent& event);

    SquareCrop _geometry;
    std::shared_ptr<platform::Sprite> _containerOuter;
    std::shared_ptr<platform::Sprite> _container;
    std::shared_ptr<platform::Shape> _mask;
    std::shared_ptr<common::ui::components::Slider> _slider;
    // The picture point grabbed at mouse-down, while dragging.
    std::optional<platform::Point> _grab;
};

} // namespace popups::account
