#pragma once

#include "platform/EventDispatcher.h"
#include "platform/Json.h"
#include "utils/Trace.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <source_location>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace language {

// One language as the web service sends it and the settings store caches it, kept verbatim.
using LanguageRecord = platform::Json;

// The text catalogue: every user-visible text passes through `t`. One instance; everything but `t` runs on the
// main thread. `t` may run on any thread: a switch publishes a complete key map atomically.
class LanguageManager : public platform::EventDispatcher {
public:
    static constexpr const char* CHANGE = "change";
    static constexpr const char* LANGUAGES_KEY = "languages";

    using Callback = std::function<void()>;
    using LoadedHandle = std::uint64_t;
    // Shows the switch's alert (title, message, one button running onButton); the popup layer registers it.
    using AlertPresenter = std::function<void(const std::string& title, const std::string& message,
                                              std::function<void()> onButton)>;

    static std::shared_ptr<LanguageManager> getInstance();

    // The text of the current language for the key (a key number replaces the key text). The English text
    // before any language is current, without a key, or when the key is missing (then traced). Any thread.
    static std::string t(const std::string& text, std::optional<std::string_view> key = std::nullopt,
                         std::optional<std::int64_t> keyNumber = std::nullopt,
                         const std::optional<utils::PositionRecord>& pos = std::nullopt);
    static bool get_showKeys();
    static void set_showKeys(bool value);

    // Keeps a live-update callback under the id (default: the call site's file and line), replacing one kept
    // there; returns the id.
    static std::string ll(Callback callback, bool callNow = true, std::optional<std::string> id = std::nullopt,
                          std::source_location where = std::source_location::current());
    static void remove_ll(const std::string& id);
    // An id of its own for every object made at a call site: objects register under it and remove it in dispose.
    static std::string instanceId(std::source_location where = std::source_location::current());

    // The stored "languages" list by Code (a later record replacing an earlier one); empty when none is stored.
    static std::map<std::string, LanguageRecord> getCachedLanguagesMap();

    std::optional<std::string> get_currentLanguageCode() const { return _currentLanguageCode; }
    const std::optional<std::vector<LanguageRecord>>& get_languages() const { return _languages; }
    const std::map<std::string, LanguageRecord>& get_languagesByCode() const { return languagesByCode; }

    LoadedHandle onLoaded(Callback callback);
    void onLoadedRemove(LoadedHandle handle);
    // Loaded callbacks in order, the live-update callbacks from a copy, then "change" with the current code.
    void runLoadedCallbacks();
    void populateMessages();
    std::string getTranslation(const std::string& defaultText, const std::string& code, std::int64_t key) const;

    // Makes a language on offer current; a code not on offer shows the alert, whose button falls back.
    void loadMessages(const std::string& languageCode, bool liveReload = true);
    void setAlertPresenter(AlertPresenter presenter) { _alert = std::move(presenter); }

    // Fetches the language list and the texts that are not current in the cache; ends with LE_LANGUAGES_LOADED.
    void loadLanguageList();
    // Offers the cached languages, or the built-in English one when nothing is cached.
    void loadFallback();

    // Back to the start state (tests): no language, no callbacks, no listeners.
    static void resetForTests();

    LanguageManager() = default;

private:
    friend class LanguageListLoad;
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
    };
    using Messages = std::unordered_map<std::string, std::string, KeyHash, std::equal_to<>>;

    // The key map current for this thread's reads (null before any language); valid until its next call.
    static const Messages* currentMessages();
    void applyRecord(const LanguageRecord& record, const std::string& requestedCode, bool liveReload);
    void fallBackFromAlert(const std::string& requestedCode, bool liveReload);
    void offer(std::vector<LanguageRecord> records);
    void addReady(const LanguageRecord& record);

    // Held only to swap or copy the pointer: a switch never waits for readers still using an older map.
    std::mutex _messagesMutex;
    std::shared_ptr<const Messages> _messages;
    LanguageRecord _currentLanguage;
    std::vector<std::pair<LoadedHandle, Callback>> _loadedCallbacks;
    LoadedHandle _nextHandle = 1;
    std::optional<std::string> _currentLanguageCode;
    std::optional<std::vector<LanguageRecord>> _languages;
    std::map<std::string, LanguageRecord> languagesByCode;
    AlertPresenter _alert;
};

} // namespace language
