#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace qv::type {

// The library's class-level helpers.
class XType {
public:
    using Factory = std::function<std::any()>;

    static constexpr double Number_MAX_VALUE = 1.79e308;
    static constexpr int32_t int_MAX_VALUE = 2147483647;

    // A new instance of a class registered under its full name ("qv.task.XTask"), held as std::shared_ptr<Class>
    // in the result; an unknown name gives an empty result.
    static std::any createInstanceByName(const std::string& name);
    template <class T> static std::shared_ptr<T> createInstance() { return std::make_shared<T>(); }

    // The error value raised with a message: the message itself.
    static std::runtime_error createError(const std::string& message) { return std::runtime_error(message); }
    static std::string errorMessage(const std::exception& error) { return error.what(); }
    // Wall-clock milliseconds since 1970.
    static double getNowDate();

    static int32_t min(int32_t a, int32_t b) { return a < b ? a : b; }
    static int32_t max(int32_t a, int32_t b) { return a > b ? a : b; }
    template <class T> static void clearArray(std::vector<T>& array) { array.clear(); }
    template <class T> static void initArray(std::vector<T>& array, int32_t count, const T& value) {
        for (int32_t i = 0; i < count; ++i) array.push_back(value);
    }
    template <class T> static std::vector<T> copyArray(const std::vector<T>& array) { return array; }

    // Decimal or "0x" hexadecimal after blanks and a sign; no number gives 0.
    static int32_t parseInt(std::string_view text);
    // The longest leading number as strtod reads it; no number gives NaN.
    static double parseFloat_(std::string_view text);
    // Every occurrence replaced, left to right, without overlaps.
    static std::string replace(std::string_view text, std::string_view search, std::string_view replacement);
    static std::string trim(std::string_view text);

    // Pairs (key, value) of a flat list, keys in text form; a later key overwrites, a missing last value is null.
    static std::map<std::string, nlohmann::ordered_json> array2XDict(const std::vector<nlohmann::ordered_json>& array);

    // Key walks over a snapshot of the keys taken first: keys added meanwhile are not visited, removed ones still
    // are. forEach accepts an absent map.
    template <class Map, class Fn> static void forEach(Map* map, Fn fn) {
        if (!map) return;
        for (const auto& key : keys(*map)) fn(key);
    }
    // Stops after the first call that does not return true.
    template <class Map, class Fn> static void doWhile(Map& map, Fn fn) {
        for (const auto& key : keys(map))
            if (!fn(key)) return;
    }
    template <class Map> static void removeAllKeys(Map& map) {
        for (const auto& key : keys(map)) map.erase(key);
    }

private:
    template <class Map> static std::vector<typename Map::key_type> keys(const Map& map) {
        std::vector<typename Map::key_type> out;
        out.reserve(map.size());
        for (const auto& entry : map) out.push_back(keyOf(entry));
        return out;
    }
    template <class Entry> static const auto& keyOf(const Entry& entry) {
        if constexpr (requires { entry.first; }) return entry.first;
        else return entry;
    }
};

} // namespace qv::type
