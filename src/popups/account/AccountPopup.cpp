#include "popups/account/AccountPopup.h"

#include "api/API.h"
#include "common/ui/Shell.h"
#include "language/LanguageManager.h"
#include "managers/PopupManager.h"
#include "managers/ScreenFactory.h"
#include "platform/Error.h"
#include "popups/alerts/Alert.h"
#include "utils/TextScan.h"

namespace popups::account {

PopupButtonDescriptor AccountPopup::cancelButton() {
    return {texts::t("Cancel", "73"), CANCEL_ACTION, common::ui::components::RoundedButton::OUTLINE, std::nullopt};
}

PopupButtonDescriptor AccountPopup::nextButton() { return {texts::t("Next", "9866"), NEXT_ACTION, {}, std::nullopt}; }

PopupButtonDescriptor AccountPopup::closeButton(const std::string& action) {
    return {texts::t("Close", "76"), action, {}, std::nullopt};
}

PopupButtonDescriptor AccountPopup::doneButton(const std::string& action) {
    return {texts::t("Done", "9884"), action, {}, std::nullopt};
}

void AccountPopup::init(unsigned height, const std::string& title, std::vector<PopupButtonDescriptor> buttons,
                        const std::shared_ptr<common::ui::Form>& form) {
    Options options;
    options.title = title;
    options.footers = std::move(buttons);
    Popup::init(WIDTH, height, std::move(options));
    if (!get_contentBox()) throw platform::Error("Context box not created");
    _form = form;
    get_contentBox()->set_content(_form);
    addEventListener(PopupEvent::ACTION, platform::listener(this, &AccountPopup::actionHandler));
    addEventListener(platform::Event::ADDED_TO_STAGE, platform::listener(this, &AccountPopup::shownHandler));
}

void AccountPopup::shownHandler() {
    removeEventListener(platform::Event::ADDED_TO_STAGE, platform::listener(this, &AccountPopup::shownHandler));
    if (const auto field = _firstFocus.lock()) common::keyboard::XFocusManager::setCurrentInputFocus(field, field);
}

void AccountPopup::actionHandler(PopupEvent& event) {
    // A second "next" under the wait mask (Enter reaches the dialog through it) would send a second request.
    if (event.action == NEXT_ACTION && _requestRunning) return;
    onPopupDialogAction(event);
}

void AccountPopup::replaceWith(const std::shared_ptr<Popup>& next) {
    auto* manager = managers::PopupManager::get_instance();
    const auto self = std::static_pointer_cast<Popup>(shared_from_this());
    manager->closePopup(self);
    if (next) manager->showPopup(next);
}

void AccountPopup::replaceWithScreen(const std::string& id) {
    auto* manager = managers::PopupManager::get_instance();
    manager->closePopup(std::static_pointer_cast<Popup>(shared_from_this()));
    if (const auto next = std::dynamic_pointer_cast<Popup>(managers::ScreenFactory::make(id))) manager->showPopup(next);
}

void AccountPopup::sendRequest(const std::function<std::shared_ptr<api::APIRequest2>()>& start, Step onSuccess,
                               Step onError, std::function<void(const platform::Json&)> always) {
    _requestRunning = true;
    common::ui::Shell::asyncMask();
    const std::weak_ptr<AccountPopup> weak = std::static_pointer_cast<AccountPopup>(shared_from_this());
    const auto finish = [weak](const Step& handler, const std::function<void(const platform::Json&)>& first) {
        return [weak, handler, first](const platform::Json& result) {
            common::ui::Shell::noAsyncMask();
            if (first) first(result);
            const auto popup = weak.lock();
            if (!popup) return;
            popup->_requestRunning = false;
            if (popup->isOpen()) handler(*popup, result);
        };
    };
    start()->success(finish(onSuccess, always))->error(finish(onError, nullptr));
}

void AccountPopup::dispose() {
    _disposed = true;
    removeEventListener(PopupEvent::ACTION, platform::listener(this, &AccountPopup::actionHandler));
    removeEventListener(platform::Event::ADDED_TO_STAGE, platform::listener(this, &AccountPopup::shownHandler));
    Popup::dispose();
}

namespace texts {

std::string t(const std::string& english, const std::optional<std::string>& key) {
    return key ? language::LanguageManager::t(english, *key) : language::LanguageManager::t(english);
}

std::string trimmed(const std::string& text) { return std::string(utils::text::trim(text)); }

std::string text(const platform::Json& value) { return value.is_string() ? value.get<std::string>() : std::string(); }

void alert(const std::string& title, const std::string& message) { popups::alerts::Alert::show(title, message); }

std::string requestErrorText(const platform::Json& result) {
    if (result.is_null()) return t("An unknown error occurred.") + "\n";
    return api::API::getErrorMessages(result);
}

bool successIsTrue(const platform::Json& reply) {
    return reply.is_object() && reply.contains("Success") && reply["Success"] == true;
}

bool successIsFalse(const platform::Json& reply) {
    return reply.is_object() && reply.contains("Success") && reply["Success"] == false;
}

} // namespace texts

} // namespace popups::account
