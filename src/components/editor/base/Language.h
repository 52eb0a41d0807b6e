#pragma once

#include <functional>
#include <string>

namespace components::editor::base {

// The translation services the on-pitch labels use (`t`, `ll`, `remove_ll` of the language manager), reached
// through one seam so that the objects can be driven by a test catalogue.
struct Language {
    // The text of key in the current language, else the English text.
    static std::function<std::string(const std::string& english, const std::string& key)> t;
    // Stores callback under id, replacing an earlier one, runs it now and after every language change.
    static std::function<void(const std::string& id, std::function<void()> callback)> ll;
    static std::function<void(const std::string& id)> remove_ll;
    // A fresh registration id for one object's labels.
    static std::string instanceId(const std::string& prefix);
};

} // namespace components::editor::base
