/*
 * Keeps two parallel vectors in step, the layers and their depths, so that one index means the
 * same layer in both. Showing a dialog pushes onto both and passes the layer to the Shell hooks;
 * closing takes the entry out of both, detaches the layer and works out the top afresh. The
 * current dialog, its container and the notice flag all mirror the back of the stack, so a change
 * to the stack must update them too.
 */
#include "managers/PopupManager.h"

#include "common/keyboard/XFocusManager.h"
#include "common/keyboard/XKeyboardManager.h"
#include "common/ui/Shell.h"
#include "notifications/Notifications.h"
#include "platform/Stage.h"
#include "platform/TextField.h"
#include "utils/Trace.h"

#include <algorithm>

namespace managers {
namespace {

constexpr double kDepthStep = 2;

} // namespace

PopupManager* PopupManager::get_instance() {
    static PopupManager instance;
    return &instance;
}

void PopupManager::showPopup(const std::shared_ptr<popups::Popup>& popup, bool) {
    using common::ui::Shell;
    releaseOutsideTextFocus(*popup);
    _currentPopup = popup;
    _currentPopupContainer = PopupContainer::create(popup);
    // Two above the top dialog, so a dialog shown after a lower one closed never shares a depth.
    const double depth = (_depths.empty() ? 0 : _depths.back()) + kDepthStep;
    _popupStack.push_back(_currentPopupContainer);
    // With depths 2, 4 and 6, closing the middle dialog leaves 2 and 6 and the next one gets 8;
    // counting layers would give 6 a second time.
    _depths.push_back(depth);
    _topHasNoticeRow.store(popup->get_notification() != nullptr, std::memory_order_release);
    // The Shell hooks may be unset; the stack is kept all the same.
    if (Shell::addPopup) Shell::addPopup(_currentPopupContainer, depth, true);
    if (Shell::relayout) Shell::relayout();
    if (popup->wantsInputFocus()) common::keyboard::XFocusManager::setCurrentInputFocus(popup);
    if (popup->get_notification()) notifications::Notifications::showLastNotification();
}

void PopupManager::closePopup(const std::shared_ptr<popups::Popup>& popup) {
    std::shared_ptr<PopupContainer> container;
    if (popup) {
        const auto found = std::find_if(_popupStack.begin(), _popupStack.end(),
                                        [&](const auto& layer) { return layer->getPopup() == popup; });
        if (found == _popupStack.end()) {
            utils::trace(utils::here("PopupManager", "closePopup"), "closePopup(): Popup not found: Exiting.");
            return;
        }
        container = *found;
        // The depth goes first, because erasing from the stack invalidates the iterator that gives
        // the index.
        _depths.erase(_depths.begin() + (found - _popupStack.begin()));
        _popupStack.erase(found);
    } else {
        if (_popupStack.empty()) return;
        container = _popupStack.back();
        _popupStack.pop_back();
        _depths.pop_back();
    }
    if (common::ui::Shell::removePopup) common::ui::Shell::removePopup(container);
    // A layer never placed in an overlay still lets its dialog go.
    if (container->parent()) container->parent()->removeChild(container);
    settleTop();
}

void PopupManager::settleTop() {
    _currentPopupContainer = _popupStack.empty() ? nullptr : _popupStack.back();
    _currentPopup = _currentPopupContainer ? _currentPopupContainer->getPopup() : nullptr;
    // False once the stack is empty. Other threads read this flag instead of the stack, which has
    // no lock.
    _topHasNoticeRow.store(_currentPopup && _currentPopup->get_notification(), std::memory_order_release);
}

void PopupManager::releaseOutsideTextFocus(const popups::Popup& popup) {
    auto* hub = common::keyboard::XKeyboardManager::get_instance();
    auto* stage = hub ? hub->stage() : nullptr;
    if (!stage) return;
    auto* focused = dynamic_cast<platform::TextField*>(stage->focus());
    // Its focus-out lets go of the focus lock, so the dialog can take the keys.
    if (focused && !popup.contains(focused)) stage->setFocus(nullptr);
}

} // namespace managers
