/*
 * Builds the account page with its two legal links and opens the matching text when one is
 * clicked. setup makes both links through one helper and places them in a centred row. A click
 * reads the asset and hands its text to a license popup; a failed read still opens the popup, with
 * a notice in place of the text.
 */
#include "popups/settings/account/Account.h"

#include "common/ui/Col.h"
#include "common/ui/Label.h"
#include "common/ui/Row.h"
#include "common/ui/Spacer.h"
#include "constants/Typography.h"
#include "language/LanguageManager.h"
#include "managers/PopupManager.h"
#include "platform/Assets.h"
#include "platform/MouseEvent.h"
#include "popups/license/GenericLicensePopup.h"
#include "utils/Trace.h"

#include <cmath>

namespace popups::settings::account {

using language::LanguageManager;

namespace {

// Shown in the viewer when a legal text cannot be read, so the page never opens an empty viewer.
constexpr const char* TEXT_MISSING =
    "<div><p>This text could not be shown. Please reinstall the program to restore it.</p></div>";

} // namespace

// Creates and sizes the page but leaves it without links; setup must follow once the page is in
// its tab.
std::shared_ptr<Account> Account::create(std::shared_ptr<platform::DisplayObject> content, double width,
                                         double height) {
    std::shared_ptr<Account> page(new Account());
    page->init(std::move(content), width, height);
    return page;
}

void Account::init(std::shared_ptr<platform::DisplayObject> content, double width, double height) {
    SettingsBox::init(std::move(content), width, height);
    // Takes the left padding off twice, keeping the same margin on the right: 1000 - 2 * 32 = 936.
    panelWidth = width - 2 * PADDING_LEFT;
    panelHeight = height;
}

// The handler is a member function pointer, so both links share this code and differ only in
// caption and action.
std::shared_ptr<common::ui::Label> Account::makeLink(const std::string& caption,
                                                     void (Account::*handler)(platform::Event&)) {
    auto link = common::ui::Label::create(caption, constants::Typography::getTermsAndConditionsLink(), {},
                                          LINK_HEIGHT);
    link->setButtonMode(true);
    link->setUseHandCursor(true);
    // With its children closed to the mouse, the label itself is the target of a click on its
    // text, and the hand cursor holds over the whole link.
    link->setMouseChildren(false);
    link->addEventListener(platform::MouseEvent::CLICK, platform::listener(this, handler));
    return link;
}

void Account::setup() {
    set_horizontalAlignment("left");
    set_verticalAlignment("top");
    set_paddingLeft(PADDING_LEFT);
    termsLink_ = makeLink(LanguageManager::t("Terms & Conditions", "132"), &Account::onLabelTermsConditionsClicked);
    privacyLink_ = makeLink(LanguageManager::t("Privacy Policy", "133"), &Account::onLabelPrivacyPolicyClicked);
    const common::ui::Ordered::Items links{termsLink_, common::ui::Spacer::create(LINK_GAP, LINK_HEIGHT),
                                           privacyLink_};
    legalContainer = common::ui::Row::create(&links, ROW_WIDTH, {}, 0, 1, 0, "start");
    // Needs the finished row, because its width is read here. In a 936-pixel panel a row 300 wide
    // gets x = 468 - 150 = 318.
    legalContainer->setX(panelWidth / 2 - legalContainer->width() / 2);
    const common::ui::Ordered::Items items{legalContainer};
    set_content(common::ui::Col::create(&items, std::trunc(panelWidth), std::trunc(panelHeight)));
}

std::string Account::readLegalText(const std::string& path) {
    // A folder in the file's place reads as empty: nothing to show either.
    if (auto text = platform::Assets::getText(path); text && !text->empty()) return *text;
    // Reached for a missing file as well as an empty one; the trace names the path, since the
    // notice shown to the user does not.
    utils::trace(utils::here("Account", "readLegalText"), "cannot read " + path);
    return TEXT_MISSING;
}

// The text is read anew on every click and nothing is cached, so a restored file shows up at the
// next click without rebuilding the page.
void Account::openViewer(const std::string& title, const std::string& path) {
    managers::PopupManager::get_instance()->showPopup(
        popups::license::GenericLicensePopup::create(title, readLegalText(path)));
}

void Account::onLabelTermsConditionsClicked(platform::Event&) {
    // The viewer's title has its own message key, apart from the link's "132", and is translated
    // at the click, so it follows a language switch that the link caption does not.
    openViewer(LanguageManager::t("Terms & Conditions!", "9915"), TERMS_ASSET);
}

void Account::onLabelPrivacyPolicyClicked(platform::Event&) {
    // Here the title shares key "133" with the link, so changing that message changes both places.
    openViewer(LanguageManager::t("Privacy Policy", "133"), PRIVACY_ASSET);
}

} // namespace popups::settings::account
