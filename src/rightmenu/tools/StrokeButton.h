#pragma once

#include "platform/Graphics.h"
#include "platform/Shape.h"
#include "rightmenu/common/SelectableBaseButton.h"

#include <cstdint>
#include <memory>

namespace rightmenu::tools {

// The two looks the stroke buttons share: a normal tile and an over tile (hovered or selected), each a filled
// rectangle with the sample drawn by the subclass. A selection is announced with a bubbling "select".
class StrokeButton : public common::SelectableBaseButton {
    PLATFORM_CLASS(StrokeButton)

    struct Colors {
        std::uint32_t normal, over, lineNormal, lineOver;
    };

    double get_thickness() const { return _thickness; }

protected:
    StrokeButton(double width, double height, Colors colors, double thickness)
        : _width(width), _height(height), _colors(colors), _thickness(thickness) {}
    void init();
    virtual void drawSample(platform::Graphics& g, std::uint32_t color) = 0;
    void onSelected() override;
    void onHovered() override;

    double _width, _height;

private:
    void showOver(bool over);

    Colors _colors;
    double _thickness;
    std::shared_ptr<platform::Shape> _bgNormal;
    std::shared_ptr<platform::Shape> _bgOver;
};

} // namespace rightmenu::tools
