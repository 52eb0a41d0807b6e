#pragma once

#include "common/ui/components/Component.h"
#include "common/ui/components/ThumbSprite.h"
#include "platform/Geometry.h"

#include <cstdint>
#include <memory>

namespace platform {
class MouseEvent;
class Stage;
}

namespace common::ui::components {

// A vertical scroll bar of fixed width: a rounded track and a draggable thumb. The owner sets thumbHeight, percent
// and enabled; the user's presses and drags move the thumb and dispatch "change" (read thumbPercent then).
class ScrollBar : public Component {
    PLATFORM_CLASS(ScrollBar)

    static std::shared_ptr<ScrollBar> create(double width, double height, std::uint32_t bgColor = 0xFFFFFF,
                                             double bgAlpha = 1);
    ~ScrollBar() override;

    bool get_enabled() const { return visible(); }
    bool set_enabled(bool value);
    double set_thumbHeight(double value);
    double set_percent(double value);
    // 0 when the thumb has no travel.
    double get_thumbPercent() const;
    // Keeps the width; the thumb keeps its place.
    void resize(Size width, Size height) override;
    double width() const override { return _width; }
    double height() const override { return _height; }
    void drawBg();
    void drawThumb();
    void addEventListeners();
    void startMove(double x, double y);
    void removeStageListeners();
    void removeAllEventListeners();
    void dispose() { removeAllEventListeners(); }
    static double percentLimit(double x) { return limit(x, 0, 1); }
    static double limit(double value, double lower, double upper);
    double yLimit(double y) const;

    void scrollMouseDownHandler(platform::MouseEvent& event);
    void mouseDownHandler(platform::MouseEvent& event);
    void mouseMoveHandler(platform::MouseEvent& event);
    void mouseUpHandler();

    double thumbHeight = 0;
    double percent = 0;
    std::uint32_t _bgColor = 0xFFFFFF;
    double _bgAlpha = 1;
    std::shared_ptr<platform::Sprite> _bg;
    std::shared_ptr<ThumbSprite> _thumb;
    platform::Point _delta;

protected:
    ScrollBar(double width, double height) : Component(width, height) {}

private:
    void startDrag();

    std::weak_ptr<platform::DisplayObject> _stage;
};

} // namespace common::ui::components
