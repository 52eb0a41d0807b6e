#include "platform/MouseEvent.h"
#include "popups/help/HelpMain.h"

#include "common/ui/Image.h"
#include "common/ui/Row.h"
#include "common/ui/Spacer.h"
#include "constants/Typography.h"
#include "language/LanguageManager.h"
#include "managers/PopupManager.h"
#include "managers/ToolTipManager.h"
#include "platform/Stage.h"
#include "platform/TextEvent.h"
#include "platform/TextField.h"
#include "popups/EditorAccess.h"
#include "popups/alerts/Alert.h"
#include "popups/alerts/SaveFileAlert.h"
#include "popups/help/HelpStyle.h"
#include "popups/help/HelpText.h"
#include "popups/help/LocalDataReset.h"
#include "utils/StringUtil.h"

namespace popups::help {

using common::ui::Spacer;
using common::ui::components::RoundedButton;
using language::LanguageManager;

namespace {

std::shared_ptr<common::ui::Box> rule(double width) { return Spacer::create(width, 1, HelpMain::LINE_COLOR); }

} // namespace

std::shared_ptr<HelpMain> HelpMain::create(double width, double height, const std::optional<FaqList>& faqs) {
    std::shared_ptr<HelpMain> page(new HelpMain());
    page->init(width, height, faqs);
    return page;
}

std::shared_ptr<common::ui::components::form::RoundedTextInput> HelpMain::createSearchInput() {
    auto input = common::ui::components::form::RoundedTextInput::create(
        HelpStyle::FAQ_WIDTH, common::ui::components::form::RoundedTextInput::DEFAULT_HEIGHT, "left",
        "help:help_search.svg", 2, false);
    input->set_placeholder(LanguageManager::t("Search", "578"));
    return input;
}

std::shared_ptr<RoundedButton> HelpMain::createHelpButton(const std::string& caption, double width) {
    const auto make = [&](double w) {
        return RoundedButton::create(caption, w, HelpStyle::HEADER_HEIGHT, RoundedButton::GREY_OUTLINE,
                                     HelpStyle::helpWhiteButton(), {}, false);
    };
    // A longer translation widens the button instead of running over its outline.
    auto fitted = make(0);
    if (fitted->width() > width) return fitted;
    fitted->destroy();
    return make(width);
}

std::shared_ptr<RoundedButton> HelpMain::createRightPanelButton(const std::string& caption) {
    return RoundedButton::create(caption, 225, HelpStyle::HEADER_HEIGHT, RoundedButton::PRIMARY,
                                 HelpStyle::helpButton(), {}, false);
}

void HelpMain::init(double width, double height, const std::optional<FaqList>& faqs) {
    _faqList.clear();
    _faqInput = createSearchInput();
    _faqButton = createHelpButton(LanguageManager::t("See All FAQs", "10187"), 114);
    _deleteCacheButton = createHelpButton(LanguageManager::t("Restart App", "20036"), 112);
    _messageButton = createRightPanelButton(LanguageManager::t("Send us a Message", "10185"));

    _messageButton->addEventListener(platform::MouseEvent::CLICK, platform::listener(this, &HelpMain::messageButtonHandler));
    _deleteCacheButton->addEventListener(platform::MouseEvent::CLICK,
                                         platform::listener(this, &HelpMain::deleteCacheButtonHandler));
    _faqButton->addEventListener(platform::MouseEvent::CLICK, platform::listener(this, &HelpMain::faqButtonHandler));
    _faqInput->textField()->addEventListener(platform::Event::CHANGE, platform::listener(this, &HelpMain::textInputHandler));

    auto title = common::ui::Label::create(LanguageManager::t("Help", "211"), HelpStyle::helpHeader(), {},
                                           HelpStyle::HEADER_HEIGHT);
    _note = createNote();
    const common::ui::Ordered::Items inner{_note, Spacer::create(17, 1), _deleteCacheButton};
    const common::ui::Ordered::Items header{title, common::ui::Row::create(&inner, {}, HelpStyle::HEADER_HEIGHT)};
    auto headerRow = common::ui::Row::create(&header, width, HelpStyle::HEADER_HEIGHT, 0, 1, 0, "spaceBetween");

    common::ui::Ordered::Items left;
    if (faqs) {
        left = {common::ui::Label::create(LanguageManager::t("Search for common issues", "10189"), HelpStyle::subHeader(),
                                          {}, 21),
                Spacer::create(1, 18), _faqInput, Spacer::create(1, 12), createFAQ(*faqs), Spacer::create(1, 12),
                _faqButton};
    } else {
        auto offline = HelpStyle::mainFormat();
        left = {common::ui::Label::create(LanguageManager::t("FAQ (Internet required)", "10192"), offline)};
    }
    const common::ui::Ordered::Items body{common::ui::Col::create(&left), createRightPanel()};
    auto bodyRow = common::ui::Row::create(&body, width, {}, 0, 1, 0, "spaceBetween");

    const common::ui::Ordered::Items page{headerRow, Spacer::create(1, 24), rule(width), Spacer::create(1, 24), bodyRow};
    Col::init(&page, width, height, 0, 1, 0, {}, {}, 0);
}

std::shared_ptr<platform::DisplayObject> HelpMain::createNote() {
    auto label = common::ui::Label::create(LanguageManager::t("Has an unknown error occurred?", "10188"),
                                           HelpStyle::noteFormat(), {}, HelpStyle::HEADER_HEIGHT);
    label->set_paddingTop(0.5);
    const common::ui::Ordered::Items items{label, Spacer::create(12, 1), createSmallHelpIcon(HelpStyle::HEADER_HEIGHT)};
    auto row = common::ui::Row::create(&items);
    if (auto* tips = managers::ToolTipManager::getInstance())
        tips->add(row, LanguageManager::t("1. To resolve the issue, press the Restart App button below", "20033") + "\n" +
                           LanguageManager::t("2. Vellora will close", "20034") + "\n" +
                           LanguageManager::t("3. Open Vellora and login", "20035"));
    return row;
}

std::shared_ptr<common::ui::Image> HelpMain::createSmallHelpIcon(double height) {
    auto icon = common::ui::Image::create("help:help_info.svg", true, 15, height);
    icon->set_color(0x000000);
    return icon;
}

std::shared_ptr<platform::DisplayObject> HelpMain::createFAQ(const FaqList& faqs) {
    auto column = common::ui::Col::create();
    for (std::size_t i = 0; i < faqs.size() && i < FAQ_LIMIT; ++i) {
        auto label = common::ui::Label::create(faqText(faqs[i], "Question"), HelpStyle::subHeader(), HelpStyle::FAQ_WIDTH,
                                               54, 0, 1, 0, false, "left", "middle");
        label->textField->setWordWrap(true);
        label->setButtonMode(true);
        label->addEventListener(platform::MouseEvent::CLICK, platform::listener(this, &HelpMain::faqLabelClickHandler));
        _faqList.push_back(label);
        column->addItem(label, false);
        if (i != FAQ_LIMIT - 1) column->addItem(rule(HelpStyle::FAQ_WIDTH), false);
    }
    column->reorder();
    return column;
}

std::shared_ptr<platform::DisplayObject> HelpMain::createRightPanel() {
    const common::ui::Ordered::Items items{
        createRightBox("help:help_info.svg", LanguageManager::t("Need more help?", "10190"), _messageButton),
        Spacer::create(1, 18)};
    return common::ui::Col::create(&items, 312, 0);
}

std::shared_ptr<platform::DisplayObject> HelpMain::createRightBox(const std::string& icon, const std::string& title,
                                                                  const std::shared_ptr<platform::DisplayObject>& button) {
    auto image = common::ui::Image::create(icon, false, 252, 45, 0, "left", "middle");
    image->set_paddingLeft(5);
    platform::TextFormat titleFormat(constants::Typography::get_fontName(), 22, 0x000000);
    titleFormat.bold = true;
    titleFormat.align = "center";
    auto heading = common::ui::Label::create(title, titleFormat, 252, 54);
    const common::ui::Ordered::Items items{Spacer::create(1, 6), image, heading,
                                           common::ui::Box::create(button, 252, 28, 0, 1, 0, 0, "center", "middle")};
    auto box = common::ui::Box::create(common::ui::Col::create(&items), 312, 189, 0, 1, 3, 0, "center", "middle");
    box->lineStyle(1, LINE_COLOR);
    return box;
}

void HelpMain::messageButtonHandler() { dispatchEvent(platform::Event(OPEN_MESSAGE)); }

void HelpMain::faqButtonHandler() { gotoFAQ(std::nullopt); }

void HelpMain::faqLabelClickHandler(platform::Event& event) {
    auto* label = dynamic_cast<common::ui::Label*>(event.currentTarget());
    if (label) gotoFAQ(label->textField->text());
}

void HelpMain::resetSearchField() {
    _faqInput->hintTextInput()->setVisible(true);
    _faqInput->textField()->setText("");
    _faqInput->textInputChange();
}

void HelpMain::gotoFAQ(const std::optional<std::string>& text) {
    if (auto* stage = this->stage()) stage->setFocus(static_cast<platform::InteractiveObject*>(nullptr));
    dispatchEvent(platform::TextEvent(OPEN_FAQ, false, false, text.value_or("")));
    resetSearchField();
}

void HelpMain::searchFAQ(const std::string& text) {
    if (auto* stage = this->stage()) stage->setFocus(static_cast<platform::InteractiveObject*>(nullptr));
    dispatchEvent(platform::TextEvent(SEARCH_FAQ, false, false, text));
    resetSearchField();
}

void HelpMain::textInputHandler() {
    const std::string text = _faqInput->textField()->text();
    if (trimmed(text).empty()) return;
    searchFAQ(text);
}

void HelpMain::deleteCacheButtonHandler() {
    std::weak_ptr<HelpMain> self = sharedAs<HelpMain>();
    const auto editor = EditorAccess::current();
    if (editor && editor->hasUnsavedChanges()) {
        managers::PopupManager::get_instance()->showPopup(alerts::SaveFileAlert::create([self] {
            if (auto page = self.lock()) page->checkPendingThenReset();
        }));
        return;
    }
    checkPendingThenReset();
}

void HelpMain::checkPendingThenReset() {
    const auto pending = LocalDataReset::pendingCloudChanges();
    if (pending == 0) return deleteCache();
    std::weak_ptr<HelpMain> self = sharedAs<HelpMain>();
    managers::PopupManager::get_instance()->showPopup(PendingChangesAlert::create(pending, [self] {
        if (auto page = self.lock()) page->deleteCache();
    }));
}

void HelpMain::deleteCache() {
    const auto outcome = LocalDataReset::run();
    if (outcome.notRun) {
        alerts::Alert::show("Reset not done",
                            "The local data was not reset: nothing was deleted.\n" + *outcome.notRun);
        return;
    }
    if (outcome.left.empty()) return LocalDataReset::exit();
    std::string list;
    for (const auto& path : outcome.left) list += "\n" + path;
    auto alert = alerts::Alert::show("Reset incomplete",
                                     "These files could not be deleted; remove them by hand before the next start:" +
                                         list,
                                     nullptr, language::LanguageManager::t("Close", "76"));
    alert->addEventListener(platform::Event::REMOVED_FROM_STAGE, [] { LocalDataReset::exit(); });
}

void HelpMain::destroy() {
    _messageButton->destroy();
    _deleteCacheButton->destroy();
    _faqButton->destroy();
    _messageButton->removeEventListener(platform::MouseEvent::CLICK, platform::listener(this, &HelpMain::messageButtonHandler));
    _deleteCacheButton->removeEventListener(platform::MouseEvent::CLICK,
                                            platform::listener(this, &HelpMain::deleteCacheButtonHandler));
    _faqButton->removeEventListener(platform::MouseEvent::CLICK, platform::listener(this, &HelpMain::faqButtonHandler));
    _faqInput->textField()->removeEventListener(platform::Event::CHANGE,
                                                platform::listener(this, &HelpMain::textInputHandler));
    for (const auto& label : _faqList)
        label->removeEventListener(platform::MouseEvent::CLICK, platform::listener(this, &HelpMain::faqLabelClickHandler));
    _faqList.clear();
    if (auto* tips = managers::ToolTipManager::getInstance()) tips->remove(_note);
    removeAllItems();
}

} // namespace popups::help
