#pragma once

#include "common/ui/components/Component.h"
#include "common/ui/components/FixedSizeContainer.h"
#include "common/ui/components/ScrollBar.h"
#include "platform/Shape.h"

#include <cstdint>
#include <memory>

namespace platform {
class MouseEvent;
}

namespace common::ui::components {

// The vertical scroll view: one content behind a mask, a scroll bar at the right shown only while the content
// overflows, the wheel eased over frames (half the rest each frame). "change" when the content moves by code or
// by the bar.
class ScrollContainer : public Component {
    PLATFORM_CLASS(ScrollContainer)

    // The natural scrolling direction comes with the platform's wheel delta; this stays false unless an owner flips it.
    static inline bool inverted = false;
    static constexpr double kMargin = 3;
    static constexpr double kBarWidth = 10;

    static std::shared_ptr<ScrollContainer> create(double width, double height, std::uint32_t trackColor = 0xFFFFFF,
                                                   double bottomPadding = 0);

    std::shared_ptr<platform::DisplayObject> set_content(const std::shared_ptr<platform::DisplayObject>& value);
    void addContent(const std::shared_ptr<platform::DisplayObject>& value) { set_content(value); }
    const std::shared_ptr<platform::DisplayObject>& get_content() const { return content; }
    void update();
    double currentHeight() const;
    double get_scrollY() const { return content ? content->y() : 0; }
    double set_scrollY(double value);
    double get_percent() const { return _scrollBar->percent; }
    double set_percent(double value);
    double get_maxScrollY() const { return currentHeight() - _height; }
    static double checkContentLimits(double y, double limit);
    // Brings a row of the content into view: a row cut at the top goes to the top edge, one less than half
    // visible at the bottom to the bottom edge. No row scrolls to the top.
    void scrollIntoView(const platform::DisplayObject* row);
    void resize(Size width, Size height) override;
    virtual void drawMask();
    double height() const override { return _height; }

    void scrollHandler(platform::MouseEvent& event);
    void enterFrameHandler();
    void updateScroll(double limit);
    void endScroll();
    void scrollChangeHandler(platform::Event& event);
    void addEventListeners();
    void removeAllEventListeners();
    void dispose();

    std::shared_ptr<platform::DisplayObject> content;
    std::shared_ptr<FixedSizeContainer> _content;
    std::shared_ptr<platform::Shape> _contentMask;
    std::shared_ptr<ScrollBar> _scrollBar;
    double _contentBottomPadding = 0;
    bool scrollEnabled = false;
    double _scrollDelta = 0;

protected:
    ScrollContainer(double width, double height) : Component(width, height) {}
    void init(std::uint32_t trackColor, double bottomPadding);
};

} // namespace common::ui::components
