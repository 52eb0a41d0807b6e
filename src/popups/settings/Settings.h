#pragma once

#include "language/LanguageManager.h"
#include "popups/Popup.h"
#include "popups/settings/LanguageEntry.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace popups::settings {

class About;
class LanguageSelection;
namespace account {
class Account;
}

// The settings window: tabs "account", "language" and "about", each holding one page built once at construction.
// The tab titles follow language switches while it is open. The class knows the settings popup now open.
class Settings : public Popup {
    PLATFORM_CLASS(Settings)

    static constexpr unsigned WIDTH = 1000, HEIGHT = 600;
    static constexpr const char* ACCOUNT_TAB = "account";
    static constexpr const char* LANGUAGE_TAB = "language";
    static constexpr const char* ABOUT_TAB = "about";

    static std::shared_ptr<Settings> create();
    // The settings popup most recently made and not yet disposed, or null; never makes one.
    static std::shared_ptr<Settings> getInstance();

    // One entry per catalogue record, in order, duplicates kept.
    void setupLanguages(const std::vector<language::LanguageRecord>& records);
    const std::vector<LanguageEntry>& get_parsedLanguageData() const { return parsedLanguageData; }

    const std::shared_ptr<account::Account>& get_accountPage() const { return account_; }
    const std::shared_ptr<LanguageSelection>& get_languagePage() const { return language_; }
    const std::shared_ptr<About>& get_aboutPage() const { return about_; }

    void dispose() override;

protected:
    Settings() = default;
    void init();

private:
    void retitleTabs();
    // The tab's box, aligned to take its page at the top left.
    std::shared_ptr<common::ui::Box> placePage(const std::string& tabId,
                                               const std::shared_ptr<platform::DisplayObject>& page);

    // Not owning: the popup manager owns an open popup. Oldest first; a popup leaves when it is disposed.
    static inline std::vector<std::weak_ptr<Settings>> _instances;

    std::vector<LanguageEntry> parsedLanguageData;
    std::shared_ptr<account::Account> account_;
    std::shared_ptr<LanguageSelection> language_;
    std::shared_ptr<About> about_;
    std::optional<std::string> languageId_;
};

} // namespace popups::settings
