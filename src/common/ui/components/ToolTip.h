#pragma once

#include "platform/Geometry.h"
#include "platform/Sprite.h"
#include "platform/TextField.h"

#include <memory>
#include <string>

namespace platform {
class Stage;
}

namespace common::ui::components {

// The application's one tooltip: one line of text in a pale speech bubble near the pointer, mirrored at the
// scene's right and bottom edges, faded in and out over a second; it never takes the pointer.
class ToolTip : public platform::Sprite {
    PLATFORM_CLASS(ToolTip)

    static std::shared_ptr<ToolTip> create();

    void setText(const std::string& text);
    // (x, y): the pointer in the coordinates of the layer holding the tooltip.
    void setPosition(double x, double y);
    void add();
    void remove();
    void attach(platform::Stage& stage);

    double distanceX = 0;
    double distanceY = 20;
    double toolTipWidth = 0;
    double toolTipHeight = 28;
    double horizontalPadding = 32;
    double verticalPadding = 16;
    double cornerRadius = 4;
    platform::Point targetPosition;
    bool mirrorHorizontal = false;
    bool mirrorVertical = false;
    std::shared_ptr<platform::Sprite> speechBubble;
    std::shared_ptr<platform::TextField> text;

protected:
    ToolTip() = default;

private:
    void layout();
    void fadeTo(double alpha);

    platform::Stage* stage_ = nullptr;
};

} // namespace common::ui::components
