#pragma once

#include "common/ui/Box.h"

namespace common::ui {

// A gap: a box with no content that reports the size it was given (colour 0 paints nothing).
class Spacer : public Box {
    PLATFORM_CLASS(Spacer)

    static std::shared_ptr<Spacer> create(Size width, Size height, std::uint32_t backgroundColor = 0);

    double width() const override { return boxWidth.value_or(0); }
    double height() const override { return boxHeight.value_or(0); }

protected:
    Spacer() = default;
};

} // namespace common::ui
