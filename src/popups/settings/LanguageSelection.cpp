/*
 * Builds the language page, tracks which row is picked and saves the choice. Creation only fixes
 * the panel size; setup then makes the controls, fills the list, selects the running language and
 * registers the listeners, so it must run before a click can have an effect. A click on a row just
 * hides the information line, while Save reads the selected row and either switches the language
 * now or stores it under a separate key for the next start. Leaving the stage takes the listeners
 * and the language callback away again.
 */
#include "popups/settings/LanguageSelection.h"

#include "common/ui/Col.h"
#include "common/ui/Label.h"
#include "common/ui/Row.h"
#include "common/ui/Spacer.h"
#include "common/ui/components/RoundedButton.h"
#include "language/LanguageManager.h"
#include "platform/MouseEvent.h"
#include "platform/Tween.h"
#include "popups/settings/LanguageSelectionList.h"
#include "popups/settings/LanguageSelectionListItem.h"
#include "store/Store.h"
#include "utils/StringUtil.h"

#include <cmath>

namespace popups::settings {

using language::LanguageManager;

std::shared_ptr<LanguageSelection> LanguageSelection::create(std::shared_ptr<platform::DisplayObject> content,
                                                             double width, double height) {
    std::shared_ptr<LanguageSelection> page(new LanguageSelection());
    page->init(std::move(content), width, height);
    return page;
}

// The inner width leaves out the padding on both sides: a 1000-pixel page gives 1000 - 2 * 64 =
// 872. The height is kept whole, so at 600 the list gets 600 * 0.6 = 360 pixels.
void LanguageSelection::init(std::shared_ptr<platform::DisplayObject> content, double width, double height) {
    SettingsBox::init(std::move(content), width, height);
    panelWidth = width - 2 * PADDING;
    panelHeight = height;
}

// The whole code is compared after upper-casing, so "ja" and "Ja" match, but a longer code that
// merely begins with "zh" does not.
bool LanguageSelection::appliesAtNextStart(const std::string& code) {
    const std::string upper = utils::StringUtil::upperCase(code);
    return upper == "JA" || upper == "ZH";
}

void LanguageSelection::setup(const std::vector<LanguageEntry>& entries) {
    set_horizontalAlignment("left");
    set_verticalAlignment("top");
    setAllPaddings(PADDING);

    const double columnWidth = std::trunc(panelWidth);
    list_ = LanguageSelectionList::create(panelWidth, panelHeight * LIST_HEIGHT_SHARE);
    heading_ = common::ui::Label::create(LanguageManager::t("Select Language", "107"), getHeadingTextFormat(),
                                         HEADING_WIDTH, HEADING_HEIGHT);
    saveButton = common::ui::components::RoundedButton::create(LanguageManager::t("Save", "86"), SAVE_WIDTH,
                                                               SAVE_HEIGHT);
    // With "spaceBetween" the two items go to opposite ends of the row: heading on the left, Save
    // on the right.
    const common::ui::Ordered::Items top{heading_, saveButton};
    auto topRow = common::ui::Row::create(&top, columnWidth, {}, 0, 1, 0, "spaceBetween");
    infoLine_ = common::ui::Label::create(LanguageManager::t(INFO_TEXT, std::to_string(INFO_KEY)),
                                          getPageTextFormat(INFO_SIZE, true));
    const common::ui::Ordered::Items items{topRow, common::ui::Spacer::create(panelWidth, GAP_ABOVE_LIST), list_,
                                           common::ui::Spacer::create(panelWidth, GAP_BELOW_LIST), infoLine_};
    auto column = common::ui::Col::create(&items, columnWidth, std::trunc(panelHeight));

    list_->addEventListener(platform::Event::COMPLETE, platform::listener(this, &LanguageSelection::onRowClicked));
    infoLine_->setVisible(false);
    saveButton->addEventListener(platform::MouseEvent::CLICK, platform::listener(this, &LanguageSelection::onSave));

    // The language callback is held outside the page, so it gets weak pointers: shared ones would
    // keep both controls alive for as long as it stays registered. The id it returns is needed to
    // unregister it in onRemovedFromStage.
    std::weak_ptr<common::ui::Label> weakHeading = heading_;
    std::weak_ptr<common::ui::components::RoundedButton> weakSave = saveButton;
    languageId_ = LanguageManager::ll(
        [weakHeading, weakSave] {
            if (auto heading = weakHeading.lock()) heading->set_caption(LanguageManager::t("Select Language", "107"));
            if (auto save = weakSave.lock()) save->set_label(LanguageManager::t("Save", "86"));
        },
        true, LanguageManager::instanceId());

    list_->setEntries(entries);
    // Without a current language the loop does not run and no row is preselected. The comparison
    // is exact, an entry without a code never matches, and the first of several equal codes wins.
    const auto current = LanguageManager::getInstance()->get_currentLanguageCode();
    for (std::size_t i = 0; current && i < entries.size(); ++i)
        if (entries[i].code == *current) {
            list_->set_selectedIndex(static_cast<int>(i));
            break;
        }

    set_content(column);
    addEventListener(platform::Event::REMOVED_FROM_STAGE,
                     platform::listener(this, &LanguageSelection::onRemovedFromStage));
}

// The fade is stopped before hiding, so no running tween goes on changing the alpha of a line that
// belongs to the previous choice.
void LanguageSelection::onRowClicked() {
    platform::Tween::stop(infoLine_);
    infoLine_->setVisible(false);
}

void LanguageSelection::onSave() {
    const auto row = std::dynamic_pointer_cast<LanguageSelectionListItem>(list_->get_selectedItem());
    // No row: the current language is not on offer, and nothing was chosen.
    if (!row || !row->get_data().code) return;
    const std::string code = *row->get_data().code;
    auto store = store::Store::get_instance();
    // A deferred choice leaves LANGUAGE_KEY and the loaded messages as they are. Saving "ja" and
    // then "de" first writes "ja" under "language_next"; the second save writes "de" under
    // "language", removes "language_next" and loads the "de" messages.
    if (appliesAtNextStart(code)) {
        store->put(LANGUAGE_NEXT_KEY, code);
        showInfoLine(code);
        return;
    }
    store->put(LANGUAGE_KEY, code);
    // An earlier deferred choice would otherwise win at the next start.
    if (store->has(LANGUAGE_NEXT_KEY)) store->remove(LANGUAGE_NEXT_KEY);
    LanguageManager::getInstance()->loadMessages(code);
}

void LanguageSelection::showInfoLine(const std::string& code) {
    // The chosen code is passed along, so the message is requested for the language just picked
    // and not for the one still running.
    infoLine_->set_caption(LanguageManager::getInstance()->getTranslation(INFO_TEXT, code, INFO_KEY));
    infoLine_->setVisible(true);
    // Alpha goes back to 0 on each save, so the fade to 1 starts from the beginning even when the
    // line was already showing.
    infoLine_->setAlpha(0);
    platform::Tween::to(infoLine_, FADE_SECONDS, {{"alpha", 1}});
}

void LanguageSelection::onRemovedFromStage() {
    removeEventListener(platform::Event::REMOVED_FROM_STAGE,
                        platform::listener(this, &LanguageSelection::onRemovedFromStage));
    // The controls exist only after setup, hence the null checks. Clearing languageId_ at the end
    // keeps a repeated call from unregistering the same id twice.
    if (saveButton)
        saveButton->removeEventListener(platform::MouseEvent::CLICK, platform::listener(this, &LanguageSelection::onSave));
    if (list_)
        list_->removeEventListener(platform::Event::COMPLETE, platform::listener(this, &LanguageSelection::onRowClicked));
    if (infoLine_) platform::Tween::stop(infoLine_);
    if (languageId_) LanguageManager::remove_ll(*languageId_);
    languageId_.reset();
}

} // namespace popups::settings
