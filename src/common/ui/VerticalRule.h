#pragma once

#include "common/ui/Box.h"

namespace common::ui {

// A 1-px grey vertical line down the middle of its box, drawn once; reports the box size.
class VerticalRule : public Box {
    PLATFORM_CLASS(VerticalRule)

    static constexpr std::uint32_t kColor = 0xAAAAAA;

    static std::shared_ptr<VerticalRule> create(Size width, Size height, std::uint32_t backgroundColor = 0);

    double width() const override { return boxWidth.value_or(0); }
    double height() const override { return boxHeight.value_or(0); }

protected:
    VerticalRule() = default;
};

} // namespace common::ui
