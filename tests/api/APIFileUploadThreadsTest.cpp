#include "api/API.h"
#include "api/APIFileUpload.h"

#include "support/ApiFixture.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

class APIFileUploadThreads : public testsupport::ApiFixture {};

TEST_F(APIFileUploadThreads, ReadFileCompletesOnTheMainThread) {
    const auto file = folder / "Shot.PNG";
    std::ofstream(file, std::ios::binary) << std::string("\x89PNG\r\n\x1a\n\0\1", 10);
    std::shared_ptr<api::APIFileUpload> part;
    api::APIFileUpload::readFile("attachment", file, [&](auto p) { part = p; }, [](const std::string&) {});
    EXPECT_FALSE(part);
    ASSERT_TRUE(pumpUntil([&] { return part != nullptr; }));
    EXPECT_EQ(part->name, "attachment");
    EXPECT_EQ(part->fileName, "Shot.PNG");
    EXPECT_EQ(part->contentType, "image/png");
    EXPECT_EQ(part->content, std::string("\x89PNG\r\n\x1a\n\0\1", 10));

    std::optional<std::string> failure;
    api::APIFileUpload::readFile("a", folder / "missing.txt", [](auto) {}, [&](const std::string& e) { failure = e; });
    ASSERT_TRUE(pumpUntil([&] { return failure.has_value(); }));
    EXPECT_NE(failure->find("missing.txt"), std::string::npos);
}

} // namespace
