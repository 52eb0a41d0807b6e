/*
 * Runs the first-start dialog as two pages in one content box: a language choice, then the terms
 * of use. init shows the language page, where picking a radio button loads that language at once.
 * Next stores the language and replaces the page with the terms, which are built only then so that
 * their texts come out in the chosen language. Accept stores the finished onboarding, closes the
 * dialog, offers the sign-in choices and asks for a new editor. Language callbacks from both pages
 * collect in languageIds_ and stay registered until dispose.
 */
#include "popups/onboarding/OnboardingPopup.h"

#include "common/ui/Box.h"
#include "common/ui/Col.h"
#include "common/ui/Label.h"
#include "common/ui/Row.h"
#include "common/ui/Spacer.h"
#include "common/ui/components/HtmlView.h"
#include "common/ui/components/RadioButton2.h"
#include "common/ui/components/RadioButton2Group.h"
#include "common/ui/components/RoundedButton.h"
#include "common/ui/components/ScrollContainer.h"
#include "constants/Typography.h"
#include "language/LanguageManager.h"
#include "managers/PopupManager.h"
#include "managers/ScreenFactory.h"
#include "platform/Assets.h"
#include "platform/MouseEvent.h"
#include "store/Store.h"
#include "utils/StringUtil.h"
#include "utils/Trace.h"

#include <algorithm>

namespace popups::onboarding {

namespace {

using language::LanguageManager;
using common::ui::components::RoundedButton;

// The heading, the subheading and GAP_SMALL add up to 75, which is STRIPES_TOP; change one of them
// and the stripes no longer line up with the language rows.
constexpr double HEADING_HEIGHT = 35, SUBHEADING_HEIGHT = 30, GAP_SMALL = 10, GAP = 15, NOTICE_GAP = 20;
constexpr double BUTTON_ROW_SIDE = 200, ACTION_WIDTH = 100, ACTION_HEIGHT = 30;
constexpr double CONTENT_PADDING_TOP = 15;
constexpr const char* NOTICE = "The changes will take full effect after the onboarding";
// Shown when the terms cannot be read: Accept must still be possible.
constexpr const char* TERMS_MISSING =
    "<div><p>The terms of use could not be shown. You can read them at any time under Help.</p></div>";

std::shared_ptr<RoundedButton> actionButton(const std::string& label) {
    return RoundedButton::create(utils::StringUtil::upperCase(label), ACTION_WIDTH, ACTION_HEIGHT);
}

// Centres by filling the row: 200 + 100 + 200 = 500, the page width. It holds for buttons of
// ACTION_WIDTH.
std::shared_ptr<common::ui::Row> centred(const std::shared_ptr<platform::DisplayObject>& button) {
    const common::ui::Ordered::Items items{common::ui::Spacer::create(BUTTON_ROW_SIDE, ACTION_HEIGHT), button,
                                           common::ui::Spacer::create(BUTTON_ROW_SIDE, ACTION_HEIGHT)};
    return common::ui::Row::create(&items, OnboardingPopup::PAGE_WIDTH, ACTION_HEIGHT);
}

// A missing key or a value that is not a string gives an empty string, so an incomplete language
// record does not stop the page from being built.
std::string codeOf(const language::LanguageRecord& record, const char* key) {
    const auto it = record.find(key);
    return it != record.end() && it->is_string() ? it->get<std::string>() : std::string();
}

} // namespace

// init must run after the shared_ptr owns the object: createLanguagePage calls shared_from_this,
// which throws std::bad_weak_ptr on an object without an owner.
std::shared_ptr<OnboardingPopup> OnboardingPopup::create() {
    std::shared_ptr<OnboardingPopup> popup(new OnboardingPopup());
    popup->init();
    return popup;
}

bool OnboardingPopup::isNotLive(const std::string& code) {
    return std::find(notLiveCodes.begin(), notLiveCodes.end(), code) != notLiveCodes.end();
}

void OnboardingPopup::init() {
    Options options;
    options.closable = false;
    options.showFooter = false;
    options.title = LanguageManager::t("Onboarding", "9912");
    Popup::init(WIDTH, HEIGHT, std::move(options));
    get_contentBox()->set_paddingTop(CONTENT_PADDING_TOP);
    get_contentBox()->set_content(createLanguagePage());
}

std::shared_ptr<platform::DisplayObject> OnboardingPopup::createLanguagePage() {
    auto manager = LanguageManager::getInstance();
    std::string code = manager->get_currentLanguageCode().value_or("EN");
    // A language that is not re-translated live cannot be the starting point, so the page falls
    // back to English and loads it. With "JA" current, code becomes "EN" and the English button is
    // the one preselected below.
    if (isNotLive(code)) {
        code = "EN";
        manager->loadMessages("EN", true);
    }
    // The callbacks hold the popup weakly. The popup owns the radio group and the group holds its
    // listener, so a strong pointer there would form a cycle and keep the dialog alive.
    std::weak_ptr<OnboardingPopup> self = std::static_pointer_cast<OnboardingPopup>(shared_from_this());
    languageIds_.push_back(LanguageManager::ll(
        [self] {
            if (auto popup = self.lock()) popup->set_title(LanguageManager::t("Onboarding", "9912"));
        },
        true, LanguageManager::instanceId()));

    // Without a language list the group stays empty and the page is still complete: blank rows
    // fill the list, and Next stores the current code.
    languageRadioButtonGroup = std::make_shared<common::ui::components::RadioButton2Group>(-1);
    languageRadioButtons.clear();
    codesByName_.clear();
    if (const auto& languages = manager->get_languages())
        for (const auto& record : *languages) {
            const std::string name = codeOf(record, "Name"), recordCode = codeOf(record, "Code");
            // onLanguageChange gets back from a button's label to its code through this map, so
            // names must be unique: of two records with the same name, the later code wins for
            // both buttons.
            codesByName_[name] = recordCode;
            // Languages that are not live get the text style for their own code; the others share
            // the style under "_".
            auto button = common::ui::components::RadioButton2::create(
                name, BUTTON_WIDTH, ROW_HEIGHT,
                constants::Typography::getOnboardingLanguage(isNotLive(recordCode) ? recordCode : "_"));
            button->setButtonMode(true);
            button->setUseHandCursor(true);
            if (recordCode == code) button->set_selected(true);
            languageRadioButtons.push_back(button);
            languageRadioButtonGroup->add(button);
        }

    common::ui::Ordered::Items rows;
    const std::size_t n = languageRadioButtons.size();
    // Rounds up, so the left column takes the odd entry and the list reads down the columns. With
    // 5 languages half is 3: the rows pair 0 with 3 and 1 with 4, and 2 stands beside a spacer.
    const std::size_t half = (n + n % 2) / 2;
    for (std::size_t i = 0; i < half; ++i) {
        const common::ui::Ordered::Items cells{
            languageRadioButtons[i], common::ui::Spacer::create(COLUMN_GAP, ROW_HEIGHT),
            i + half < n ? std::static_pointer_cast<platform::DisplayObject>(languageRadioButtons[i + half])
                         : common::ui::Spacer::create(EMPTY_CELL_WIDTH, ROW_HEIGHT)};
        rows.push_back(common::ui::Row::create(&cells, PAGE_WIDTH, ROW_HEIGHT));
    }
    // Pads short lists to MIN_ROWS so that the notice and Next keep their place: 5 languages give
    // 3 rows and 5 blank ones. More than 16 languages give more rows and no padding.
    for (std::size_t i = half; i < std::size_t(MIN_ROWS); ++i)
        rows.push_back(common::ui::Spacer::create(PAGE_WIDTH, ROW_HEIGHT));
    const std::size_t rowCount = rows.size();

    const common::ui::Ordered::Items noticeItems{
        common::ui::Spacer::create(PAGE_WIDTH, NOTICE_GAP),
        common::ui::Label::create(NOTICE, constants::Typography::getFormLabel(), {}, {}, 0, 1, 0, false, "center")};
    // Starts hidden and is shown by onLanguageChange. It must exist before the group's listener is
    // added, since that handler uses it without a check.
    notice_ = common::ui::Col::create(&noticeItems, PAGE_WIDTH);
    notice_->setVisible(false);
    // Added after the current language was preselected, so filling the group does not reach
    // onLanguageChange and load the messages again.
    languageRadioButtonGroup->addEventListener(platform::Event::CHANGE, [self] {
        if (auto popup = self.lock()) popup->onLanguageChange();
    });

    auto heading = common::ui::Label::create(LanguageManager::t("Welcome!", "9913"),
                                             constants::Typography::getOnboardingHeading(), PAGE_WIDTH, HEADING_HEIGHT);
    auto subheading = common::ui::Label::create(LanguageManager::t("Please select a preferred language", "9914"),
                                                constants::Typography::getOnboardingHeading2(), PAGE_WIDTH,
                                                SUBHEADING_HEIGHT);
    nextButton = actionButton(LanguageManager::t("Next", "9866"));
    nextButton->addEventListener(platform::MouseEvent::CLICK, platform::listener(this, &OnboardingPopup::onNextButton));

    common::ui::Ordered::Items items{heading, subheading, common::ui::Spacer::create(PAGE_WIDTH, GAP_SMALL)};
    items.insert(items.end(), rows.begin(), rows.end());
    items.push_back(notice_);
    items.push_back(common::ui::Spacer::create(PAGE_WIDTH, GAP));
    items.push_back(centred(nextButton));
    auto page = common::ui::Col::create(&items, PAGE_WIDTH, PAGE_HEIGHT);

    // Weak, because this callback outlives the page: after Next it is still registered, and labels
    // that went with the old page are then skipped.
    std::weak_ptr<common::ui::Label> weakHeading = heading, weakSub = subheading;
    std::weak_ptr<RoundedButton> weakNext = nextButton;
    languageIds_.push_back(LanguageManager::ll(
        [weakHeading, weakSub, weakNext] {
            if (auto h = weakHeading.lock()) h->set_caption(LanguageManager::t("Welcome!", "9913"));
            if (auto s = weakSub.lock()) s->set_caption(LanguageManager::t("Please select a preferred language", "9914"));
            if (auto b = weakNext.lock()) b->set_label(utils::StringUtil::upperCase(LanguageManager::t("Next", "9866")));
        },
        true, LanguageManager::instanceId()));

    auto& g = page->graphics();
    // Paints one stripe more than there are rows, so the band goes on below the list, where the
    // notice stands. With 8 rows the stripes start at 75, 110 and so on up to 355, and the first
    // and the last are light.
    for (std::size_t i = 0; i < rowCount + 1; ++i) {
        g.beginFill(i % 2 == 0 ? STRIPE_LIGHT : STRIPE_DARK, 1);
        g.drawRect(0, STRIPES_TOP + ROW_HEIGHT * double(i), PAGE_WIDTH, ROW_HEIGHT);
        g.endFill();
    }
    return page;
}

// Loads the picked language right away. "JA" shows the notice and loads without re-translating the
// screen; a live language hides the notice and lets the callbacks refresh the texts. No selection,
// or a label missing from the map, changes nothing.
void OnboardingPopup::onLanguageChange() {
    const auto& selected = languageRadioButtonGroup->selected;
    if (!selected) return;
    const auto it = codesByName_.find(selected->get_label());
    if (it == codesByName_.end()) return;
    const std::string chosen = it->second;
    notice_->setVisible(isNotLive(chosen));
    LanguageManager::getInstance()->loadMessages(chosen, !isNotLive(chosen));
}

std::shared_ptr<platform::DisplayObject> OnboardingPopup::createTermsAndConditions() {
    std::shared_ptr<common::ui::components::HtmlView> terms;
    // Reading the asset and building its view are both inside the try, so a failure in either is
    // traced and ends in the substitute text, with the rest of the page built as usual.
    try {
        const auto text = platform::Assets::getText(TERMS_ASSET);
        if (!text) throw std::runtime_error("cannot read " + std::string(TERMS_ASSET));
        terms = common::ui::components::HtmlView::create(*text, TERMS_WIDTH);
    } catch (const std::exception& e) {
        utils::trace(utils::here("OnboardingPopup", "createTermsAndConditions"), e.what());
        terms = common::ui::components::HtmlView::create(TERMS_MISSING, TERMS_WIDTH);
    }
    auto heading = common::ui::Label::create(LanguageManager::t("Terms & Conditions!", "9915"),
                                             constants::Typography::getOnboardingHeading(), PAGE_WIDTH, HEADING_HEIGHT);
    auto subheading = common::ui::Label::create(LanguageManager::t("Please scroll to the button", "9916"),
                                                constants::Typography::getOnboardingHeading2(), PAGE_WIDTH,
                                                SUBHEADING_HEIGHT);
    termsAndConditionScrollContainer = common::ui::components::ScrollContainer::create(PAGE_WIDTH, TERMS_HEIGHT);
    termsAndConditionScrollContainer->set_content(terms);
    acceptButton = actionButton(LanguageManager::t("Accept", "261"));
    acceptButton->addEventListener(platform::MouseEvent::CLICK,
                                   platform::listener(this, &OnboardingPopup::onAcceptButton));
    const common::ui::Ordered::Items items{heading,
                                           subheading,
                                           common::ui::Spacer::create(PAGE_WIDTH, GAP_SMALL),
                                           termsAndConditionScrollContainer,
                                           common::ui::Spacer::create(PAGE_WIDTH, GAP),
                                           centred(acceptButton)};
    std::weak_ptr<common::ui::Label> weakHeading = heading, weakSub = subheading;
    std::weak_ptr<RoundedButton> weakAccept = acceptButton;
    languageIds_.push_back(LanguageManager::ll(
        [weakHeading, weakSub, weakAccept] {
            if (auto h = weakHeading.lock()) h->set_caption(LanguageManager::t("Terms & Conditions!", "9915"));
            if (auto s = weakSub.lock()) s->set_caption(LanguageManager::t("Please scroll to the button", "9916"));
            if (auto b = weakAccept.lock()) b->set_label(utils::StringUtil::upperCase(LanguageManager::t("Accept", "261")));
        },
        true, LanguageManager::instanceId()));
    return common::ui::Col::create(&items, PAGE_WIDTH, PAGE_HEIGHT);
}

// Stores the language manager's current code, not the radio selection; the two agree because
// onLanguageChange loads each pick. The language must be settled before the terms page is built,
// as its texts are translated during the build.
void OnboardingPopup::onNextButton(platform::Event&) {
    const auto code = LanguageManager::getInstance()->get_currentLanguageCode().value_or("EN");
    store::Store::get_instance()->put("language", code);
    get_contentBox()->set_content(createTermsAndConditions());
}

void OnboardingPopup::onAcceptButton(platform::Event&) {
    // Stored before anything is closed or opened, so the screens that follow already find the
    // onboarding done.
    store::Store::get_instance()->put("onboarding", true);
    // This dialog, whatever another part put on top meanwhile.
    managers::PopupManager::get_instance()->closePopup(std::static_pointer_cast<Popup>(shared_from_this()));
    // After closePopup has disposed the dialog, the rest uses no members. If the factory returns
    // null or something other than a Popup, the sign-in choice is skipped and the editor still
    // opens.
    if (const auto choice = std::dynamic_pointer_cast<Popup>(managers::ScreenFactory::make(SIGN_IN_CHOICE_SCREEN)))
        managers::PopupManager::get_instance()->showPopup(choice);
    // Calling an empty std::function throws, hence the test: without the hook the dialog simply
    // ends here.
    if (Services::openEditor) Services::openEditor();
}

// Clearing the list makes a second call harmless, since no id is removed twice.
void OnboardingPopup::removeLanguageCallbacks() {
    for (const auto& id : languageIds_) LanguageManager::remove_ll(id);
    languageIds_.clear();
}

// acceptButton is null if the dialog goes away before Next was pressed, hence the checks.
// Callbacks and the radio group go before the base.
void OnboardingPopup::dispose() {
    if (nextButton)
        nextButton->removeEventListener(platform::MouseEvent::CLICK,
                                        platform::listener(this, &OnboardingPopup::onNextButton));
    if (acceptButton)
        acceptButton->removeEventListener(platform::MouseEvent::CLICK,
                                          platform::listener(this, &OnboardingPopup::onAcceptButton));
    removeLanguageCallbacks();
    if (languageRadioButtonGroup) languageRadioButtonGroup->dispose();
    Popup::dispose();
}

} // namespace popups::onboarding
