#include "popups/alerts/SaveFileAlert.h"

#include "common/ui/Spacer.h"
#include "common/ui/components/RoundedButton.h"
#include "constants/KeyboardCodes.h"
#include "constants/Typography.h"
#include "language/LanguageManager.h"
#include "managers/PopupManager.h"
#include "utils/Trace.h"

namespace popups::alerts {

std::shared_ptr<SaveFileAlert> SaveFileAlert::create(std::function<void()> callback) {
    std::shared_ptr<SaveFileAlert> alert(new SaveFileAlert());
    alert->init(std::move(callback));
    return alert;
}

void SaveFileAlert::init(std::function<void()> callback) {
    using language::LanguageManager;
    using constants::Typography;
    _callback = std::move(callback);
    Options options;
    options.title = LanguageManager::t("Save File Alert", "9935");
    options.footers = std::vector<PopupButtonDescriptor>{
        {.title = LanguageManager::t("Cancel", "73"), .action = CANCEL_ACTION,
         .semantic = common::ui::components::RoundedButton::OUTLINE},
        {.title = LanguageManager::t("No - Continue", "202"), .action = CONTINUE_ACTION}};
    Popup::init(WIDTH, HEIGHT, std::move(options));
    // Lines take the height of their text: a longer translation wraps instead of running under the next line.
    const auto hint = [](const std::string& html) {
        return common::ui::Label::create(html, Typography::getFormV2HintLeft(), TEXT_WIDTH, {}, 0, 1, 0, true);
    };
    const common::ui::Ordered::Items items{
        common::ui::Label::create(LanguageManager::t("Do you want to save changes you have made?", "9936"),
                                  Typography::getFormV2NoticeLeft(), TEXT_WIDTH),
        common::ui::Spacer::create(TEXT_WIDTH, LINE_HEIGHT),
        hint(LanguageManager::t("If <u>YES</u> press <b>Cancel</b> and the <b>Save icon</b>", "9937")),
        hint(LanguageManager::t("If <u>NO</u> press <b>No - Continue</b>", "9938"))};
    get_contentBox()->set_content(common::ui::Col::create(&items, TEXT_WIDTH));
    addEventListener(PopupEvent::ACTION, platform::listener(this, &SaveFileAlert::onPopupDialogAction));
    createFocusManager();
    bindActionKey(CONTINUE_ACTION, constants::KeyboardCodes::KEYBOARD_RETURN);
    bindActionKey(CANCEL_ACTION, constants::KeyboardCodes::KEYBOARD_ESCAPE);
}

void SaveFileAlert::onPopupDialogAction(PopupEvent& event) {
    utils::trace(utils::here("SaveFileAlert", "onPopupDialogAction"), "onPopupDialogAction(): " + event.action);
    const bool continuing = event.action == CONTINUE_ACTION;
    if (!continuing && event.action != CANCEL_ACTION) return;
    removeEventListener(PopupEvent::ACTION, platform::listener(this, &SaveFileAlert::onPopupDialogAction));
    // This box, not whatever dialog another part put on top meanwhile.
    const auto self = std::static_pointer_cast<SaveFileAlert>(shared_from_this());
    managers::PopupManager::get_instance()->closePopup(self);
    if (continuing && _callback) _callback();
}

void SaveFileAlert::dispose() {
    removeEventListener(PopupEvent::ACTION, platform::listener(this, &SaveFileAlert::onPopupDialogAction));
    Popup::dispose();
}

} // namespace popups::alerts
