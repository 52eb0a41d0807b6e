/*
 * Checks row by row that SafePath::join puts an item under an absolute base or returns nullopt,
 * and that isValidSegment refuses the same dot names, separators and embedded NULs, though join
 * skips the empty components that isValidSegment rejects.
 */
#include "utils/SafePath.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

using utils::SafePath;

TEST(SafePath, JoinsOrRefuses) {
    using namespace std::string_literals;
    struct Case {
        std::string item;
        std::optional<std::string> out;
        // At most one slash is dropped: "/team/a.drl" becomes "team/a.drl", while "//etc/passwd"
        // still begins with a slash afterwards and is refused.
        bool dropLeadingSlash = false;
    } cases[] = {
        {"", "/lib/Drills"},
        {"a.drl", "/lib/Drills/a.drl"},
        {"team/u12/a.drl", "/lib/Drills/team/u12/a.drl"},
        {"team//u12///a.drl", "/lib/Drills/team/u12/a.drl"},
        {"team/", "/lib/Drills/team"},
        {"..", std::nullopt},
        {"../Sessions/x.ses", std::nullopt},
        {"a/../../x", std::nullopt},
        {"a/./b", std::nullopt},
        {".", std::nullopt},
        {"/etc/passwd", std::nullopt},
        {"/team/a.drl", "/lib/Drills/team/a.drl", true},
        {"//etc/passwd", std::nullopt, true},
        {"team\\..\\x", std::nullopt},
        {"a\0b"s, std::nullopt},
        {"...", "/lib/Drills/..."},
        {"a..b", "/lib/Drills/a..b"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SafePath::join("/lib/Drills/", c.item, {.dropLeadingSlash = c.dropLeadingSlash}), c.out) << c.item;
    // The root base is itself just a trailing slash, so trimming and joining must give neither
    // "//a" nor "a".
    EXPECT_EQ(SafePath::join("/", "a"), "/a");
    EXPECT_THROW(SafePath::join("relative", "a"), std::invalid_argument);
}

TEST(SafePath, Segments) {
    using namespace std::string_literals;
    struct Case {
        std::string name;
        bool valid;
    } cases[] = {
        {"Drill.drl", true}, {"...", true}, {" ", true}, {"", false}, {".", false}, {"..", false},
        {"a/b", false},      {"a\\b", false}, {"a\0"s, false},
    };
    for (const auto& c : cases) EXPECT_EQ(SafePath::isValidSegment(c.name), c.valid) << c.name;
}
