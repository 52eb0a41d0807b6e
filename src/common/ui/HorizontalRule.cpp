#include "common/ui/HorizontalRule.h"

#include "common/ui/VerticalRule.h"
#include "utils/Trace.h"

#include <sstream>

namespace common::ui {

std::shared_ptr<HorizontalRule> HorizontalRule::create(double lineWidth, Size width, Size height,
                                                       std::uint32_t backgroundColor) {
    const double w = width.value_or(0), h = height.value_or(0);
    auto container = platform::Sprite::create();
    auto& g = container->graphics();
    // An invisible area the size of the box, so the container measures as the box.
    g.beginFill(0x000000, 0);
    g.drawRect(0, 0, w, h);
    g.endFill();
    g.lineStyle(1, VerticalRule::kColor, 1);
    const double start = (w - lineWidth) * 0.5;
    g.moveTo(start, h * 0.5);
    g.lineTo(start + lineWidth, h * 0.5);
    std::ostringstream line;
    line << start << " : " << start + lineWidth;
    utils::trace(utils::here("HorizontalRule", "HorizontalRule"), line.str());
    std::shared_ptr<HorizontalRule> rule(new HorizontalRule());
    rule->init(container, width, height, backgroundColor, 1, 0, 0, {}, {});
    return rule;
}

} // namespace common::ui
