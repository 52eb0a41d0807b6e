#pragma once

#include "common/ui/Box.h"

#include <vector>

namespace common::ui {

// Elements laid out once, row by row, in cells the size of the first element.
class Grid : public Box {
    PLATFORM_CLASS(Grid)

    static std::shared_ptr<Grid> create(const std::vector<std::shared_ptr<platform::DisplayObject>>& elements,
                                        int columns, double gapX = 0, double gapY = 0, Size boxWidth = {},
                                        Size boxHeight = {}, std::uint32_t backgroundColor = 0);

    std::shared_ptr<platform::Sprite> _elementsContainer;

protected:
    Grid() = default;
};

} // namespace common::ui
