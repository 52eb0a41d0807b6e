/*
 * Builds the panel that tells how sending a support message ended, choosing mark, tint, padding
 * and text from one flag, and turns a click on its button into an event of its own. The panel
 * neither closes nor replaces itself: HelpMessagePopup listens for that event and decides what
 * comes next. The click listener lives from init to dispose, which the popup calls before it lets
 * go of the panel.
 */
#include "platform/MouseEvent.h"
#include "popups/help/HelpMessageInformation.h"

#include "common/ui/Image.h"
#include "common/ui/Label.h"
#include "common/ui/Spacer.h"
#include "constants/Typography.h"
#include "language/LanguageManager.h"
#include "popups/help/HelpStyle.h"

namespace popups::help {

using common::ui::Spacer;
using language::LanguageManager;

std::shared_ptr<HelpMessageInformation> HelpMessageInformation::create(bool success) {
    // The constructor is protected, so make_shared cannot reach it; init then fills the panel
    // before the caller gets it.
    std::shared_ptr<HelpMessageInformation> panel(new HelpMessageInformation());
    panel->init(success);
    return panel;
}

void HelpMessageInformation::init(bool success) {
    _okButton = common::ui::components::RoundedButton::create(
        LanguageManager::t("OK", "247"), HelpStyle::MESSAGE_BUTTON_WIDTH, HelpStyle::HEADER_HEIGHT,
        common::ui::components::RoundedButton::PRIMARY, constants::Typography::getLightRoundedButtonText());
    auto mark = common::ui::Image::create(success ? "assets:GreenTick" : "filelist:filedialog_close_icon.svg", true,
                                          HelpStyle::MESSAGE_POPUP_WIDTH, 90, 0, "center", "middle");
    // Only the cross is tinted here; the tick keeps the colours of its asset.
    if (!success) mark->set_color(HelpStyle::MESSAGE_INFO_ERROR);
    mark->set_paddingLeft(success ? -1 : 5);
    const std::string message =
        success ? LanguageManager::t("Message sent! We'll get back to you shortly.", "10199")
                : LanguageManager::t("An error occurred while sending the message.\nPlease try again later or contact via email.",
                                     "10200");
    auto label = common::ui::Label::create(message, HelpStyle::messageInformation(), HelpStyle::MESSAGE_POPUP_WIDTH, 100);
    // The failure text holds a line feed, which needs a multiline field; word wrap breaks longer
    // lines at the label's width.
    label->textField->setMultiline(true);
    label->textField->setWordWrap(true);
    const common::ui::Ordered::Items upper{mark, label};
    // The heights add up to 428 + 30 + 1 + 18 + 64 = 541, which fits the popup's 553. Mark and
    // label share one inner column, so the first box centres them as a pair.
    const common::ui::Ordered::Items items{
        common::ui::Box::create(common::ui::Col::create(&upper), HelpStyle::MESSAGE_POPUP_WIDTH, 428, 0, 1, 0, 0, "center",
                                "middle"),
        Spacer::create(1, 30), Spacer::create(HelpStyle::MESSAGE_POPUP_WIDTH, 1, HelpStyle::COLOR_GRAY),
        Spacer::create(1, 18),
        common::ui::Box::create(_okButton, HelpStyle::MESSAGE_POPUP_WIDTH, HelpStyle::MESSAGE_FOTTER_HEIGHT, 0, 1, 0, 0,
                                "center", "top")};
    Col::init(&items, {}, {}, 0, 1, 0, {}, {}, 0);
    _okButton->addEventListener(platform::MouseEvent::CLICK,
                                platform::listener(this, &HelpMessageInformation::okClickHandler));
}

void HelpMessageInformation::okClickHandler() { dispatchEvent(platform::Event(OK)); }

void HelpMessageInformation::dispose() {
    _okButton->removeEventListener(platform::MouseEvent::CLICK,
                                   platform::listener(this, &HelpMessageInformation::okClickHandler));
}

} // namespace popups::help
