/*
 * Builds the PDF panel and moves the keyboard focus to and from its two buttons. The focus is
 * taken once at creation and again when the planner reports its create tab; any other tab makes
 * the buttons let go of it. Once the panel is detached, neither path takes the focus again.
 */
#include "popups/sessionPlanner/CreateSessionSaveToPDF.h"

#include "common/keyboard/XFocusManager.h"
#include "constants/KeyboardCodes.h"
#include "language/LanguageManager.h"
#include "popups/Popup.h"
#include "utils/UUID.h"

namespace popups::sessionPlanner {

const std::string& CreateSessionSaveToPDF::cancelAction() {
    static const std::string id = utils::UUID::uuid() + ": cancel";
    return id;
}

const std::string& CreateSessionSaveToPDF::saveAction() {
    static const std::string id = utils::UUID::uuid() + ": save";
    return id;
}

std::shared_ptr<CreateSessionSaveToPDF> CreateSessionSaveToPDF::create(const std::shared_ptr<Popup>& sessionPlanner,
                                                                       double width, double height,
                                                                       std::uint32_t background,
                                                                       std::shared_ptr<SessionModel> model) {
    auto panel = std::shared_ptr<CreateSessionSaveToPDF>(new CreateSessionSaveToPDF());
    panel->_sessionPlanner = sessionPlanner;
    const auto saveLabel = language::LanguageManager::t("Save to PDF", "28");
    const Look look{saveLabel, common::ui::components::RoundedButton::WHITE_ON_GREY, saveLabel, false};
    panel->saveButton = panel->build(width, height, background, std::move(model), look, cancelAction(), saveAction());
    // The buttons exist only after build, and setFocus uses both.
    panel->setFocus();
    if (sessionPlanner) {
        // The planner keeps this listener, so a strong pointer in it would keep the panel alive as
        // long as the planner.
        std::weak_ptr<CreateSessionSaveToPDF> weak = panel;
        sessionPlanner->addActiveTabChangeListener([weak](const std::string& tabId) {
            const auto self = weak.lock();
            if (!self || self->detached()) return;
            // Both buttons let go on every tab change, so Escape and Return do not reach them
            // through this panel on another tab.
            self->cancelButton->removeAllFocusReceivers();
            self->saveButton->removeAllFocusReceivers();
            if (tabId == CREATE_TAB) self->setFocus();
        });
    }
    return panel;
}

void CreateSessionSaveToPDF::setFocus() {
    if (detached()) return;
    // shared_from_this needs an owning shared_ptr, so this cannot run from the constructor.
    const auto self = std::static_pointer_cast<platform::DisplayObject>(shared_from_this());
    // Clearing first keeps repeated calls from adding the panel as a receiver twice.
    cancelButton->removeAllFocusReceivers();
    saveButton->removeAllFocusReceivers();
    cancelButton->addFocusReceiver(self);
    cancelButton->setActionKey(constants::KeyboardCodes::KEYBOARD_ESCAPE);
    saveButton->addFocusReceiver(self);
    saveButton->setActionKey(constants::KeyboardCodes::KEYBOARD_RETURN);
    common::keyboard::XFocusManager::setCurrentInputFocusX(self);
}

void CreateSessionSaveToPDF::detach() {
    SessionSidePanel::detach();
    cancelButton->removeAllFocusReceivers();
    saveButton->removeAllFocusReceivers();
}

} // namespace popups::sessionPlanner
