#pragma once

#include "popups/export/exportjpeg/SelectionHandle.h"

#include "platform/Geometry.h"
#include "platform/Sprite.h"

#include <memory>
#include <optional>

namespace platform {
class MouseEvent;
}

namespace popups::export_::exportjpeg {

// The crop overlay: shades what lies outside the crop rectangle, tints the inside, outlines it with dashes and
// carries one handle per side. Handles resize the rectangle (never below the handles' length, never flipped, never
// outside the overlay); a press inside moves it. Raises "change" on every mouse release anywhere on the stage while
// it is on the stage, hidden or not, and nothing else. Starts hidden, drawn only after update(). Once it has left
// the stage it never listens again.
class SelectionArea : public platform::Sprite {
    PLATFORM_CLASS(SelectionArea)

    static std::shared_ptr<SelectionArea> create(double width, double height);

    // In the overlay's coordinates; changed in place, so a kept reference follows every change.
    platform::Rectangle selectionRect;

    void update();
    void show() { setVisible(true); }
    void hide() { setVisible(false); }
    void updateRect();
    void updateLeftRight();
    void updateTopBottom();
    static double limit(double value, double min, double max) { return std::min(std::max(value, min), max); }
    void drawLineDashed(double x1, double y1, double x2, double y2, double dashLength = 8, double gapLength = 8,
                        double thickness = 2);

    const std::shared_ptr<SelectionHandle>& leftHandle() const { return _leftHandle; }
    const std::shared_ptr<SelectionHandle>& rightHandle() const { return _rightHandle; }
    const std::shared_ptr<SelectionHandle>& topHandle() const { return _topHandle; }
    const std::shared_ptr<SelectionHandle>& bottomHandle() const { return _bottomHandle; }

protected:
    SelectionArea(double width, double height) : _width(width), _height(height) {}
    void init();

private:
    void updateLeftHandler();
    void updateRightHandler();
    void updateTopHandler();
    void updateBottomHandler();
    void mouseDownHandler(platform::MouseEvent& event);
    void mouseUpHandler();
    void mouseMoveHandler(platform::MouseEvent& event);
    void removedFromStageHandler();
    void placeHandlesFromRect();

    double _width, _height;
    std::shared_ptr<SelectionHandle> _leftHandle, _rightHandle, _topHandle, _bottomHandle;
    std::optional<platform::Point> _mouseDownPoint;
    double _baseX = 0, _baseY = 0;
    std::weak_ptr<platform::DisplayObject> _stage;
};

} // namespace popups::export_::exportjpeg
