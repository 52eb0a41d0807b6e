#include "platform/Application.h"
#include "platform/FileDialog.h"
#include "platform/IoErrorEvent.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;
using platform::dialog::Accept;
using platform::dialog::Cancel;
using platform::dialog::Fail;
using platform::FileDialog;
using platform::ScriptedDialogs;

namespace {

class FileDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Answers and requests outlive a test, so both are reset here and in TearDown; a leftover
        // answer would otherwise be taken by the next test's first dialog.
        ScriptedDialogs::reset();
        // The process id keeps test processes running at the same time out of each other's folder,
        // and remove_all clears what an earlier process with the same id may have left.
        dir_ = fs::temp_directory_path() / ("dialogs-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override {
        ScriptedDialogs::reset();
        fs::remove_all(dir_);
    }
    // Records the events of a dialog as "select", "cancel", "complete" or "ioError:<text>".
    std::vector<std::string>& record(FileDialog& d) {
        // The lambda copies the pointer, which stays valid after the loop because it points to a
        // string literal. Callers must bind the result by reference, since a copy would not see
        // later events.
        for (const char* type : {"select", "cancel", "complete"})
            d.addEventListener(type, [this, type] { events_.push_back(type); });
        d.addEventListener("ioError", [this](platform::IoErrorEvent& e) { events_.push_back("ioError:" + e.text); });
        return events_;
    }
    // A file that cannot be opened reads as an empty string rather than failing.
    static std::string read(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }

    std::shared_ptr<platform::Application> app =
        platform::Application::create({.backend = platform::BackendKind::Headless});
    fs::path dir_;
    std::vector<std::string> events_;
};

} // namespace

TEST_F(FileDialogTest, OpenSelectThenLoad) {
    // The temporary stream closes at the end of the statement, so the seven bytes are on disk
    // before the dialog looks at them.
    std::ofstream(dir_ / "photo.png", std::ios::binary) << "PNGDATA";
    auto d = FileDialog::create();
    auto& events = record(*d);
    ScriptedDialogs::push(Accept{(dir_ / "photo.png").string()});
    EXPECT_TRUE(d->browse({{"Images", "*.png;*.jpg"}}));
    EXPECT_TRUE(events.empty()) << "never inside the starting call";
    // One dialog object runs one request at a time. The refused call leaves no trace, as
    // requests.size() is still 1 below.
    EXPECT_THROW(d->browse(), std::logic_error);
    app->advance(50);
    ASSERT_EQ(events, std::vector<std::string>{"select"});
    EXPECT_EQ(d->name(), "photo.png");
    EXPECT_EQ(d->size(), 7u);
    EXPECT_TRUE(d->exists());
    EXPECT_FALSE(d->isDirectory());

    d->load();
    EXPECT_EQ(d->data(), "PNGDATA") << "the bytes are there when load returns";
    app->advance(50);
    EXPECT_EQ(events.back(), "complete");

    const auto& requests = ScriptedDialogs::requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].kind, platform::dialog::Request::Kind::Open);
    ASSERT_EQ(requests[0].filters.size(), 1u);
    EXPECT_EQ(requests[0].filters[0].extension, "*.png;*.jpg");
}

// Answers are used in the order pushed: the first dialog gets Cancel, the second Fail, and the
// third finds the queue empty.
TEST_F(FileDialogTest, CancelFailureAndUnscriptedAnswers) {
    auto d = FileDialog::create((dir_ / "last.txt").string());
    auto& events = record(*d);
    ScriptedDialogs::push(Cancel{});
    ScriptedDialogs::push(Fail{"portal refused"});
    d->browseForOpen("Select file for upload");
    app->advance(50);
    d->browseForOpen("again", dir_.string());
    app->advance(50);
    d->browse(); // nothing scripted: cancel
    app->advance(50);
    EXPECT_EQ(events, (std::vector<std::string>{"cancel", "ioError:portal refused", "cancel"}));
    const auto& requests = ScriptedDialogs::requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].title, "Select file for upload");
    EXPECT_EQ(requests[0].startFolder, dir_.string()) << "a file path starts in its folder";
    EXPECT_EQ(requests[1].startFolder, dir_.string());

    // The folder starts out empty and nothing here writes last.txt.
    d->load(); // the file does not exist
    app->advance(50);
    EXPECT_TRUE(events.back().starts_with("ioError:")) << events.back();
}

TEST_F(FileDialogTest, SaveBytesWritesAtomicallyOrReports) {
    auto d = FileDialog::create();
    auto& events = record(*d);
    const auto target = dir_ / "untitled.jpg";
    std::ofstream(target) << "old picture";
    ScriptedDialogs::push(Accept{target.string()});
    d->saveBytes("new picture", "untitled.jpg", "Export");
    // The file is untouched until the answer is delivered, even though the bytes were handed over
    // already.
    EXPECT_EQ(read(target), "old picture");
    app->advance(50);
    EXPECT_EQ(events, std::vector<std::string>{"select"});
    EXPECT_EQ(read(target), "new picture");
    EXPECT_EQ(d->path(), target.string());
    ASSERT_EQ(ScriptedDialogs::requests().size(), 1u);
    EXPECT_EQ(ScriptedDialogs::requests()[0].suggestedName, "untitled.jpg");
    EXPECT_EQ(ScriptedDialogs::requests()[0].bytes, "new picture");

    // The folder "missing" is not created, so the write fails. Two events in total means that a
    // failed save reports ioError without a "select" before it.
    ScriptedDialogs::push(Accept{(dir_ / "missing" / "a.jpg").string()});
    d->saveBytes("x", "a.jpg");
    app->advance(50);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_TRUE(events[1].starts_with("ioError:") && events[1].find("a.jpg") != std::string::npos) << events[1];
    EXPECT_EQ(d->path(), target.string()) << "a failed save does not move the dialog's file";
    EXPECT_EQ(d->failedPath(), (dir_ / "missing" / "a.jpg").string()) << "but names the file it could not write";
}

// With nothing scripted, a living dialog would answer "cancel" on the next advance, so that is the
// event to watch for.
TEST_F(FileDialogTest, DialogDestroyedWhileOpenRaisesNothing) {
    int events = 0;
    {
        auto d = FileDialog::create();
        d->addEventListener("cancel", [&] { ++events; });
        d->browse();
    }
    app->advance(50);
    EXPECT_EQ(events, 0);
}
