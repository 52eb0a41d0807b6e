#pragma once

#include "Recorder.h"

#include <mutex>
#include <optional>
#include <regex>
#include <string>
#include <vector>

namespace fake {

// A fault armed through the control interface, applied by the front that receives a matching request.
// JSON form: {"action": ..., "path": regex on the target, "index": request index, "front": name,
//             "times": how often (default 1, -1 for ever), and the action's own members}.
// Actions: "reply" {status, body, contentType, framing: "length"|"chunked"|"close"}; "raw" {bytes};
//          "dropBeforeStatus"; "dropAfterStatus"; "truncate"; "reset"; "stall"; "delay" (the service's reply);
//          "trickle" {chunk, ms}. Every action but the trickle waits "ms" first when given.
struct Fault {
    std::string action;
    Json spec;
};

class Faults {
public:
    void add(const Json& spec);   // throws std::invalid_argument for a bad spec
    void clear();
    // The fault for this request, if one matches; counts one use.
    std::optional<Fault> take(const RecordedRequest& request);

private:
    struct Rule {
        Json spec;
        std::optional<std::regex> path;
        int times;
    };
    std::mutex mutex_;
    std::vector<Rule> rules_;
};

} // namespace fake
