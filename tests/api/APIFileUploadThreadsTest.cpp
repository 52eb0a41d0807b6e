#include "api/API.h"
#include "api/APIFileUpload.h"

#include "support/ApiFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <sys/stat.h>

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

TEST_F(APIFileUploadThreads, LimitedReadTakesOnlyRegularFilesUpToTheLimit) {
    std::ofstream(folder / "exact.bin", std::ios::binary) << std::string(64, 'x');
    std::ofstream(folder / "over.bin", std::ios::binary) << std::string(65, 'x');
    std::filesystem::create_directory(folder / "dir");
    ASSERT_EQ(::mkfifo((folder / "pipe").c_str(), 0600), 0);
    std::filesystem::create_symlink("/dev/zero", folder / "zero");
    std::filesystem::create_symlink(folder / "exact.bin", folder / "link.bin");
    const struct {
        const char* name;
        const char* error;  // null: read
    } cases[] = {{"exact.bin", nullptr}, {"link.bin", nullptr}, {"over.bin", "Larger than 64 bytes"},
                 {"dir", "Not a regular file"}, {"pipe", "Not a regular file"}, {"zero", "Not a regular file"},
                 {"missing.bin", "Could not read"}};
    for (const auto& c : cases) {
        std::shared_ptr<api::APIFileUpload> part;
        std::optional<std::string> failure;
        api::APIFileUpload::readFile("a", folder / c.name, [&](auto p) { part = p; },
                                     [&](const std::string& e) { failure = e; }, 64);
        ASSERT_TRUE(pumpUntil([&] { return part || failure; })) << c.name;
        if (c.error) {
            ASSERT_TRUE(failure) << c.name;
            EXPECT_NE(failure->find(c.error), std::string::npos) << c.name << ": " << *failure;
        } else {
            ASSERT_TRUE(part) << c.name << ": " << failure.value_or("");
            EXPECT_EQ(part->content, std::string(64, 'x'));
        }
    }
}

} // namespace
