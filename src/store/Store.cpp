/*
 * Keeps settings as one JSON object in memory, guarded by a mutex, and rewrites the whole file on
 * every change. Reads copy a value out under the lock and convert it afterwards, so a failed
 * conversion never happens while the lock is held. put() compares before it writes, then tells
 * listeners whether the value changed or was merely set again. loadFromFile() replaces what is in
 * memory when a file exists, so it belongs before the first changes. Methods ending in "Locked"
 * expect the caller to hold the mutex.
 */
#include "store/Store.h"

#include "platform/AtomicFile.h"
#include "platform/Scheduler.h"
#include "platform/Trace.h"
#include "settings/ApplicationSettings.h"
#include "store/StoreEvent.h"
#include "utils/ThreadsUtil.h"

#include <cmath>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <variant>

namespace store {
namespace {

using platform::Json;
namespace fs = std::filesystem;

// Expects an integer. Gives none for an unsigned value above the int64 maximum, which would turn
// negative if cast.
std::optional<std::int64_t> asSigned(const Json& v) {
    if (!v.is_number_unsigned()) return v.get<std::int64_t>();
    const auto u = v.get<std::uint64_t>();
    if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return std::nullopt;
    return static_cast<std::int64_t>(u);
}

bool sameNumber(const Json& a, const Json& b) {
    if (a.is_number_float() || b.is_number_float()) return a.get<double>() == b.get<double>();
    // Comparing through int64 makes a signed 5 equal an unsigned 5, while -1 never equals the
    // largest uint64. If only one side fits, the two differ.
    const auto sa = asSigned(a), sb = asSigned(b);
    if (sa && sb) return *sa == *sb;
    return !sa && !sb && a.get<std::uint64_t>() == b.get<std::uint64_t>();
}

// Accepts integers and floats with no fraction, within the range of T: 3 and 3.0 both give 3,
// while 3.5, "3" and true throw.
template <class T>
T wholeNumber(const Json& v, const std::string& key) {
    const auto fail = [&]() -> T {
        throw InvalidCastError("The setting " + key + " is not an integer: " + platform::writeJson(v));
    };
    if (v.is_number_integer()) {
        const auto s = asSigned(v);
        if (!s || *s < std::numeric_limits<T>::min() || *s > std::numeric_limits<T>::max()) return fail();
        return static_cast<T>(*s);
    }
    if (!v.is_number_float()) return fail();
    const double d = v.get<double>();
    // The upper bound is exclusive: max() + 1 is a power of two a double holds exactly.
    const double upper = static_cast<double>(std::numeric_limits<T>::max()) + 1.0;
    // Infinity and NaN are refused first; the range is checked before the cast because casting a
    // double outside T's range is undefined.
    if (!std::isfinite(d) || d != std::trunc(d) || d < static_cast<double>(std::numeric_limits<T>::min()) ||
        d >= upper) {
        return fail();
    }
    return static_cast<T>(d);
}

std::string timeStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    // Fills a local buffer, so threads do not share the one that localtime() uses.
    localtime_r(&now, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &parts);
    return text;
}

// The members of the file's object, or the reason it is not one.
std::variant<Json, std::string> readObject(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in.is_open()) return std::string("it cannot be opened");
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) return std::string("it cannot be read");
    try {
        Json parsed = platform::parseJson(text.str());
        if (!parsed.is_object()) return std::string("it does not hold a JSON object");
        return parsed;
    } catch (const platform::JsonError& e) {
        return std::string("it is not JSON: ") + e.what();
    }
}

} // namespace

Store::Store() = default;

std::shared_ptr<Store> Store::get_instance() {
    // Built once, on first use, even if several threads ask together. It must be owned by a
    // shared_ptr, since raise() calls weak_from_this().
    static const std::shared_ptr<Store> instance = std::make_shared<Store>();
    return instance;
}

std::string Store::get_STORE_FILE_NAME() {
    return settings::ApplicationSettings::get_LIBRARY_PATH() + "/store.json";
}

// Numbers are compared by value at every depth and object members in any order: {"a": 1, "b": 2}
// equals {"b": 2.0, "a": 1}. Arrays must match in order.
bool Store::sameValue(const Json& a, const Json& b) {
    if (a.is_number() && b.is_number()) return sameNumber(a, b);
    if (a.type() != b.type()) return false;
    if (a.is_object()) {
        // With equal sizes, finding each of a's names in b is enough to show that b has no others.
        if (a.size() != b.size()) return false;
        for (const auto& [name, value] : a.items()) {
            const auto other = b.find(name);
            if (other == b.end() || !sameValue(value, *other)) return false;
        }
        return true;
    }
    if (a.is_array()) {
        if (a.size() != b.size()) return false;
        for (std::size_t i = 0; i < a.size(); ++i) {
            if (!sameValue(a[i], b[i])) return false;
        }
        return true;
    }
    return a == b;
}

// Call with mutex_ held, and drop the pointer before storage_ changes or the lock is released. A
// stored null counts as absent.
const Json* Store::findLocked(const std::string& key) const {
    const auto it = storage_.find(key);
    return it == storage_.end() || it->is_null() ? nullptr : &*it;
}

bool Store::has(const std::string& key) {
    std::lock_guard lock(mutex_);
    return findLocked(key) != nullptr;
}

Json Store::get(const std::string& key) {
    std::lock_guard lock(mutex_);
    const Json* value = findLocked(key);
    return value ? *value : Json();
}

std::optional<std::string> Store::getString(const std::string& key) {
    const Json value = get(key);
    if (value.is_null()) return std::nullopt;
    // A string comes back without quotes; other values come back as JSON text, so true gives
    // "true".
    return value.is_string() ? value.get<std::string>() : platform::writeJson(value);
}

bool Store::getBool(const std::string& key, bool def) {
    const Json value = get(key);
    if (value.is_null()) return def;
    if (!value.is_boolean()) {
        throw InvalidCastError("The setting " + key + " is not a Boolean: " + platform::writeJson(value));
    }
    return value.get<bool>();
}

std::int32_t Store::getInt(const std::string& key, std::int32_t def) {
    const Json value = get(key);
    // The default covers only an absent or null setting; a value of the wrong kind throws instead.
    return value.is_null() ? def : wholeNumber<std::int32_t>(value, key);
}

std::int64_t Store::getInt64(const std::string& key, std::int64_t def) {
    const Json value = get(key);
    return value.is_null() ? def : wholeNumber<std::int64_t>(value, key);
}

void Store::put(const std::string& key, const Json& value) {
    Json mutation = {{"key", key}, {"data", value}};
    bool changed = false;
    {
        std::lock_guard lock(mutex_);
        const Json* held = findLocked(key);
        // An absent key compares as null, so putting null on one changes nothing and writes
        // nothing. Putting null on a held key stores it, and the key then reads as absent.
        changed = !sameValue(held ? *held : Json(), value);
        if (changed) {
            storage_[key] = value;
            writeLocked();
        }
    }
    // Raised after the lock is released, so a listener can call back into the store. If the write
    // throws, this line is not reached.
    raise(changed ? StoreEvent::MUTATION : StoreEvent::REFRESH, std::move(mutation));
}

// Writes the file even if the key was not there, and raises no event.
void Store::remove(const std::string& key) {
    std::lock_guard lock(mutex_);
    storage_.erase(key);
    writeLocked();
}

void Store::saveToFile() {
    std::lock_guard lock(mutex_);
    writeLocked();
}

void Store::loadFromFile() {
    std::lock_guard lock(mutex_);
    const std::string path = get_STORE_FILE_NAME();
    // A write cut short (a kill, a power cut) leaves its temporary beside the file; no write of the file runs
    // while the lock is held, so every one found is stale.
    const std::string name = fs::path(path).filename().string();
    for (const auto& removed : platform::removeStaleTemporaries(fs::path(path).parent_path().string(),
                                                                [&](std::string_view target) { return target == name; }))
        platform::trace("Settings file: removed the temporary of a write cut short: " + removed);
    std::error_code ec;
    // Without a file the settings in memory stay as they are.
    if (!fs::exists(path, ec)) return;
    // Emptied before reading, so a failed read leaves an empty object and not a mix with older
    // settings.
    storage_ = Json::object();
    auto read = readObject(path);
    if (auto* object = std::get_if<Json>(&read)) {
        storage_ = std::move(*object);
        return;
    }
    // Keep the unreadable file: the next write would otherwise replace every setting it holds.
    const std::string aside = path + ".bad-" + timeStamp();
    // A failed rename is reported through ec and only traced, so loading still ends normally.
    fs::rename(path, aside, ec);
    platform::trace("Settings file " + path + " not loaded, " + std::get<std::string>(read) +
                    (ec ? "; it could not be moved aside: " + ec.message() : "; moved to " + aside) +
                    "; starting with empty settings");
}

void Store::stopWriting() {
    std::lock_guard lock(mutex_);
    writingStopped_ = true;
}

void Store::resumeWritingForTests() {
    std::lock_guard lock(mutex_);
    writingStopped_ = false;
}

bool Store::get_writingStopped() {
    std::lock_guard lock(mutex_);
    return writingStopped_;
}

void Store::writeLocked() {
    // While writing is stopped, changes still reach memory and put() still raises its events; only
    // the file is left untouched.
    if (writingStopped_) return;
    const std::string path = get_STORE_FILE_NAME();
    if (const auto written = platform::writeFileAtomic(path, platform::writeJson(storage_)); !written) {
        throw platform::Error("Cannot write the settings file " + path + ": " + written.error);
    }
}

// For a worker thread, type is carried as a bare pointer until the main thread runs the task, so
// it must point to text that outlives this call.
void Store::raise(const char* type, Json mutation) {
    if (utils::ThreadsUtil::get_isMainThread()) {
        dispatchEvent(StoreEvent(type, std::move(mutation)));
        return;
    }
    // Listeners are display code: a worker's change reaches them on the main thread.
    platform::postToMainThread([self = weak_from_this(), type, mutation = std::move(mutation)]() mutable {
        // The task holds only a weak reference: if the store is gone by then, the event is
        // dropped.
        if (const auto store = self.lock()) store->dispatchEvent(StoreEvent(type, std::move(mutation)));
    });
}

} // namespace store
