#include "../../fuzz/DrillInput.h"
#include "drill/TestFiles.h"
#include "platform/Trace.h"
#include "support/ScopedHook.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Every seed and every kept crash input of the fuzz target goes through the same readers in the normal build.
TEST(FuzzReplay, SeedsAndKeptInputsReadWithoutFailing) {
    int inputs = 0;
    {
        const auto quiet = testsupport::scopedTraceSink([](const std::string&) {});
        for (const auto* folder : {VELLORA_FIXTURES_DIR "/drl", VELLORA_SOURCE_DIR "/fuzz/regressions/drill"}) {
            for (const auto& entry : std::filesystem::directory_iterator(folder)) {
                const auto bytes = drill_test::readText(entry.path().string());
                drill_fuzz::readDrillInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
                ++inputs;
            }
        }
    }
    drill::DrillData::blank();
    EXPECT_GE(inputs, 25);
}

} // namespace
