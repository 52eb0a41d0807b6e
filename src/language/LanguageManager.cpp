/*
 * Holds the text catalogue and switches it between languages. Records enter through `offer` or
 * `addReady`; `loadMessages` picks one by code, and `applyRecord` copies it, sets the fonts,
 * publishes a key map and, on a live reload, runs the callbacks. `t` looks keys up in that map:
 * each thread keeps its own shared pointer to it and renews it only when the generation counter
 * has moved. The live-update callbacks and the show-keys flag are shared statics, while the
 * languages on offer and the loaded callbacks belong to the instance.
 */
#include "language/LanguageManager.h"

#include "constants/Typography.h"
#include "events/LanguageEvent.h"
#include "language/FallbackLanguage2.h"
#include "language/LanguageListLoad.h"
#include "platform/TextEvent.h"
#include "store/Store.h"
#include "platform/Trace.h"

#include <atomic>
#include <utility>

namespace language {
namespace {

using platform::Json;

// Returns a reference so that `resetForTests` can replace the instance; it is created on first
// use.
std::shared_ptr<LanguageManager>& slot() {
    static std::shared_ptr<LanguageManager> instance = std::make_shared<LanguageManager>();
    return instance;
}

std::atomic<bool> g_showKeys{false};
// Moves on after every publication of a key map: readers re-read the shared map only then, so threads calling `t`
// at once do not all contend on one reference count.
std::atomic<std::uint64_t> g_messagesGeneration{1};
std::atomic<std::uint64_t> g_instanceCounter{0};
// Registration is main-thread only, so the map needs no lock.
std::map<std::string, LanguageManager::Callback>& liveUpdateCallbacks() {
    static std::map<std::string, LanguageManager::Callback> callbacks;
    return callbacks;
}

std::string location(const std::string& fileName, int lineNumber) {
    return fileName + ":" + std::to_string(lineNumber);
}

void traceMissing(const std::optional<utils::PositionRecord>& pos, std::string_view key, const std::string& text) {
    std::string line = "Missing translation: ";
    line.append(key).append(" : ").append(text);
    if (pos) platform::traceAt(pos->fileName, pos->lineNumber, line);
    else platform::traceLine("[no pos info]: " + line);
}

// Keys and values may come as numbers; a text stays as it is.
std::optional<std::string> textForm(const Json& value) {
    return value.is_string() ? value.get<std::string>() : platform::asString(value);
}

const Json& translationsOf(const LanguageRecord& record) {
    return platform::member(record, "Translations");
}

} // namespace

std::shared_ptr<LanguageManager> LanguageManager::getInstance() { return slot(); }

std::string LanguageManager::t(const std::string& text, std::optional<std::string_view> key,
                               std::optional<std::int64_t> keyNumber,
                               const std::optional<utils::PositionRecord>& pos) {
    const Messages* messages = currentMessages();
    // No map means that no language has been applied yet, so the text is returned without a
    // missing-key trace.
    if (!messages) return text;
    std::string numberText;
    // `key` is only a view, so the digits are kept in `numberText`, which lives until the return.
    // A key number of 73 looks up "73".
    if (keyNumber) key = numberText = std::to_string(*keyNumber);
    if (!key) return text;
    std::string result;
    if (const auto found = messages->find(*key); found != messages->end()) {
        result = found->second;
    } else {
        result = text;
        traceMissing(pos, *key, text);
    }
    // With keys shown, "Cancel" under key 73 becomes "73 Cancel"; a missing key gets the prefix
    // too.
    if (g_showKeys.load(std::memory_order_relaxed)) result = std::string(*key) + " " + result;
    return result;
}

const LanguageManager::Messages* LanguageManager::currentMessages() {
    // The generation starts at 1, so a thread's first call always fetches the map.
    thread_local std::uint64_t seen = 0;
    thread_local std::shared_ptr<const Messages> messages;
    // Read before the map is copied. If a switch comes in between, the thread holds the newer map
    // under the older number and merely copies it once more on its next call; the reverse order
    // could leave it on an old map.
    const auto generation = g_messagesGeneration.load(std::memory_order_acquire);
    if (generation != seen) {
        LanguageManager& manager = *slot();
        std::lock_guard lock(manager._messagesMutex);
        messages = manager._messages;
        seen = generation;
    }
    // The thread's own shared pointer keeps this map alive even after a switch has replaced it in
    // the manager.
    return messages.get();
}

bool LanguageManager::get_showKeys() { return g_showKeys.load(); }

// Only later calls of `t` see the change; no callbacks run here, so texts already on display stay
// as they are.
void LanguageManager::set_showKeys(bool value) { g_showKeys.store(value); }

std::string LanguageManager::ll(Callback callback, bool callNow, std::optional<std::string> id,
                                std::source_location where) {
    // Two registrations from the same line without an id share one key, and the later replaces the
    // earlier; `instanceId` avoids that for objects made repeatedly.
    const std::string key = id ? *id : location(where.file_name(), static_cast<int>(where.line()));
    // Copied rather than moved, because the parameter is still called below. That also lets the
    // callback remove its own registration while it runs.
    liveUpdateCallbacks()[key] = callback;
    if (callNow) callback();
    return key;
}

void LanguageManager::remove_ll(const std::string& id) { liveUpdateCallbacks().erase(id); }

std::string LanguageManager::instanceId(std::source_location where) {
    // The counter makes ids from one call site differ, as in "a.cpp:12#1" and "a.cpp:12#2".
    return location(where.file_name(), static_cast<int>(where.line())) + "#" + std::to_string(++g_instanceCounter);
}

LanguageManager::LoadedHandle LanguageManager::onLoaded(Callback callback) {
    // The entry takes the handle before it is increased, so the caller gets the same number.
    // Handles start at 1 and are not reused after a removal.
    _loadedCallbacks.emplace_back(_nextHandle, std::move(callback));
    return _nextHandle++;
}

void LanguageManager::onLoadedRemove(LoadedHandle handle) {
    std::erase_if(_loadedCallbacks, [handle](const auto& entry) { return entry.first == handle; });
}

void LanguageManager::runLoadedCallbacks() {
    // Copies: a callback may register or remove callbacks; that takes effect from the next run.
    const auto loaded = _loadedCallbacks;
    for (const auto& [handle, callback] : loaded) callback();
    // Copied only after the loaded callbacks have run, so a live-update callback that one of them
    // adds or removes already counts in this run. They are called in the order of their ids.
    const auto live = liveUpdateCallbacks();
    for (const auto& [id, callback] : live) callback();
    platform::TextEvent change(CHANGE, false, false, _currentLanguageCode.value_or(""));
    dispatchEvent(change);
}

void LanguageManager::populateMessages() {
    platform::trace("populateMessages()");
    // A new map is filled each time, so no key of the previous language carries over. If the
    // record has no Translations list, the empty map is still published, and `t` then returns the
    // given texts and traces the keys as missing.
    auto messages = std::make_shared<Messages>();
    const Json& translations = translationsOf(_currentLanguage);
    if (translations.is_array()) {
        for (const Json& entry : translations) {
            const auto key = textForm(platform::member(entry, "Key"));
            if (!key) continue;
            const auto value = textForm(platform::member(entry, "Value"));
            // The last entry for a key decides: "Yes" and then "No" under key 5 leaves "No", and a
            // further entry whose value has no text form removes the key.
            if (value) (*messages)[*key] = *value;
            else messages->erase(*key);
        }
    }
    // Readers on other threads see the old map or this whole one, never one being filled.
    std::shared_ptr<const Messages> published = std::move(messages);
    {
        std::lock_guard lock(_messagesMutex);
        _messages.swap(published);  // the old map is freed outside the lock
    }
    // Must follow the swap: a reader that sees the new number then also finds the new map. Raised
    // first, it could let a thread note the new number while copying the old map.
    g_messagesGeneration.fetch_add(1, std::memory_order_release);
    platform::trace("populateMessages() -- done");
}

std::string LanguageManager::getTranslation(const std::string& defaultText, const std::string& code,
                                            std::int64_t key) const {
    // Searches the record of the named language, which need not be the current one, and leaves the
    // published map alone.
    const auto record = languagesByCode.find(code);
    if (record == languagesByCode.end()) return defaultText;
    const Json& translations = translationsOf(record->second);
    if (!translations.is_array()) return defaultText;
    const std::string wanted = std::to_string(key);
    for (const Json& entry : translations) {
        // The key is compared as text, so 73 and "73" both match. The first match ends the search,
        // even when its value has no text form and the default is returned.
        if (textForm(platform::member(entry, "Key")) != wanted) continue;
        return textForm(platform::member(entry, "Value")).value_or(defaultText);
    }
    return defaultText;
}

void LanguageManager::loadMessages(const std::string& languageCode, bool liveReload) {
    platform::trace("loadMessages( languageCode: " + languageCode + ", _currentLanguageCode: " +
                    _currentLanguageCode.value_or("null") + ", liveReload: " + (liveReload ? "true" : "false") +
                    " )");
    // Compares with the code of the record in use, not the code last asked for. If English stands
    // in for a missing "FR", asking for "FR" again does not stop here. When it does stop, no
    // callbacks run.
    if (_currentLanguageCode == languageCode) {
        platform::trace("Messages for " + languageCode + " have already been loaded");
        return;
    }
    if (const auto record = languagesByCode.find(languageCode); record != languagesByCode.end()) {
        applyRecord(record->second, languageCode, liveReload);
        return;
    }
    platform::trace("ERROR: No language with code: " + languageCode);
    if (!_alert) return;
    // Shown as they stand: without a language there may be no catalogue to translate them.
    _alert("No Internet Connection Established",
           "You may select your preferred language from settings once you're connected to the Internet.",
           [this, languageCode, liveReload] { fallBackFromAlert(languageCode, liveReload); });
}

void LanguageManager::fallBackFromAlert(const std::string& requestedCode, bool liveReload) {
    // The list is looked up when the button is pressed, not when the alert appears, so languages
    // that arrived meanwhile are considered. The first record with a Translations list is taken.
    if (!_languages) return;
    for (const LanguageRecord& record : *_languages) {
        if (!translationsOf(record).is_array()) continue;
        platform::trace("Using " + textForm(platform::member(record, "Name")).value_or("") + " as fallback language");
        applyRecord(record, requestedCode, liveReload);
        return;
    }
}

void LanguageManager::applyRecord(const LanguageRecord& record, const std::string& requestedCode, bool liveReload) {
    // Copy first: the record may live in the lists that a callback could change.
    LanguageRecord current = record;
    _currentLanguageCode = textForm(platform::member(current, "Code"));
    _currentLanguage = std::move(current);
    // The fonts follow the requested language, also when another language's texts stand in for it.
    constants::Typography::LANG = requestedCode;
    // Reads `_currentLanguage`, so that must be set first. The callbacks come last, because they
    // call `t` again and need the new map.
    populateMessages();
    if (liveReload) runLoadedCallbacks();
}

std::map<std::string, LanguageRecord> LanguageManager::getCachedLanguagesMap() {
    std::map<std::string, LanguageRecord> byCode;
    const Json stored = store::Store::get_instance()->get(LANGUAGES_KEY);
    if (!stored.is_array()) return byCode;
    for (const Json& record : stored) {
        if (const auto code = textForm(platform::member(record, "Code"))) byCode[*code] = record;
    }
    return byCode;
}

void LanguageManager::loadLanguageList() {
    platform::trace("Language Manager: loadLanguageList()");
    // The load shares ownership of the manager, which therefore outlives the pending requests.
    LanguageListLoad::start(sharedAs<LanguageManager>());
}

void LanguageManager::loadFallback() {
    platform::trace("loadFallback()");
    Json stored = store::Store::get_instance()->get(LANGUAGES_KEY);
    // A stored empty list counts as no cache, so at least the English record is on offer
    // afterwards.
    if (!stored.is_array() || stored.empty()) {
        platform::trace("-- No language cache");
        offer(FallbackLanguage2::getEN());
    } else {
        platform::trace("-- Load languages from cache");
        offer(stored.get<std::vector<LanguageRecord>>());
    }
    platform::trace("loadFallback() -- done");
}

void LanguageManager::offer(std::vector<LanguageRecord> records) {
    _languages = std::move(records);
    // Codes of the previous offer must go, or `loadMessages` could still find a language that is
    // no longer listed.
    languagesByCode.clear();
    for (const LanguageRecord& record : *_languages) {
        // The map holds copies, so sorting the list later does not disturb it. For a repeated code
        // the list keeps both records and the map the later one.
        if (const auto code = textForm(platform::member(record, "Code"))) languagesByCode[*code] = record;
    }
}

void LanguageManager::addReady(const LanguageRecord& record) {
    if (const auto code = textForm(platform::member(record, "Code"))) languagesByCode[*code] = record;
    // `_languages` is unset until something is offered, and pushing into an unset optional would
    // be undefined.
    if (!_languages) _languages.emplace();
    _languages->push_back(record);
}

void LanguageManager::resetForTests() {
    liveUpdateCallbacks().clear();
    g_showKeys = false;
    slot() = std::make_shared<LanguageManager>();
    // Without this step, threads would go on using the old instance's map; now their next `t` call
    // picks up the new instance's null one.
    g_messagesGeneration.fetch_add(1, std::memory_order_release);
}

} // namespace language
