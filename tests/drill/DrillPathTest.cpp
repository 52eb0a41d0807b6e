/*
 * Checks DrillPath::isAccepted against a table of relative, rooted, climbing and oddly ended
 * paths.
 */
#include "drill/DrillPath.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(DrillPath, OnlyDrillsUnderTheRootAndReadyMadeDrillsPass) {
    struct Case {
        std::string path;
        bool accepted;
    };
    // The explicit length 11 keeps the NUL inside the string; without it the text would end at
    // week/a and fail for lacking .drl instead.
    const Case cases[] = {
        {"week/a.drl", true},   {"A.DRL", true},
        {"week//a.drl", true},  {":ready/corner.drl", true},
        {"../a.drl", false},    {"week/../../a.drl", false},
        {"./a.drl", false},     {"/etc/a.drl", false},
        {"week\\a.drl", false}, {std::string("week/a\0.drl", 11), false},
        {"week/a.txt", false},  {"week/a.drl.txt", false},
        {".drl", false},        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(drill::DrillPath::isAccepted(c.path), c.accepted) << c.path;
}

} // namespace
