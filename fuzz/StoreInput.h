#pragma once

// One fuzz input as the settings file in the library folder under $HOME, loaded into a fresh store. A file that
// holds a JSON object must load whole, read through every getter, and save and load back the same; any other file
// must be moved aside. Shared by the libFuzzer target and the replay test of the normal build.

#include "Check.h"
#include "platform/Json.h"
#include "store/Store.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace store_fuzz {

inline void readSettings(const std::uint8_t* data, std::size_t size) {
    namespace fs = std::filesystem;
    using platform::Json;
    using store::Store;
    const std::string path = Store::get_STORE_FILE_NAME();
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data), std::streamsize(size));
    const std::string text(reinterpret_cast<const char*>(data), size);
    Json expected;
    try {
        expected = platform::parseJson(text);
    } catch (const platform::JsonError&) {
    }

    const auto settings = std::make_shared<Store>();
    settings->loadFromFile();
    if (!expected.is_object()) {
        FUZZ_CHECK(!fs::exists(path));
        for (const auto& entry : fs::directory_iterator(fs::path(path).parent_path())) {
            if (entry.path().filename().string().rfind("store.json.bad-", 0) == 0) fs::remove(entry.path());
        }
        return;
    }
    int changed = 0;
    for (const auto& [key, value] : expected.items()) {
        FUZZ_CHECK(Store::sameValue(settings->get(key), value.is_null() ? Json() : value));
        FUZZ_CHECK(settings->has(key) == !value.is_null());
        settings->getString(key);
        try {
            settings->getBool(key);
        } catch (const store::InvalidCastError&) {
        }
        try {
            settings->getInt(key);
        } catch (const store::InvalidCastError&) {
        }
        try {
            settings->getInt64(key);
        } catch (const store::InvalidCastError&) {
        }
        if (changed++ < 4) settings->put(key, value);  // the same value: no write
    }
    settings->saveToFile();
    const auto reloaded = std::make_shared<Store>();
    reloaded->loadFromFile();
    for (const auto& [key, value] : expected.items()) {
        FUZZ_CHECK(Store::sameValue(reloaded->get(key), value.is_null() ? Json() : value));
    }
}

} // namespace store_fuzz
