#pragma once

#include "platform/Error.h"
#include "platform/EventDispatcher.h"
#include "platform/Json.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace store {

// A typed getter met a value of another kind (or an integer out of range).
class InvalidCastError : public platform::Error {
public:
    using platform::Error::Error;
};

// The one key/value settings store, mirrored in "<library>/store.json". Any thread: one lock guards the map and
// each write of the file. Events go out after the lock is released: at once when the change was made on the main
// thread, otherwise queued to the main thread in order (the worker does not wait). Never put secrets here.
class Store : public platform::EventDispatcher {
public:
    static std::shared_ptr<Store> get_instance();
    static std::string get_STORE_FILE_NAME();

    // A value other than null is held.
    bool has(const std::string& key);
    // Null when absent.
    platform::Json get(const std::string& key);
    platform::Json getDynamic(const std::string& key) { return get(key); }
    // Texts unchanged, other values in their JSON text form; none for null or absent.
    std::optional<std::string> getString(const std::string& key);
    bool getBool(const std::string& key, bool def = false);
    // Whole numbers within 32 bits (2.0 reads as 2); anything else throws InvalidCastError.
    std::int32_t getInt(const std::string& key, std::int32_t def = 0);
    // The same within 64 bits, for times in seconds since 1970.
    std::int64_t getInt64(const std::string& key, std::int64_t def = 0);

    // An equal value only raises "refresh"; a different one is stored, written, then raises "mutation".
    // A failed write throws; the map keeps the change and no event is raised.
    void put(const std::string& key, const platform::Json& value);
    // Removes the key (present or not) and writes the file; no event.
    void remove(const std::string& key);
    void saveToFile();
    // Replaces the map by the file's object. A file that cannot be read as one is moved aside to
    // "store.json.bad-<time>" (one log line) and the store starts empty. No file: the map is kept.
    void loadFromFile();

    // From now on the map still changes but the file is never written again, until the process ends. For the
    // reset of local data, which deletes the file and must not see it come back.
    void stopWriting();
    bool get_writingStopped();
    // Tests that ran a reset give the store its file back.
    void resumeWritingForTests();

    // Value equality: numbers by value (3 == 3.0), records by members regardless of order, lists element-wise.
    static bool sameValue(const platform::Json& a, const platform::Json& b);

    Store();

private:
    void writeLocked();
    void raise(const char* type, platform::Json mutation);
    const platform::Json* findLocked(const std::string& key) const;

    std::mutex mutex_;
    platform::Json storage_ = platform::Json::object();
    bool writingStopped_ = false;
};

} // namespace store
