/*
 * Loads the language list and fills the manager's catalogue from it. The reply to the list request
 * decides for each listed language between its cached record and a fetch of its own, and each one
 * is counted in `_finished`, with or without a record. When that count reaches `_total`, the
 * catalogue is sorted and stored if a fetch brought new texts, and LANGUAGES_LOADED is dispatched.
 * A failed list request offers the fallback languages instead. Handlers of pending requests hold
 * shared pointers to the load, which keep it alive until they are done.
 */
#include "language/LanguageListLoad.h"

#include "api/API.h"
#include "events/LanguageEvent.h"
#include "language/FallbackLanguage2.h"
#include "platform/Trace.h"
#include "store/Store.h"

#include <algorithm>
#include <charconv>
#include <variant>

namespace language {
namespace {

using platform::Json;

std::string nameOf(const LanguageRecord& record) {
    return platform::asString(platform::member(record, "Name")).value_or("null");
}

bool hasTranslations(const LanguageRecord& record) {
    return platform::member(record, "Translations").is_array();
}

// A text that is a plain decimal number, read by value.
std::optional<double> numericText(const Json& value) {
    if (!value.is_string()) return std::nullopt;
    const auto& text = value.get_ref<const std::string&>();
    double number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    // The whole text must be consumed: "12" gives 12, while "12a" stops before the end and gives
    // nothing.
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return number;
}

// Numbers by value, texts character by character; a numeric text beside a number by value.
int compareValues(const Json& a, const Json& b) {
    // The text "9" beside the number 10 is read as 9 and sorts before it; the texts "9" and "10"
    // compare by character, so "9" comes after.
    const auto number = [](const Json& v, const Json& other) -> std::optional<double> {
        if (v.is_number()) return v.get<double>();
        return other.is_number() ? numericText(v) : std::nullopt;
    };
    const auto na = number(a, b), nb = number(b, a);
    if (na && nb) return *na < *nb ? -1 : (*na > *nb ? 1 : 0);
    const std::string ta = platform::asString(a).value_or(""), tb = platform::asString(b).value_or("");
    return ta.compare(tb) < 0 ? -1 : (ta == tb ? 0 : 1);
}

} // namespace

void LanguageListLoad::start(std::shared_ptr<LanguageManager> manager) {
    auto load = std::make_shared<LanguageListLoad>(std::move(manager));
    api::API::languages.list.get(std::nullopt, nullptr, Json{{"includeTranslations", false}})
        ->success([load](const Json& reply) { load->onList(reply); })
        ->error([load](const Json&) { load->listFailed(); });
}

bool LanguageListLoad::isCurrent(const LanguageRecord& cached, const LanguageRecord& listed) {
    const Json& mine = platform::member(cached, "LastUpdatedOn");
    const Json& theirs = platform::member(listed, "LastUpdatedOn");
    if (mine.is_null() || theirs.is_null()) return true;
    // Equal stamps count as current: cached 7 against listed 7 gives 0 and keeps the copy, cached
    // 5 against listed 7 gives -1 and leads to a fetch.
    return compareValues(mine, theirs) >= 0;
}

void LanguageListLoad::sortById(std::vector<LanguageRecord>& records) {
    // Numeric texts go by value only beside numbers: the order stays one total order within a sort.
    const bool anyNumber = std::any_of(records.begin(), records.end(), [](const LanguageRecord& r) {
        return platform::member(r, "Id").is_number();
    });
    // The first part puts ids with a numeric value before the rest, and equal first parts always
    // hold the same variant type. Ids 10, "9" and "x" become {0, 10}, {0, 9} and {1, "x"}, so the
    // order is "9", 10, "x". Without a number among them, "10" sorts before "9".
    const auto key = [anyNumber](const LanguageRecord& r) -> std::pair<int, std::variant<double, std::string>> {
        const Json& id = platform::member(r, "Id");
        if (id.is_number()) return {0, id.get<double>()};
        if (anyNumber) {
            if (const auto number = numericText(id)) return {0, *number};
        }
        return {1, platform::asString(id).value_or("")};
    };
    // Stable, so records with equal ids keep the order in which they became ready.
    std::stable_sort(records.begin(), records.end(),
                     [&key](const LanguageRecord& a, const LanguageRecord& b) { return key(a) < key(b); });
}

void LanguageListLoad::onList(const Json& reply) {
    if (!reply.is_array()) {
        listFailed();
        return;
    }
    // The list starts empty here because `addReady` appends to it; records offered earlier must
    // not remain in it.
    _manager->_languages.emplace();
    // Set before the first fetch starts, since `maybeComplete` compares against it in each reply.
    _total = reply.size();
    _cached = LanguageManager::getCachedLanguagesMap();
    _changed = false;
    for (const LanguageRecord& listed : reply) {
        const auto code = platform::asString(platform::member(listed, "Code")).value_or("");
        const auto cached = _cached.find(code);
        if (cached != _cached.end() && hasTranslations(cached->second) &&
            !FallbackLanguage2::isBuiltIn(cached->second) && isCurrent(cached->second, listed)) {
            ready(cached->second);
        } else {
            fetch(listed);
        }
    }
    // Needed when no fetch was started: all records came from the cache, or the list was empty and
    // 0 equals 0.
    maybeComplete();
}

void LanguageListLoad::fetch(const LanguageRecord& listed) {
    platform::trace("Loading updated translations for: " + nameOf(listed));
    const std::string id = platform::asString(platform::member(listed, "Id")).value_or("");
    api::API::languages.one.get(id)
        ->success([self = shared_from_this(), listed](const Json& reply) {
            // A reply without a Translations list is treated like a failed request, so it cannot
            // replace a usable cached record.
            if (!reply.is_object() || !hasTranslations(reply)) return self->fetchFailed(listed);
            LanguageRecord record = reply;
            record.erase("Unauthoirsed");  // the client's mark, not the service's
            self->_changed = true;
            self->ready(record);
            self->maybeComplete();
        })
        ->error([self = shared_from_this(), listed](const Json&) { self->fetchFailed(listed); });
}

void LanguageListLoad::fetchFailed(const LanguageRecord& listed) {
    const std::string name = nameOf(listed);
    platform::trace("Failed to load updated translations for language: " + name);
    const auto code = platform::asString(platform::member(listed, "Code")).value_or("");
    // An outdated cached record is still better than none, so its stamp is not checked again here.
    // `_changed` stays as it is, because nothing new was received.
    if (const auto cached = _cached.find(code); cached != _cached.end()) {
        platform::trace("-- Load " + name + " from cache");
        ready(cached->second);
    } else {
        platform::trace("-- No language cache available for " + name);
        if (code == "EN") {
            platform::trace("-- Loading fallback translations for " + name);
            ready(FallbackLanguage2::getEN().front());
        } else {
            // Nothing to offer for it, but the load must still end.
            ++_finished;
        }
    }
    maybeComplete();
}

void LanguageListLoad::ready(const LanguageRecord& record) {
    _manager->addReady(record);
    // Goes up once per listed language; a second count for the same one would make `_finished`
    // miss or reach `_total` at the wrong time.
    ++_finished;
}

void LanguageListLoad::listFailed() {
    platform::trace("Failed to load languages list");
    _manager->loadFallback();
    platform::trace("Fallback loaded. Dispatching `LanguageEvent.LANGUAGES_LOADED`");
    _manager->dispatchEvent(events::LanguageEvent(events::LanguageEvent::LANGUAGES_LOADED));
}

void LanguageListLoad::maybeComplete() {
    // `_completed` keeps the end from running twice, for instance when the last reply arrives
    // while `onList` is still in its loop and `onList` then checks again.
    if (_finished != _total || _completed) return;
    _completed = true;
    auto& languages = *_manager->_languages;
    if (_changed) {
        platform::trace("Caching updated language translations");
        sortById(languages);
        store::Store::get_instance()->put(LanguageManager::LANGUAGES_KEY, Json(languages));
    }
    // Reached when the list was empty or no listed language yielded a record. It comes before the
    // event, so listeners find languages on offer.
    if (languages.empty()) _manager->loadFallback();
    _manager->dispatchEvent(events::LanguageEvent(events::LanguageEvent::LANGUAGES_LOADED));
}

} // namespace language
