#include "../../../fuzz/SessionInput.h"
#include "drill/TestFiles.h"
#include "platform/Trace.h"
#include "support/ScopedHook.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Every seed and every kept crash input of the session fuzz target goes through the same reader in the normal build.
TEST(SessionFuzzReplay, SeedsAndKeptInputsReadWithoutFailing) {
    const auto quiet = testsupport::scopedTraceSink([](const std::string&) {});
    int inputs = 0;
    for (const auto* folder : {VELLORA_FIXTURES_DIR "/ses", VELLORA_FIXTURES_DIR "/drl", VELLORA_SOURCE_DIR "/fuzz/regressions/session"}) {
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            if (entry.path().extension() != ".ses") continue;
            const auto bytes = drill_test::readText(entry.path().string());
            session_fuzz::readSession(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
            ++inputs;
        }
    }
    EXPECT_GE(inputs, 7);
}

} // namespace
