#pragma once

#include "platform/Json.h"
#include "platform/SecretStore.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace api {

// The settings store as the client uses it (store::Store): get gives null for an absent key.
class SettingsAccess {
public:
    virtual ~SettingsAccess() = default;
    virtual platform::Json get(const std::string& key) = 0;
    virtual void put(const std::string& key, const platform::Json& value) = 0;
    virtual void remove(const std::string& key) = 0;
};

// What the client uses of layers built elsewhere. The application registers the real ones at start
// (API::setServices); tests register doubles and recorders. Unset functions do nothing.
struct ClientServices {
    std::shared_ptr<SettingsAccess> settings;
    std::shared_ptr<platform::SecretStore> secrets;
    // language::LanguageManager::t: the English text and its key (none: no catalogue lookup).
    std::function<std::string(const std::string& english, const std::optional<std::string>& key)> translate;
    // One whole line appended to "api.log" in the library folder (utils::LogFile::append).
    std::function<void(const std::string& line)> appendApiLog;
    // Sign-out steps that belong to higher layers, in the order sign-out calls them.
    std::function<void()> cancelPreload;      // utils::PreloadFileSystem::cancel
    std::function<void()> closeFileSystems;   // utils::FileSystem::closeFileSystems(false, true)
    std::function<void()> closeTopPopup;      // managers::PopupManager::closePopup(nullptr)
    std::function<void()> showLoginPopup;     // a new popups::account::LoginPopup(""), shown modal
    // The build's identity value "version", sent as "app-version".
    std::optional<std::string> appVersion;
};

} // namespace api
