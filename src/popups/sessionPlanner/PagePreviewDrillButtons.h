/*
 * Declares a column that only carries three buttons and passes their clicks to the handlers given
 * at creation; it knows nothing of the drill or the page, so moving drills and choosing notes is
 * up to the caller.
 */
#pragma once

#include "common/ui/Col.h"
#include "common/ui/components/ImageButton.h"

#include <functional>
#include <memory>

namespace popups::sessionPlanner {

// The column of three square buttons beside a drill on a page: move up, choose notes, move down.
class PagePreviewDrillButtons : public common::ui::Col {
    PLATFORM_CLASS(PagePreviewDrillButtons)

    static constexpr double DEFAULT_SIZE = 25;

    static std::shared_ptr<PagePreviewDrillButtons> create(double size, std::function<void()> up,
                                                           std::function<void()> settings,
                                                           std::function<void()> down);
    // Uses DEFAULT_SIZE for callers that have no size of their own; the handlers are moved on, so
    // both forms build the column in the same way.
    static std::shared_ptr<PagePreviewDrillButtons> create(std::function<void()> up, std::function<void()> settings,
                                                           std::function<void()> down) {
        return create(DEFAULT_SIZE, std::move(up), std::move(settings), std::move(down));
    }

    // Set by create, which also adds them to the column.
    std::shared_ptr<common::ui::components::ImageButton> upButton, settingsButton, downButton;

protected:
    PagePreviewDrillButtons() = default;
};

} // namespace popups::sessionPlanner
