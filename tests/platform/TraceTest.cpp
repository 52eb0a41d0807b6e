#include "platform/Trace.h"
#include "support/ScopedHook.h"

#include <gtest/gtest.h>

#include <vector>

TEST(Trace, SinkReceivesFileLineAndText) {
    std::vector<std::string> lines;
    {
        const auto sink = testsupport::scopedTraceSink([&](const std::string& l) { lines.push_back(l); });
        platform::trace("hello");
    }
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].rfind("TraceTest.cpp:", 0), 0u) << lines[0];
    EXPECT_NE(lines[0].find(": hello"), std::string::npos);
}
