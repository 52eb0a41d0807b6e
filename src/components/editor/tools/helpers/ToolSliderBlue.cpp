/*
 * Builds the blue slider: it initialises the base, draws the ruler and knob as vector shapes and
 * hands both to useParts.
 */
#include "components/editor/tools/helpers/ToolSliderBlue.h"

namespace components::editor::tools::helpers {

std::shared_ptr<ToolSliderBlue> ToolSliderBlue::create() {
    std::shared_ptr<ToolSliderBlue> s(new ToolSliderBlue());
    s->init();
    auto ruler = platform::Sprite::create();
    ruler->graphics().beginFill(0x000000, 1);
    ruler->graphics().drawRoundRect(0, 0, 99, 7, 7, 7);
    ruler->graphics().endFill();
    auto knob = platform::Sprite::create();
    knob->graphics().beginFill(0x49C1FE, 1);
    knob->graphics().drawCircle(0, 0, 8);
    knob->graphics().endFill();
    s->useParts(ruler, knob);
    // Both heights are read after useParts; a button 16 high and a tooltip 20 high give y = -46.
    s->tooltip->setY(-s->button->height() - 1.5 * s->tooltip->height());
    return s;
}

} // namespace components::editor::tools::helpers
