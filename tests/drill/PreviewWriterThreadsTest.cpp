#include "drill/PreviewWriter.h"
#include "drill/TestFiles.h"
#include "platform/BitmapData.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>

namespace {

using drill::PreviewWriter;

// A picture whose bytes name it; the count of pictures made shows which jobs ran.
struct Pictures {
    std::atomic<int> made = 0;
    PreviewWriter::Picture named(int number) {
        return [this, number] {
            ++made;
            return std::make_shared<platform::BitmapData>(1 + number, 1);
        };
    }
    static std::string bytes(const platform::BitmapData& picture) { return std::to_string(picture.width() - 1); }
};

// Jobs run in order, one for a file not yet started gives way to a newer one for it, and the waits return once
// what they wait for is on disk, whatever thread hands jobs over.
TEST(PreviewWriterThreads, TheNewestPictureOfAFileStaysAndWaitsSeeItOnDisk) {
    drill_test::TempDir dir;
    const std::string a = dir.file("a.png"), b = dir.file("b.png");
    Pictures pictures;
    std::promise<void> release;
    PreviewWriter::write(dir.file("held.png"),
                         [held = release.get_future().share()] {
                             held.wait();
                             return std::shared_ptr<platform::BitmapData>();
                         },
                         Pictures::bytes, {});
    PreviewWriter::write(a, pictures.named(1), Pictures::bytes, {});
    std::thread other([&] { PreviewWriter::write(b, pictures.named(2), Pictures::bytes, {}); });
    other.join();
    PreviewWriter::write(a, pictures.named(3), Pictures::bytes, {});
    std::thread waiter([&] {
        PreviewWriter::waitFor(b);
        EXPECT_EQ(drill_test::readText(b), "2");
    });
    release.set_value();
    PreviewWriter::waitFor(a);
    EXPECT_EQ(drill_test::readText(a), "3") << "the newer picture of a";
    waiter.join();
    PreviewWriter::waitIdle();
    EXPECT_EQ(pictures.made, 2) << "the first picture of a was never made";
    EXPECT_FALSE(std::filesystem::exists(dir.file("held.png"))) << "no picture, no file";

    std::string error;
    PreviewWriter::write(dir.file("missing/c.png"), pictures.named(4), Pictures::bytes,
                         [&error](const std::string& e) { error = e; });
    PreviewWriter::waitIdle();
    EXPECT_NE(error.find("savePNGToFile: "), std::string::npos) << error;
}

} // namespace
