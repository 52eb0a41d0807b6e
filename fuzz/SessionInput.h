#pragma once

// One fuzz input as a session text through the session reader (drills not loaded) and the drill-path check, with
// no store, file or display. A text that reads keeps only paths the check accepts; reading it twice gives the same.
// Shared by the libFuzzer target and the replay test of the normal build.

#include "Check.h"
#include "drill/DrillPath.h"
#include "popups/sessionPlanner/SessionReader.h"

#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>
#include <string_view>

namespace session_fuzz {

inline void readSession(const std::uint8_t* data, std::size_t size) {
    using popups::sessionPlanner::SessionReader;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const SessionReader::Rules rules{[](const std::string& path) { return drill::DrillPath::isAccepted(path); },
                                     [](std::string_view value) { return std::string(value); }};
    try {
        const auto first = SessionReader::read(text, {}, rules);
        for (const auto& drill : first.drills) FUZZ_CHECK(drill::DrillPath::isAccepted(drill.path));
        const auto second = SessionReader::read(text, {}, rules);
        FUZZ_CHECK(second.objective == first.objective && second.drills.size() == first.drills.size());
    } catch (const std::exception&) {
    }
    try {
        for (const auto& path : SessionReader::drillPaths(text)) drill::DrillPath::isAccepted(path);
    } catch (const std::exception&) {
    }
}

} // namespace session_fuzz
