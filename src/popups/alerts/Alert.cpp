#include "popups/alerts/Alert.h"

#include "constants/KeyboardCodes.h"
#include "constants/Typography.h"
#include "language/LanguageManager.h"
#include "managers/PopupManager.h"
#include "utils/Trace.h"

namespace popups::alerts {
namespace {

constexpr int kDefaultButtonWidth = 100;

} // namespace

std::shared_ptr<Alert> Alert::create(const std::string& title, const std::string& message, Callback callback,
                                     const std::optional<std::string>& buttonTitle, std::optional<int> buttonWidth) {
    std::shared_ptr<Alert> alert(new Alert());
    alert->init(title, message, std::move(callback), buttonTitle, buttonWidth);
    return alert;
}

std::shared_ptr<Alert> Alert::show(const std::string& title, const std::string& message, Callback callback,
                                   const std::optional<std::string>& buttonTitle, std::optional<int> buttonWidth) {
    auto alert = create(title, message, std::move(callback), buttonTitle, buttonWidth);
    managers::PopupManager::get_instance()->showPopup(alert);
    return alert;
}

void Alert::init(const std::string& title, const std::string& message, Callback callback,
                 const std::optional<std::string>& buttonTitle, std::optional<int> buttonWidth) {
    _callback = std::move(callback);
    const std::string caption = buttonTitle ? *buttonTitle : language::LanguageManager::t("Close", "76");
    Options options;
    options.title = title;
    options.footers = std::vector<PopupButtonDescriptor>{
        {.title = caption, .action = _closeAction, .width = buttonWidth.value_or(kDefaultButtonWidth)}};
    Popup::init(WIDTH, HEIGHT, std::move(options));
    auto text = common::ui::Label::create(message, constants::Typography::getAlertMessage(), double(WIDTH),
                                          MESSAGE_HEIGHT);
    const common::ui::Ordered::Items items{text};
    get_contentBox()->set_content(common::ui::Col::create(&items, double(WIDTH), MESSAGE_HEIGHT));
    addEventListener(PopupEvent::ACTION, platform::listener(this, &Alert::onPopupDialogAction));
    createFocusManager();
    bindActionKey(_closeAction, constants::KeyboardCodes::KEYBOARD_ESCAPE);
    bindActionKey(_closeAction, constants::KeyboardCodes::KEYBOARD_RETURN);
}

void Alert::onPopupDialogAction(PopupEvent& event) {
    utils::trace(utils::here("Alert", "onPopupDialogAction"), "onPopupDialogAction(): " + event.action);
    if (event.action != _closeAction) return;
    const auto self = std::static_pointer_cast<Alert>(shared_from_this());
    managers::PopupManager::get_instance()->closePopup(self);
    if (_callback) _callback();
}

void Alert::dispose() {
    removeEventListener(PopupEvent::ACTION, platform::listener(this, &Alert::onPopupDialogAction));
    Popup::dispose();
}

} // namespace popups::alerts
