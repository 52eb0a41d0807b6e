#include "utils/FileSystem.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

using utils::FileSystem;

namespace {

TEST(SyncTreePaths, ParentPathOfAPath) {
    const struct {
        std::optional<std::string> path;
        std::optional<std::string> parent;
    } cases[] = {
        {"a/b/c", "a/b"}, {"c", ""}, {"", std::nullopt}, {std::nullopt, std::nullopt}, {"a/", "a"},
    };
    for (const auto& c : cases) EXPECT_EQ(FileSystem::getParentFilePath(c.path), c.parent) << c.path.value_or("none");
}

} // namespace
