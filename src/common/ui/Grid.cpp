#include "common/ui/Grid.h"

#include <stdexcept>

namespace common::ui {

std::shared_ptr<Grid> Grid::create(const std::vector<std::shared_ptr<platform::DisplayObject>>& elements,
                                   int columns, double gapX, double gapY, Size boxWidth, Size boxHeight,
                                   std::uint32_t backgroundColor) {
    std::shared_ptr<Grid> grid(new Grid());
    grid->_elementsContainer = platform::Sprite::create();
    const double stepX = gapX + (elements.empty() ? 0 : elements.front()->width());
    const double stepY = gapY + (elements.empty() ? 0 : elements.front()->height());
    for (std::size_t i = 0; i < elements.size(); ++i) {
        if (!elements[i]) throw std::invalid_argument("Grid: element " + std::to_string(i) + " is null");
        // A column count of 0 or less keeps every element in the first row.
        const auto column = columns > 0 ? i % static_cast<std::size_t>(columns) : i;
        const auto row = columns > 0 ? i / static_cast<std::size_t>(columns) : 0;
        elements[i]->setX(static_cast<double>(column) * stepX);
        elements[i]->setY(static_cast<double>(row) * stepY);
        grid->_elementsContainer->addChild(elements[i]);
    }
    grid->init(grid->_elementsContainer, boxWidth, boxHeight, backgroundColor, 1, 0, 0, {}, {});
    return grid;
}

} // namespace common::ui
