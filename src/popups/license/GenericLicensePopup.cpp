/*
 * Lays a legal text out as one fixed column, with a heading, a hint, the scrollable HTML and an
 * Accept button, and closes itself when Accept is pressed. create makes the object and runs init,
 * which sets up the base popup first because the column goes into the content box of that base.
 * From then on a language callback keeps the hint and the button label translated. dispose takes
 * back the click listener and the callback before the base is torn down.
 */
#include "popups/license/GenericLicensePopup.h"

#include "common/ui/Col.h"
#include "common/ui/Label.h"
#include "common/ui/Row.h"
#include "common/ui/Spacer.h"
#include "common/ui/components/HtmlView.h"
#include "common/ui/components/RoundedButton.h"
#include "common/ui/components/ScrollContainer.h"
#include "constants/Typography.h"
#include "language/LanguageManager.h"
#include "managers/PopupManager.h"
#include "platform/MouseEvent.h"
#include "utils/StringUtil.h"

namespace popups::license {

using common::ui::Spacer;
using language::LanguageManager;

namespace {

constexpr double GAP_TOP = 15, GAP_HINT = 10, GAP_TEXT = 15;

// Used by the first build and by the language callback, so a language switch gives the same
// wording and the same upper case as a fresh popup.
std::string hintText() { return LanguageManager::t("Please scroll to the button", "9916"); }
std::string acceptText() { return utils::StringUtil::upperCase(LanguageManager::t("Accept", "261")); }

} // namespace

// Two steps, because the object has to be owned by a shared_ptr before onAcceptButton can call
// shared_from_this.
std::shared_ptr<GenericLicensePopup> GenericLicensePopup::create(const std::string& title, const std::string& html) {
    std::shared_ptr<GenericLicensePopup> popup(new GenericLicensePopup());
    popup->init(title, html);
    return popup;
}

void GenericLicensePopup::init(const std::string& title, const std::string& html) {
    Options options;
    options.closable = false;
    options.showFooter = false;
    options.title = title;
    Popup::init(WIDTH, HEIGHT, std::move(options));
    set_title(title);
    get_contentBox()->set_content(createContent(title, html));
}

std::shared_ptr<platform::DisplayObject> GenericLicensePopup::createContent(const std::string& title,
                                                                           const std::string& html) {
    auto text = common::ui::components::HtmlView::create(html, TEXT_WIDTH);
    heading_ = common::ui::Label::create(title, constants::Typography::getOnboardingHeading(), COLUMN_WIDTH,
                                         HEADING_HEIGHT);
    hint_ = common::ui::Label::create(hintText(), constants::Typography::getOnboardingHeading2(), COLUMN_WIDTH,
                                      HINT_HEIGHT);
    termsAndConditionScrollContainer = common::ui::components::ScrollContainer::create(COLUMN_WIDTH, SCROLL_HEIGHT);
    acceptButton = common::ui::components::RoundedButton::create(acceptText(), ACCEPT_WIDTH, ACCEPT_HEIGHT);
    // The side spacers centre the button under "start" alignment: 260 + 100 + 260 = 620, the
    // column width. Change ACCEPT_WIDTH and ACCEPT_SIDE together.
    const common::ui::Ordered::Items buttonItems{Spacer::create(ACCEPT_SIDE, ACCEPT_HEIGHT), acceptButton,
                                                 Spacer::create(ACCEPT_SIDE, ACCEPT_HEIGHT)};
    auto buttonRow = common::ui::Row::create(&buttonItems, COLUMN_WIDTH, ACCEPT_HEIGHT, 0, 1, 0, "start");
    // The heights add up to 15 + 35 + 30 + 10 + 375 + 15 + 30 = 510, which leaves 20 of
    // COLUMN_HEIGHT; a taller scroll view has to fit in that.
    const common::ui::Ordered::Items items{Spacer::create(COLUMN_WIDTH, GAP_TOP),
                                           heading_,
                                           hint_,
                                           Spacer::create(COLUMN_WIDTH, GAP_HINT),
                                           termsAndConditionScrollContainer,
                                           Spacer::create(COLUMN_WIDTH, GAP_TEXT),
                                           buttonRow};
    auto column = common::ui::Col::create(&items, COLUMN_WIDTH, COLUMN_HEIGHT, 0, 1, 0, "start");
    termsAndConditionScrollContainer->set_content(text);
    acceptButton->addEventListener(platform::MouseEvent::CLICK,
                                   platform::listener(this, &GenericLicensePopup::onAcceptButton));

    // The heading keeps the title as given; the hint and Accept follow the language.
    std::weak_ptr<common::ui::Label> weakHint = hint_;
    std::weak_ptr<common::ui::components::RoundedButton> weakAccept = acceptButton;
    // The id is the handle for remove_ll in dispose. There is room for one, so running
    // createContent twice would lose the first id and leave its callback registered.
    languageId_ = LanguageManager::ll(
        [weakHint, weakAccept] {
            if (auto hint = weakHint.lock()) hint->set_caption(hintText());
            if (auto accept = weakAccept.lock()) accept->set_label(acceptText());
        },
        true, LanguageManager::instanceId());
    return column;
}

// Closing is all that happens here: the popup neither stores the acceptance nor reports it to a
// caller.
void GenericLicensePopup::onAcceptButton(platform::Event&) {
    // This viewer, whatever was put on top of it meanwhile.
    managers::PopupManager::get_instance()->closePopup(std::static_pointer_cast<Popup>(shared_from_this()));
}

// The listener is named by the same object and method as in createContent, so it matches the one
// added. Resetting the id keeps a repeated dispose from removing the callback twice.
void GenericLicensePopup::dispose() {
    if (acceptButton)
        acceptButton->removeEventListener(platform::MouseEvent::CLICK,
                                          platform::listener(this, &GenericLicensePopup::onAcceptButton));
    if (languageId_) LanguageManager::remove_ll(*languageId_);
    languageId_.reset();
    Popup::dispose();
}

} // namespace popups::license
