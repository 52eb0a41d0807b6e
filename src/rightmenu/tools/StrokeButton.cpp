/*
 * Draws both tiles once in init() and afterwards only swaps which one is visible. init() calls the
 * subclass's drawSample(), so it has to run after construction, when the virtual call reaches the
 * subclass.
 */
#include "rightmenu/tools/StrokeButton.h"

namespace rightmenu::tools {

void StrokeButton::init() {
    SelectableBaseButton::init();
    for (auto [look, fill, line] : {std::tuple{&_bgNormal, _colors.normal, _colors.lineNormal},
                                    std::tuple{&_bgOver, _colors.over, _colors.lineOver}}) {
        *look = platform::Shape::create();
        auto& g = (*look)->graphics();
        g.beginFill(fill, 1);
        g.drawRect(0, 0, _width, _height);
        g.endFill();
        // Drawn after the fill, so the sample lies on top of it.
        drawSample(g, line);
        addChild(*look);
    }
    showOver(false);
}

void StrokeButton::showOver(bool over) {
    _bgNormal->setVisible(!over);
    _bgOver->setVisible(over);
}

void StrokeButton::onSelected() {
    showOver(get_selected());
    // Deselecting changes the look without an event.
    if (get_selected()) dispatchEvent(platform::Event(platform::Event::SELECT, true, false));
}

void StrokeButton::onHovered() { showOver(get_hovered()); }

} // namespace rightmenu::tools
