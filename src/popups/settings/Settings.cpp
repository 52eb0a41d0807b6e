/*
 * Assembles the settings popup and keeps a class-wide record of the popups that are open. init
 * registers the popup, creates the tabs, reads the language catalogue and then places and sets up
 * the three pages in turn. A language callback renames the tabs for as long as the popup lives,
 * and dispose undoes both the registration and the callback before the base closes down.
 */
#include "popups/settings/Settings.h"

#include "language/LanguageManager.h"
#include "popups/PopupTabButton.h"
#include "popups/settings/About.h"
#include "popups/settings/LanguageSelection.h"
#include "popups/settings/account/Account.h"

namespace popups::settings {

using language::LanguageManager;

namespace {

struct TabText {
    const char* id;
    const char* title;
    const char* key;
};

// One table serves both building and renaming, so a tab's id, title and message key cannot drift
// apart. Its order is the order in which the tabs are handed to the popup.
constexpr TabText TABS[] = {{Settings::ACCOUNT_TAB, "Account", "9987"},
                            {Settings::LANGUAGE_TAB, "Language", "9989"},
                            {Settings::ABOUT_TAB, "About", "212"}};

// A missing key and a value that is not a string give the same result, nullopt: a record whose
// "Code" is the number 7 counts as having no code.
std::optional<std::string> textOf(const language::LanguageRecord& record, const char* key) {
    const auto it = record.find(key);
    if (it == record.end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
}

} // namespace

std::shared_ptr<Settings> Settings::create() {
    // init calls shared_from_this, which needs a shared_ptr that already owns the object, so this
    // work cannot move into the constructor.
    std::shared_ptr<Settings> popup(new Settings());
    popup->init();
    return popup;
}

std::shared_ptr<Settings> Settings::getInstance() {
    // Searches from the newest entry back and skips popups that are already gone. With A opened
    // before B it returns B, and A again once B is disposed.
    for (auto it = _instances.rbegin(); it != _instances.rend(); ++it)
        if (auto popup = it->lock()) return popup;
    return nullptr;
}

void Settings::init() {
    std::erase_if(_instances, [](const std::weak_ptr<Settings>& entry) { return entry.expired(); });
    _instances.push_back(std::static_pointer_cast<Settings>(shared_from_this()));
    Options options;
    options.showFooter = false;
    options.tabs.emplace();
    for (const auto& tab : TABS) {
        PopupTabDescriptor descriptor;
        descriptor.id = tab.id;
        descriptor.title = LanguageManager::t(tab.title, tab.key);
        options.tabs->push_back(std::move(descriptor));
    }
    // The tabs must be in place before the pages: placePage looks up each tab's box by id.
    Popup::init(WIDTH, HEIGHT, std::move(options));

    // The callback holds the popup weakly; a shared pointer here would keep the popup alive until
    // the callback is removed.
    std::weak_ptr<Settings> self = std::static_pointer_cast<Settings>(shared_from_this());
    languageId_ = LanguageManager::ll(
        [self] {
            if (auto popup = self.lock()) popup->retitleTabs();
        },
        true, LanguageManager::instanceId());

    // A null catalogue becomes an empty list. This has to run before the language page's setup,
    // which takes its rows from parsedLanguageData.
    const auto& languages = LanguageManager::getInstance()->get_languages();
    setupLanguages(languages ? *languages : std::vector<language::LanguageRecord>{});

    account_ = account::Account::create(nullptr, WIDTH, HEIGHT);
    placePage(ACCOUNT_TAB, account_);
    account_->setup();
    language_ = LanguageSelection::create(nullptr, WIDTH, HEIGHT);
    placePage(LANGUAGE_TAB, language_);
    language_->setup(parsedLanguageData);
    about_ = About::create(nullptr, WIDTH, HEIGHT);
    placePage(ABOUT_TAB, about_);
    about_->setup();
}

// Clearing first makes a repeated call replace the list instead of adding to it. Rows already
// built on the language page do not change with it.
void Settings::setupLanguages(const std::vector<language::LanguageRecord>& records) {
    parsedLanguageData.clear();
    for (const auto& record : records) parsedLanguageData.push_back({textOf(record, "Code"), textOf(record, "Name")});
}

std::shared_ptr<common::ui::Box> Settings::placePage(const std::string& tabId,
                                                     const std::shared_ptr<platform::DisplayObject>& page) {
    const auto& box = get_tabs().at(tabId).box;
    box->set_horizontalAlignment("left");
    box->set_verticalAlignment("top");
    box->set_content(page);
    return box;
}

void Settings::retitleTabs() {
    for (const auto& tab : TABS)
        if (auto button = getTabButton(tab.id)) button->set_title(LanguageManager::t(tab.title, tab.key));
}

// Drops this popup and expired entries alike, so getInstance stops returning it even while
// somebody still holds a pointer to it. The reset id keeps a second call from removing the
// callback twice.
void Settings::dispose() {
    std::erase_if(_instances, [this](const std::weak_ptr<Settings>& entry) {
        const auto popup = entry.lock();
        return !popup || popup.get() == this;
    });
    if (languageId_) LanguageManager::remove_ll(*languageId_);
    languageId_.reset();
    Popup::dispose();
}

} // namespace popups::settings
