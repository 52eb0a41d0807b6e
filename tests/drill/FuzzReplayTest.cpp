#include "../../fuzz/DrillInput.h"
#include "drill/TestFiles.h"
#include "platform/Trace.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Every seed and every kept crash input of the fuzz target goes through the same readers in the normal build.
TEST(FuzzReplay, SeedsAndKeptInputsReadWithoutFailing) {
    platform::setTraceSink([](const std::string&) {});
    int inputs = 0;
    for (const auto* folder : {VELLORA_FIXTURES_DIR "/drl", VELLORA_SOURCE_DIR "/fuzz/regressions/drill"}) {
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            const auto bytes = drill_test::readText(entry.path().string());
            drill_fuzz::readDrillInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
            ++inputs;
        }
    }
    platform::setTraceSink({});
    drill::DrillData::blank();
    EXPECT_GE(inputs, 25);
}

} // namespace
