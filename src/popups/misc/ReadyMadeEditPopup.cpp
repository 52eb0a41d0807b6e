/*
 * Shows a fixed notice that ready-made content is read-only, with the two steps to an editable
 * copy below it. init builds the base popup with one Close footer, fills the content box, then
 * connects the footer and two keys to a single action. That action arrives in
 * popupDialogActionHandler, which closes the popup, and dispose removes the handler before the
 * base is torn down.
 */
#include "popups/misc/ReadyMadeEditPopup.h"

#include "common/ui/Box.h"
#include "common/ui/Col.h"
#include "common/ui/Image.h"
#include "common/ui/Label.h"
#include "common/ui/Row.h"
#include "common/ui/Spacer.h"
#include "constants/KeyboardCodes.h"
#include "constants/Typography.h"
#include "language/LanguageManager.h"
#include "macros/Lang.h"
#include "managers/PopupManager.h"
#include "platform/Error.h"
#include "platform/Trace.h"

namespace popups::misc {

namespace {
// These texts have no text key: they read the same in every language.
std::string english(const std::string& text) { return macros::Lang::t(text, {"popups.misc.ReadyMadeEditPopup", "new"}); }
} // namespace

std::shared_ptr<ReadyMadeEditPopup> ReadyMadeEditPopup::create() {
    std::shared_ptr<ReadyMadeEditPopup> popup(new ReadyMadeEditPopup());
    popup->init();
    return popup;
}

void ReadyMadeEditPopup::init() {
    Options options;
    options.title = english("To have full Editable Rights");
    // The button carries CLOSE_ACTION, the same action the keys are bound to below, so button and
    // keys share one handler.
    options.footers = std::vector<PopupButtonDescriptor>{
        {.title = language::LanguageManager::t("Close", "76"), .action = CLOSE_ACTION, .width = 100}};
    Popup::init(WIDTH, HEIGHT, std::move(options));

    using constants::Typography;
    const auto& lang = Typography::LANG;
    // The fonts are looked up for the current language, although the notice itself stays English.
    const platform::TextFormat regular(Typography::getFontForLangFromMap(Typography::FONT_NAME, lang).getName(), 18,
                                       0x000000);
    const platform::TextFormat bold(Typography::getFontForLangFromMap(Typography::FONT_NAME_BOLD, lang).getName(), 18,
                                    0x000000);
    // Checked before the box is used and before the listener is added, so a failed build leaves
    // create by exception with no handler registered.
    if (!get_contentBox()) throw platform::Error("Context box not created");

    // Icon, gap and text take 40 + 16 + 347 = 403 of the row's 436; "spaceAround" shares out the
    // remaining 33. A wider text has to stay within that.
    const common::ui::Ordered::Items notice{
        common::ui::Image::create("assets:icon_info", false, 40.0, 88.0),
        common::ui::Spacer::create(16.0, 1.0),
        common::ui::Label::create(
            english("Ready Made Folders and files within them cannot be edited, moved, saved, deleted or exported"),
            regular, 347.0, 88.0)};
    const common::ui::Ordered::Items column{
        common::ui::Row::create(&notice, 436.0, 88.0, 0xF1FBFF, 1, 4, "spaceAround"),
        common::ui::Spacer::create(1.0, 32.0),
        common::ui::Label::create(english("To have full Editable Rights:"), bold, 426.0),
        common::ui::Spacer::create(1.0, 8.0),
        common::ui::Label::create(english("1. Open a Ready Made Practice\n2. Save As to any blue folder"), regular, 430.0)};
    get_contentBox()->set_content(common::ui::Col::create(&column, 436.0));

    // The listener goes in before the keys are bound, so the action has its handler by the time a
    // key can raise it.
    addEventListener(PopupEvent::ACTION, platform::listener(this, &ReadyMadeEditPopup::popupDialogActionHandler));
    createFocusManager();
    bindActionKey(CLOSE_ACTION, constants::KeyboardCodes::KEYBOARD_ESCAPE);
    bindActionKey(CLOSE_ACTION, constants::KeyboardCodes::KEYBOARD_RETURN);
}

// Every action is traced, but one other than CLOSE_ACTION has no further effect.
void ReadyMadeEditPopup::popupDialogActionHandler(PopupEvent& event) {
    platform::traceLine("onPopupDialogAction(): " + event.action);
    if (event.action == CLOSE_ACTION) managers::PopupManager::get_instance()->closePopup();
}

void ReadyMadeEditPopup::dispose() {
    removeEventListener(PopupEvent::ACTION, platform::listener(this, &ReadyMadeEditPopup::popupDialogActionHandler));
    Popup::dispose();
}

} // namespace popups::misc
