#pragma once

#include "platform/Geometry.h"
#include "platform/Sprite.h"

#include <memory>
#include <optional>

namespace platform {
class MouseEvent;
}

namespace popups::export_::exportjpeg {

// The side of the crop rectangle a handle belongs to. Vertical handles sit on an upright side and move along x.
enum class Direction { FROM_LEFT = 0, FROM_RIGHT = 1, FROM_TOP = 2, FROM_BOTTOM = 3 };

constexpr bool get_vertical(Direction d) { return d == Direction::FROM_LEFT || d == Direction::FROM_RIGHT; }
constexpr bool get_horizontal(Direction d) { return !get_vertical(d); }
// The outward sign along the handle's axis of movement.
constexpr double get_flip(Direction d) {
    return d == Direction::FROM_LEFT || d == Direction::FROM_TOP ? -1.0 : 1.0;
}

// One black drag bar of the crop rectangle, shown at scale 3 just outside its side. It listens to the stage's
// pointer itself (so a drag goes on outside the preview), follows the pointer along its one axis and raises
// "change" on every move of a drag; the owner clamps it. While its owner is hidden it ignores presses. It stops
// listening once it leaves the stage and never starts again.
class SelectionHandle : public platform::Sprite {
    PLATFORM_CLASS(SelectionHandle)

    static constexpr double graphicsSize = 8;
    static constexpr double SCALE = 3;
    static constexpr double LENGTH = 32;

    static std::shared_ptr<SelectionHandle> create(Direction direction);

    Direction direction() const { return _direction; }
    bool dragging() const { return _mouseDownPoint.has_value(); }

    // The window's scale of the scene: min(stage width / 1080, stage height / 670).
    static double getScaleRatio();
    // Adds the positions of obj and all its ancestors to point (scales ignored) and returns it.
    static platform::Point& localToGlobalInternal(int depth, const platform::DisplayObject* obj,
                                                 platform::Point& point);
    // A stage point in the summed space of localToGlobalInternal, less the bar's outward offset.
    platform::Point getPoint(double stageX, double stageY) const;
    bool isHit(const platform::Point& point) const;

protected:
    explicit SelectionHandle(Direction direction) : _direction(direction) {}
    void init();

private:
    void mouseDownHandler(platform::MouseEvent& event);
    void mouseMoveHandler(platform::MouseEvent& event);
    void mouseUpHandler();
    void removedFromStageHandler();
    // Hidden here or above: the crop is off, so the bar is not there to be pressed.
    bool shownOnStage() const;

    Direction _direction;
    std::shared_ptr<platform::Sprite> _bar;
    double _graphicsWidth = 0, _graphicsHeight = 0;
    double _adjustX = 0, _adjustY = 0;
    std::optional<platform::Point> _mouseDownPoint;
    double _baseX = 0, _baseY = 0;
    std::weak_ptr<platform::DisplayObject> _stage;
};

} // namespace popups::export_::exportjpeg
