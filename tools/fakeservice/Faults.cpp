/*
 * Holds the armed rules and lets requests wait on named holds, all under one mutex. take() picks
 * the rule for a request and uses it up; hold() blocks a thread on the condition variable until
 * release(), drop() or clear() changes the state it watches and notifies.
 */
#include "Faults.h"

#include <algorithm>
#include <chrono>
#include <set>
#include <stdexcept>

namespace fake {

void Faults::add(const Json& spec) {
    static const std::set<std::string> actions = {"reply",    "raw",   "dropBeforeStatus", "dropAfterStatus",
                                                  "truncate", "reset", "stall",            "delay",
                                                  "trickle", "hold"};
    if (!spec.is_object() || !spec.contains("action") || !actions.count(spec["action"].get<std::string>())) {
        throw std::invalid_argument("unknown fault action");
    }
    Rule rule{spec, std::nullopt, spec.value("times", 1)};
    // Compiled before the lock and the push_back, so a bad pattern throws with no rule armed.
    if (spec.contains("path")) rule.path = std::regex(spec["path"].get<std::string>());
    std::lock_guard lock(mutex_);
    rules_.push_back(std::move(rule));
}

void Faults::clear() {
    std::lock_guard lock(mutex_);
    rules_.clear();
    released_.clear();
    ++generation_;
    holdChanged_.notify_all();
}

void Faults::hold(const std::string& name) {
    std::unique_lock lock(mutex_);
    // clear() empties released_, so a waiter can't learn of it there; the changed generation tells
    // it to go.
    const int generation = generation_;
    ++waiting_[name];
    holdChanged_.wait_for(lock, std::chrono::minutes(1),
                          [&] { return released_[name] || generation_ != generation; });
    // Erased at zero, so held() lists just the names that have a waiter.
    if (--waiting_[name] == 0) waiting_.erase(name);
}

void Faults::release(const std::string& name) {
    std::lock_guard lock(mutex_);
    // The flag stays set, so a later hold() on this name returns at once.
    released_[name] = true;
    holdChanged_.notify_all();
}

void Faults::drop(const std::string& name) {
    std::lock_guard lock(mutex_);
    std::erase_if(rules_, [&](const Rule& rule) { return rule.spec.value("action", "") == "hold" && rule.spec.value("name", "") == name; });
    released_[name] = true;
    holdChanged_.notify_all();
}

Json Faults::held() const {
    std::lock_guard lock(mutex_);
    Json out = Json::object();
    for (const auto& [name, count] : waiting_) out[name] = count;
    return out;
}

std::optional<Fault> Faults::take(const RecordedRequest& request) {
    std::lock_guard lock(mutex_);
    // Rules are tried in the order they were added, and the first that fits wins.
    for (auto it = rules_.begin(); it != rules_.end(); ++it) {
        const Json& s = it->spec;
        if (s.contains("front") && s["front"] != request.front) continue;
        if (s.contains("index") && s["index"] != request.index) continue;
        if (it->path && !std::regex_search(request.target, *it->path)) continue;
        if (s.contains("methods") && std::find(s["methods"].begin(), s["methods"].end(), request.method) == s["methods"].end())
            continue;
        // Copied before the erase below, because s refers into the rule. With times 2 the first
        // use leaves 1 and the second removes the rule; -1 is never counted down.
        Fault fault{s["action"].get<std::string>(), s};
        if (it->times > 0 && --it->times == 0) rules_.erase(it);
        return fault;
    }
    return std::nullopt;
}

} // namespace fake
