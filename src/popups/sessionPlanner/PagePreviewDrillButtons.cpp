/*
 * Builds the button column beside a drill: each handler is moved into its own button, and the
 * buttons are then sized and added to the column in one loop.
 */
#include "popups/sessionPlanner/PagePreviewDrillButtons.h"

namespace popups::sessionPlanner {

std::shared_ptr<PagePreviewDrillButtons> PagePreviewDrillButtons::create(double size, std::function<void()> up,
                                                                         std::function<void()> settings,
                                                                         std::function<void()> down) {
    using common::ui::components::ImageButton;
    auto column = std::shared_ptr<PagePreviewDrillButtons>(new PagePreviewDrillButtons());
    // The column starts without items and is set up before the loop calls addItem on it.
    column->init(nullptr, {}, {}, 0, 1, 0, {}, {}, 0);
    column->upButton = ImageButton::create("assets/img/sessionPlanner/up-arrow-icon.png", std::move(up));
    column->settingsButton =
        ImageButton::create("assets/img/sessionPlanner/session-settings-icon.png", std::move(settings));
    column->downButton = ImageButton::create("assets/img/sessionPlanner/down-arrow-icon.png", std::move(down));
    // The order of this list is the order in which the buttons are added: up, settings, down. Each
    // gets the same height and width, so a size of 25 gives 25 by 25.
    for (const auto& button : {column->upButton, column->settingsButton, column->downButton}) {
        button->setHeight(size);
        button->setWidth(size);
        column->addItem(button);
    }
    return column;
}

} // namespace popups::sessionPlanner
