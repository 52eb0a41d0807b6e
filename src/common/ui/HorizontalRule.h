#pragma once

#include "common/ui/Box.h"

namespace common::ui {

// A 1-px grey horizontal line of lineWidth centred in its box, drawn once.
class HorizontalRule : public Box {
    PLATFORM_CLASS(HorizontalRule)

    static std::shared_ptr<HorizontalRule> create(double lineWidth, Size width = {}, Size height = {},
                                                  std::uint32_t backgroundColor = 0);

protected:
    HorizontalRule() = default;
};

} // namespace common::ui
