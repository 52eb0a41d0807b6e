#pragma once

#include "platform/Shape.h"
#include "platform/Sprite.h"
#include "popups/account/CropGeometry.h"
#include "popups/account/CropPopupBase.h"

#include <array>
#include <memory>
#include <optional>

namespace popups::account {

// The free crop of a new logo: the picture fitted into 400 × 400 under a red selection with eight handles and a
// move area inside it. "Crop and Save" gives the selection with its longer side 1024 on a transparent background,
// or says "Cropped region too small." and stays open.
class CroppingPopup : public CropPopupBase {
    PLATFORM_CLASS(CroppingPopup)

    static constexpr std::uint32_t SELECTION_COLOR = 0xFF0000;
    static constexpr double HANDLE_SIDE = 5;

    static std::shared_ptr<CroppingPopup> create(std::shared_ptr<platform::BitmapData> picture);

    const FreeCrop& geometry() const { return _geometry; }
    // The preview: picture, outline, handles and move area, in picture-display coordinates.
    const std::shared_ptr<platform::Sprite>& preview() const { return _container; }
    const std::shared_ptr<platform::Sprite>& handle(FreeCrop::Handle which) const { return _handles[index(which)]; }
    const std::shared_ptr<platform::Sprite>& moveArea() const { return _fill; }
    void dispose() override;

protected:
    explicit CroppingPopup(std::shared_ptr<platform::BitmapData> picture) : _geometry(picture->width(), picture->height()) {}
    void init(std::shared_ptr<platform::BitmapData> picture);

    std::shared_ptr<platform::BitmapData> cropAndSave() override;
    void onStageMouseMove(platform::MouseEvent& event) override;
    void onStageMouseUp(platform::MouseEvent& event) override;

private:
    static std::size_t index(FreeCrop::Handle which) { return static_cast<std::size_t>(which); }
    static std::shared_ptr<platform::Sprite> createResizeDot(platform::Point at);
    void redraw();
    void drawCroppingRectangle();
    void drawCroppingRectangleFill();
    void onRectangleMouseEvent(platform::MouseEvent& event);
    void onHandleMouseEvent(platform::MouseEvent& event);

    FreeCrop _geometry;
    std::shared_ptr<platform::Sprite> _container;
    std::shared_ptr<platform::Shape> _outline;
    std::shared_ptr<platform::Sprite> _fill;
    std::array<std::shared_ptr<platform::Sprite>, 8> _handles;
    std::optional<FreeCrop::Handle> _draggingDot;
    // A move: the pointer in picture pixels and the selection when it started.
    std::optional<platform::Point> _moveFrom;
    platform::Rectangle _moveStart;
};

} // namespace popups::account
