#pragma once

#include "Recorder.h"

#include <condition_variable>
#include <map>
#include <mutex>
#include <optional>
#include <regex>
#include <string>
#include <vector>

namespace fake {

// A fault armed through the control interface, applied by the front that receives a matching request.
// JSON form: {"action": ..., "path": regex on the target, "methods": [request methods it meets, default all],
//             "index": request index, "front": name,
//             "times": how often (default 1, -1 for ever), and the action's own members}.
// Actions: "reply" {status, body, contentType, framing: "length"|"chunked"|"close", served: the service handles the
//          request first and only its reply is replaced}; "raw" {bytes};
//          "dropBeforeStatus"; "dropAfterStatus"; "truncate"; "reset"; "stall"; "delay" (the service's reply);
//          "trickle" {chunk, ms}; "hold" {name, after}: the request waits until the name is released (with
//          "after" true the service handles it first and only the reply waits). Every action but the trickle waits
//          "ms" first when given; every one that replies ends with the TLS close alert unless "closeNotify" is false.
struct Fault {
    std::string action;
    Json spec;
};

class Faults {
public:
    void add(const Json& spec);   // throws std::invalid_argument for a bad spec
    // Also releases every hold, so no request waits on a fault that is gone.
    void clear();
    // The fault for this request, if one matches; counts one use.
    std::optional<Fault> take(const RecordedRequest& request);
    // Waits until `name` is released or the faults are cleared (at most a minute).
    void hold(const std::string& name);
    // Lets every request held under `name` go, now and later (until the faults are cleared).
    void release(const std::string& name);
    // Releases `name` and removes its holds that met no request yet, so that they take none later.
    void drop(const std::string& name);
    // How many requests wait under each name.
    Json held() const;

private:
    struct Rule {
        Json spec;
        std::optional<std::regex> path;
        int times;
    };
    mutable std::mutex mutex_;
    std::vector<Rule> rules_;
    std::condition_variable holdChanged_;
    std::map<std::string, int> waiting_;
    std::map<std::string, bool> released_;
    int generation_ = 0;   // advanced by clear(): every hold of an earlier generation ends
};

} // namespace fake
