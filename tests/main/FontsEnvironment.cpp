#include "support/BuildFonts.h"

#include <gtest/gtest.h>

namespace {

// The program's scenes set their texts in the registered fonts, as after start-up.
class FontsEnvironment : public ::testing::Environment {
public:
    void SetUp() override { testsupport::useBuildFonts(); }
};

[[maybe_unused]] const auto* const fonts = ::testing::AddGlobalTestEnvironment(new FontsEnvironment);

} // namespace
