/*
 * Turns lists of view names into laid-out thumbnails. Each subclass's create calls makeItems with
 * its own count and image folder, then passes the items to the shared init, which places them in
 * one grid.
 */
#include "popups/pitchAngles/PitchAnglesGrid.h"

#include <algorithm>

namespace popups::pitchAngles {

std::shared_ptr<PitchAnglesGrid> PitchAnglesGrid::create(const std::vector<std::shared_ptr<PitchAngleItem>>& items) {
    auto grid = std::shared_ptr<PitchAnglesGrid>(new PitchAnglesGrid());
    grid->init(items);
    return grid;
}

void PitchAnglesGrid::init(const std::vector<std::shared_ptr<PitchAngleItem>>& items) {
    // Kept beside the grid so that items() can return them with their own type.
    _items = items;
    _grid = common::ui::Grid::create({items.begin(), items.end()}, COLUMNS, GAP_X, GAP_Y);
    _grid->setY(TOP);
    addChild(_grid);
}

std::vector<std::shared_ptr<PitchAngleItem>> PitchAnglesGrid::makeItems(const std::vector<std::string>& names,
                                                                        std::size_t count, const std::string& prefix) {
    std::vector<std::shared_ptr<PitchAngleItem>> items;
    // The smaller number wins: a short list is not overrun, and names beyond count get no
    // thumbnail. The folder goes only into the image path, so "3DBtn23" loads from
    // "pitch/3deye/3DBtn23" but keeps its bare name as id.
    for (std::size_t i = 0; i < std::min(count, names.size()); ++i)
        items.push_back(PitchAngleItem::create(prefix + names[i], names[i]));
    return items;
}

std::shared_ptr<PitchAngles3D> PitchAngles3D::create(const std::vector<std::string>& names) {
    auto grid = std::shared_ptr<PitchAngles3D>(new PitchAngles3D());
    // The count has to grow with the name list.
    grid->init(makeItems(names, 22, "pitch/3d/"));
    return grid;
}

std::shared_ptr<PitchAngles3DEyeLevel> PitchAngles3DEyeLevel::create(const std::vector<std::string>& names) {
    auto grid = std::shared_ptr<PitchAngles3DEyeLevel>(new PitchAngles3DEyeLevel());
    grid->init(makeItems(names, 14, "pitch/3deye/"));
    return grid;
}

std::shared_ptr<PitchAngles2D> PitchAngles2D::create(const std::vector<std::string>& names) {
    auto grid = std::shared_ptr<PitchAngles2D>(new PitchAngles2D());
    grid->init(makeItems(names, 13, "pitch/2d/"));
    return grid;
}

} // namespace popups::pitchAngles
