#include "platform/AtomicFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class AtomicFile : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("atomic-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    static std::string read(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::vector<std::string> entries() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir_)) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    static mode_t modeOf(const fs::path& p) {
        struct stat st {};
        ::stat(p.c_str(), &st);
        return st.st_mode & 07777;
    }

    fs::path dir_;
};

} // namespace

TEST_F(AtomicFile, NewFileGetsModeAndTime) {
    const auto target = dir_ / "store.json";
    const auto when = std::chrono::system_clock::from_time_t(1700000000) + std::chrono::milliseconds(250);
    ASSERT_TRUE(platform::writeFileAtomic(target, "{}", {.mode = 0600, .mtime = when}));
    EXPECT_EQ(read(target), "{}");
    EXPECT_EQ(modeOf(target), 0600u);
    struct stat st {};
    ::stat(target.c_str(), &st);
    EXPECT_EQ(st.st_mtim.tv_sec, 1700000000);
    EXPECT_EQ(st.st_mtim.tv_nsec, 250000000);
    EXPECT_EQ(entries(), std::vector<std::string>{"store.json"});
}

TEST_F(AtomicFile, ReplacingKeepsTheOldModeUnlessToldOtherwise) {
    const auto target = dir_ / "a.drl";
    ASSERT_TRUE(platform::writeFileAtomic(target, "one", {.fsync = false, .mode = 0640}));
    ASSERT_TRUE(platform::writeFileAtomic(target, "two", {.mode = 0600}));
    EXPECT_EQ(read(target), "two");
    EXPECT_EQ(modeOf(target), 0640u);
    ASSERT_TRUE(platform::writeFileAtomic(target, "", {.keepMode = false, .mode = 0600}));
    EXPECT_EQ(read(target), "");
    EXPECT_EQ(modeOf(target), 0600u);
}

TEST_F(AtomicFile, FailedWriteLeavesTargetAndNoTemporary) {
    const auto target = dir_ / "doc.drl";
    const std::string old = "old contents\n";
    ASSERT_TRUE(platform::writeFileAtomic(target, old));

    // A file-size limit makes the write fail half-way, which works even for root.
    rlimit saved{};
    ::getrlimit(RLIMIT_FSIZE, &saved);
    auto* previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 4096;
    ::setrlimit(RLIMIT_FSIZE, &small);
    const auto result = platform::writeFileAtomic(target, std::string(100000, 'x'));
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);

    EXPECT_FALSE(result);
    EXPECT_NE(result.error.find("doc.drl"), std::string::npos) << result.error;
    EXPECT_EQ(read(target), old);
    EXPECT_EQ(entries(), std::vector<std::string>{"doc.drl"});
}

// An editor that saves the target while the new text is being written, without waiting for its lock: asked before
// the replacement, the writer leaves the editor's bytes in place; a save landing just after that look is found on the
// file replaced, and put back. So is a file an editor that saves in place holds open, and saves only once the write
// is over: its bytes go into the file it opened.
TEST_F(AtomicFile, ASaveWhileTheTextIsWrittenStandsWhenTheWriterNoLongerWantsTheRename) {
    const auto target = dir_ / "doc.drl";
    const struct {
        const char* label;
        bool savedBeforeTheLook, savedAfterTheLook, heldOpen;
    } cases[] = {{"still wanted", false, false, false},
                 {"saved meanwhile", true, false, false},
                 {"saved just after the look", false, true, false},
                 {"held open and saved after the write", false, false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        ASSERT_TRUE(platform::writeFileAtomic(target, "synced\n"));
        platform::AtomicWriteOptions options;
        int asked = 0;
        const auto save = [&] { std::ofstream(target, std::ios::binary | std::ios::trunc) << "edited\n"; };
        options.stillWanted = [&](const std::string& at) {
            if (++asked == 1 && c.savedBeforeTheLook) save();
            const bool unchanged = read(at) == "synced\n";
            if (asked == 1 && c.savedAfterTheLook) save();
            return unchanged;
        };
        const int editor = c.heldOpen ? ::open(target.c_str(), O_WRONLY) : -1;
        const bool wanted = !c.savedBeforeTheLook && !c.savedAfterTheLook && !c.heldOpen;
        // The folder is flushed once a file was swapped in, also when the save went back over it.
        int folderSyncs = 0;
        platform::setFolderSyncHook([&](const std::string&) { ++folderSyncs; });
        const auto result = platform::writeFileAtomic(target, "downloaded\n", options);
        platform::setFolderSyncHook(nullptr);
        EXPECT_EQ(folderSyncs > 0, !c.savedBeforeTheLook);
        if (editor != -1) {
            EXPECT_EQ(::ftruncate(editor, 0), 0);
            EXPECT_EQ(::write(editor, "edited\n", 7), 7);
            ::close(editor);
        }
        EXPECT_EQ(bool(result), wanted) << result.error;
        EXPECT_EQ(asked, c.savedBeforeTheLook || c.heldOpen ? 1 : 2);
        EXPECT_EQ(read(target), wanted ? "downloaded\n" : "edited\n");
        EXPECT_EQ(entries(), std::vector<std::string>{"doc.drl"});
    }
}

// A save found on the file replaced that cannot go back (its place taken meanwhile by a folder): the write fails and
// the saved bytes stay in the temporary, never removed with it.
TEST_F(AtomicFile, ASaveThatCannotGoBackIsKept) {
    const auto target = dir_ / "doc.drl";
    ASSERT_TRUE(platform::writeFileAtomic(target, "synced\n"));
    platform::AtomicWriteOptions options;
    int asked = 0;
    options.stillWanted = [&](const std::string& at) {
        if (++asked == 1) {
            std::ofstream(target, std::ios::binary | std::ios::trunc) << "edited\n";
            return true;
        }
        fs::remove(target);
        fs::create_directory(target);
        return read(at) == "synced\n";
    };
    EXPECT_FALSE(platform::writeFileAtomic(target, "downloaded\n", options));
    EXPECT_EQ(asked, 2);
    std::vector<std::string> kept;
    for (const auto& e : fs::directory_iterator(dir_))
        if (e.is_regular_file() && read(e.path()) == "edited\n") kept.push_back(e.path().filename().string());
    EXPECT_EQ(kept.size(), 1u) << "the save is gone";
}

TEST_F(AtomicFile, FailuresBeforeAndAtRename) {
    fs::create_directory(dir_ / "folder.drl");
    EXPECT_FALSE(platform::writeFileAtomic(dir_ / "folder.drl", "x"));
    EXPECT_FALSE(platform::writeFileAtomic(dir_ / "missing" / "a.txt", "x"));
    EXPECT_EQ(entries(), std::vector<std::string>{"folder.drl"});
}

TEST_F(AtomicFile, TemporaryIsHiddenAndNeverTakesTheExtension) {
    // A folder watcher sees the temporary: it must not look like a document.
    const int fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(fd, 0);
    ASSERT_GE(::inotify_add_watch(fd, dir_.c_str(), IN_CREATE), 0);
    for (const char* name : {"a.drl", "b.tmp", "noext"}) ASSERT_TRUE(platform::writeFileAtomic(dir_ / name, "x"));
    std::vector<std::string> created;
    alignas(inotify_event) char buf[8192];
    for (ssize_t n; (n = ::read(fd, buf, sizeof buf)) > 0;)
        for (char* p = buf; p < buf + n; p += sizeof(inotify_event) + reinterpret_cast<inotify_event*>(p)->len)
            created.emplace_back(reinterpret_cast<inotify_event*>(p)->name);
    ::close(fd);
    ASSERT_EQ(created.size(), 3u);
    EXPECT_TRUE(created[0].starts_with(".a.drl.") && !created[0].ends_with(".drl")) << created[0];
    EXPECT_TRUE(created[1].starts_with(".b.tmp.") && !created[1].ends_with(".tmp")) << created[1];
    EXPECT_TRUE(created[2].starts_with(".noext.")) << created[2];
    EXPECT_EQ(entries(), (std::vector<std::string>{"a.drl", "b.tmp", "noext"}));
}

TEST_F(AtomicFile, TemporaryNamesAreToldApartFromEveryOtherName) {
    struct Case {
        const char* name;
        const char* target; // nullptr: not a temporary of a write
    } cases[] = {
        {".Rondo.drl.aB3xY9.tmp", "Rondo.drl"}, {".store.json.000000.tmp", "store.json"},
        {".b.tmp.Zz99aa.part", "b.tmp"},        {".x.drl.aB3xY.tmp", nullptr},   // five letters
        {".x.drl.aB-xY9.tmp", nullptr},         {"x.drl.aB3xY9.tmp", nullptr},   // not hidden
        {"..aB3xY9.tmp", nullptr},              {".b.tmp.Zz99aa.tmp", nullptr},  // a .tmp target takes .part
        {".x.drl.aB3xY9.part", nullptr},        {".Rondo.drl", nullptr},
    };
    for (const auto& c : cases) {
        const auto target = platform::atomicTemporaryTarget(c.name);
        EXPECT_EQ(target.has_value(), c.target != nullptr) << c.name;
        if (target && c.target) EXPECT_EQ(*target, c.target) << c.name;
    }
}

TEST_F(AtomicFile, StaleTemporariesGoAndOneBeingWrittenStays) {
    for (const char* name : {".a.drl.aB3xY9.tmp", ".notes.txt.aB3xY9.tmp", "mine.drl", ".hidden"})
        std::ofstream(dir_ / name) << "x";
    fs::create_directories(dir_ / ".dir.drl.aB3xY9.tmp");
    const auto drills = [](std::string_view target) { return target.ends_with(".drl"); };
    // A cleaner that runs while a write fills its temporary leaves that one alone, and the write lands.
    std::vector<std::string> duringWrite;
    platform::AtomicWriteOptions options;
    options.onStep = [&](const char* step) {
        if (std::string_view(step) == platform::AtomicStep::PART_WRITTEN)
            duringWrite = platform::removeStaleTemporaries(dir_.string(), drills);
    };
    ASSERT_TRUE(platform::writeFileAtomic(dir_ / "b.drl", "the new text", options));
    EXPECT_EQ(duringWrite, (std::vector<std::string>{".a.drl.aB3xY9.tmp"}));
    EXPECT_EQ(read(dir_ / "b.drl"), "the new text");
    // What is not a temporary of an accepted target stays, a folder of a temporary's name included.
    EXPECT_EQ(entries(), (std::vector<std::string>{".dir.drl.aB3xY9.tmp", ".hidden", ".notes.txt.aB3xY9.tmp",
                                                   "b.drl", "mine.drl"}));
    EXPECT_TRUE(platform::removeStaleTemporaries((dir_ / "missing").string(), drills).empty());
}

// A temporary prepared ahead is taken by the write of exactly its bytes, time and mode, which still reports every
// step; a cleaner leaves it alone while it waits; one no write takes goes with its last holder.
TEST_F(AtomicFile, APreparedTemporaryIsTakenOnlyByItsOwnWriteAndRemovedWhenLetGo) {
    const auto target = dir_ / "d.drl";
    const auto when = std::chrono::system_clock::from_time_t(1700000000);
    const auto drills = [](std::string_view name) { return name.ends_with(".drl"); };
    struct Case {
        const char* what;
        std::string bytes;
        std::optional<std::chrono::system_clock::time_point> mtime;
        mode_t mode;
        bool taken;
    } cases[] = {
        {"the same write", "<dril/>", when, 0644, true},
        {"other bytes", "<dril a=\"1\"/>", when, 0644, false},
        {"another time", "<dril/>", when + std::chrono::seconds(1), 0644, false},
        {"another mode", "<dril/>", when, 0600, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(target);
        auto prepared = platform::prepareFileAtomic(target, "<dril/>", {.mtime = when});
        ASSERT_TRUE(prepared);
        ASSERT_EQ(entries().size(), 1u);
        const std::string temporary = entries().front();
        EXPECT_TRUE(platform::removeStaleTemporaries(dir_.string(), drills).empty());
        std::vector<std::string> steps;
        std::vector<std::string> during;
        platform::AtomicWriteOptions options{.keepMode = false, .mode = c.mode, .mtime = c.mtime};
        options.onStep = [&](const char* step) {
            steps.push_back(step);
            if (steps.size() == 1) during = entries();
        };
        ASSERT_TRUE(platform::writeFileAtomic(target, c.bytes, options));
        EXPECT_EQ(steps, (std::vector<std::string>{platform::AtomicStep::PART_WRITTEN, platform::AtomicStep::FLUSHED,
                                                   platform::AtomicStep::REPLACED}));
        EXPECT_EQ(read(target), c.bytes);
        EXPECT_EQ(modeOf(target), c.mode);
        // Taken: its own temporary is the only one there while the write runs, and is gone after it.
        EXPECT_EQ(during.size(), c.taken ? 1u : 2u);
        EXPECT_EQ(fs::exists(dir_ / temporary), !c.taken);
        prepared.reset();
        EXPECT_EQ(entries(), std::vector<std::string>{"d.drl"});
    }
    // Nothing to prepare beside a folder that does not exist, nor in place of a folder.
    EXPECT_FALSE(platform::prepareFileAtomic(dir_ / "missing" / "d.drl", "x"));
    fs::create_directories(dir_ / "f.drl");
    EXPECT_FALSE(platform::prepareFileAtomic(dir_ / "f.drl", "x"));
}

// A prepared temporary whose folder moves goes with it: no write at the old path takes it, and letting it go removes
// it where it now stands.
TEST_F(AtomicFile, APreparedTemporaryWhoseFolderMovedIsRemovedWhereItWent) {
    fs::create_directories(dir_ / "a" / "b");
    auto prepared = platform::prepareFileAtomic((dir_ / "a" / "b" / "d.drl").string(), "<dril/>");
    ASSERT_TRUE(prepared);
    fs::create_directories(dir_ / "c");
    fs::rename(dir_ / "a" / "b", dir_ / "c" / "b");
    fs::create_directories(dir_ / "a" / "b");
    ASSERT_TRUE(platform::writeFileAtomic((dir_ / "a" / "b" / "d.drl").string(), "<dril/>"));
    EXPECT_EQ(read(dir_ / "a" / "b" / "d.drl"), "<dril/>");
    prepared.reset();
    std::vector<std::string> left;
    for (const auto& entry : fs::recursive_directory_iterator(dir_))
        if (entry.is_regular_file()) left.push_back(fs::relative(entry.path(), dir_).string());
    EXPECT_EQ(left, std::vector<std::string>{"a/b/d.drl"});
}
