#pragma once

#include "managers/PopupContainer.h"
#include "popups/Popup.h"

#include <atomic>
#include <memory>
#include <vector>

namespace managers {

// The stack of open dialogs. Each shown dialog gets its own full-window layer two depths above the top one, with
// the dimming mask directly beneath the top dialog; a dialog is closed by identity, or the top one without one.
// Main thread, except topHasNoticeRow.
class PopupManager {
public:
    static PopupManager* get_instance();

    // The flags callers pass (modal and the like) change nothing: every dialog is modal.
    void showPopup(const std::shared_ptr<popups::Popup>& popup, bool modal = false);
    // Null closes the top dialog; a dialog not on the stack is traced and nothing changes.
    void closePopup(const std::shared_ptr<popups::Popup>& popup = nullptr);

    const std::shared_ptr<popups::Popup>& currentPopup() const { return _currentPopup; }
    const std::vector<std::shared_ptr<PopupContainer>>& get_popupStack() const { return _popupStack; }
    // Whether the top dialog shows notices; any thread.
    static bool topHasNoticeRow() { return _topHasNoticeRow.load(std::memory_order_acquire); }

    PopupManager(const PopupManager&) = delete;
    PopupManager& operator=(const PopupManager&) = delete;

private:
    PopupManager() = default;
    void settleTop();
    static void releaseOutsideTextFocus(const popups::Popup& popup);

    std::shared_ptr<popups::Popup> _currentPopup;
    std::shared_ptr<PopupContainer> _currentPopupContainer;
    std::vector<std::shared_ptr<PopupContainer>> _popupStack;
    // The depth above the dialog base of each layer on the stack, in stack order.
    std::vector<double> _depths;
    static inline std::atomic<bool> _topHasNoticeRow{false};
};

} // namespace managers
