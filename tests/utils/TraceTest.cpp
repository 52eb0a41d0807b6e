/*
 * Checks the text of trace lines by capturing them in a sink and comparing them once the sink's
 * scope has ended.
 */
#include "utils/Trace.h"

#include "platform/Trace.h"
#include "support/ScopedHook.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

TEST(Trace, WritesPositionTextAndValues) {
    std::vector<std::string> lines;
    // The position is taken from this very line, so the expected text below uses its lineNumber
    // and survives edits above.
    const auto pos = utils::here("utils.Test", "run");
    {
        const auto sink = testsupport::scopedTraceSink([&](const std::string& l) { lines.push_back(l); });
        const utils::PositionRecord fixed{"src/macros/Lang.cpp", 205, "macros.Lang", "new"};
        utils::trace(fixed, ": plain");
        utils::trace(fixed, ": values: ", std::string("a"), 3, 2.5, true, nullptr, std::optional<int>(),
                     nlohmann::ordered_json{{"k", 1}}, -0.0, 1e21);
        utils::trace(pos, "here");
    }
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "Lang.cpp:205: : plain");
    // Values follow the text, each after a comma. A null pointer and an empty optional both print
    // as null, and negative zero loses its sign.
    EXPECT_EQ(lines[1], "Lang.cpp:205: : values: ,a,3,2.5,true,null,null,{\"k\":1},0,1e+21");
    EXPECT_EQ(lines[2], "TraceTest.cpp:" + std::to_string(pos.lineNumber) + ": here");
    EXPECT_EQ(pos.className, "utils.Test");
    EXPECT_EQ(pos.methodName, "run");
}
