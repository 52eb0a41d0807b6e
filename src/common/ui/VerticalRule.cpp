/*
 * Draws the line from the sizes given, a missing one counting as 0, then makes it the box's
 * content: 20 by 100 draws from (10, 0.5) to (10, 99).
 */
#include "common/ui/VerticalRule.h"

namespace common::ui {

std::shared_ptr<VerticalRule> VerticalRule::create(Size width, Size height, std::uint32_t backgroundColor) {
    auto line = platform::Sprite::create();
    line->graphics().lineStyle(1, kColor, 1);
    line->graphics().moveTo(width.value_or(0) * 0.5, 0.5);
    line->graphics().lineTo(width.value_or(0) * 0.5, height.value_or(0) - 1);
    std::shared_ptr<VerticalRule> rule(new VerticalRule());
    rule->init(line, width, height, backgroundColor, 1, 0, 0, "left", "top");
    return rule;
}

} // namespace common::ui
