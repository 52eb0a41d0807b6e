/*
 * Checks that the scanned tree of the Drills folder follows the disk although listings are reused
 * from a cache file between scans. Each test shapes real files, runs a scan through the fixture
 * and looks at the returned tree, and in places at the log text which that scan added. Reuse of a
 * listing depends on the folder's modification time and on when the cache was written, so the
 * tests age or set those times to bring about the cases that whole seconds cannot tell apart.
 */
#include "documentstore/FolderWatcher.h"

#include "drill/TestFiles.h"
#include "settings/ApplicationSettings.h"
#include "support/TempHome.h"
#include "documents/FileSystemNativeExtensions.h"
#include "documents/SerFile.h"
#include "support/ScopedHook.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <time.h>
#include <thread>

namespace {

using utils::FileSystemItemDataPtr;
using utils::FolderWatcher;

class FolderWatcherTest : public ::testing::Test {
protected:
    // Adding a new entry moves the time of the folder that holds it, while rewriting an existing
    // document does not; the tests rely on both.
    void put(const std::string& itemPath, const std::string& text = "x") const {
        const std::string full = base + "/" + itemPath;
        std::filesystem::create_directories(std::filesystem::path(full).parent_path());
        drill_test::writeText(full, text);
    }
    // Ages every entry, so that a change made now shows as a new time.
    void age() const {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(base))
            std::filesystem::last_write_time(entry.path(), std::filesystem::last_write_time(entry.path()) - std::chrono::hours(1));
        // The recursive walk yields what is inside the base folder but not the folder itself, so
        // that is aged separately, and last, when nothing more touches it.
        std::filesystem::last_write_time(base, std::filesystem::last_write_time(base) - std::chrono::hours(1));
    }
    // Runs the watcher and returns the log lines it wrote.
    std::string run(FileSystemItemDataPtr& tree) {
        // The log grows from scan to scan, so its earlier length marks where the text of this scan
        // begins.
        const std::string before = drill_test::readText(library + "/folder-watcher.log");
        tree = FolderWatcher::getDrillsItemData();
        return drill_test::readText(library + "/folder-watcher.log").substr(before.size());
    }
    // Keyed by path, with the root under the empty path. The recursion ends at items without a
    // list of children.
    static void flatten(const FileSystemItemDataPtr& item, std::map<std::string, FileSystemItemDataPtr>& out) {
        out[item->filePath] = item;
        if (const auto children = item->get_children())
            for (const auto& child : *children) flatten(child, out);
    }
    static std::map<std::string, FileSystemItemDataPtr> all(const FileSystemItemDataPtr& tree) {
        std::map<std::string, FileSystemItemDataPtr> out;
        flatten(tree, out);
        return out;
    }
    static std::size_t count(const std::string& text, const std::string& part) {
        std::size_t n = 0;
        for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
        return n;
    }

    // Must stay ahead of library and base: members are initialised in the order of declaration, so
    // the library path is read once the temporary home exists, and base is then built from it.
    testsupport::TempHome home;
    std::string library = settings::ApplicationSettings::get_LIBRARY_PATH();
    std::string base = library + "/Drills";
};

TEST_F(FolderWatcherTest, FirstRunListsEverythingInOrder) {
    put("C.drl");
    put("b.drl");
    put("Plan.DRL");
    put(".drl");
    put("notes.txt");
    put(".hidden/a.drl");
    put("Z/inner.drl");
    FileSystemItemDataPtr tree;
    const std::string log = run(tree);
    EXPECT_NE(log.find(" [FOLDER WATCHER]: FolderWatcher.updateInternal(): init\n"), std::string::npos);
    EXPECT_NE(log.find("FolderWatcher.updateInternal(): done: "), std::string::npos);
    EXPECT_EQ(tree->type, utils::FileSystemItemDataType::ROOT);
    std::vector<std::string> order;
    for (const auto& child : *tree->get_children()) order.push_back(child->filePath + "|" + child->fileName);
    // Folders come ahead of documents, and case does not count: b, C, Plan, where plain byte order
    // would give C, Plan, b. The suffix match ignores case too, so Plan.DRL is listed and
    // notes.txt is not. A file called just ".drl" is kept with an empty name.
    EXPECT_EQ(order, (std::vector<std::string>{".hidden|.hidden", "Z|Z", ".drl|", "b.drl|b", "C.drl|C", "Plan.DRL|Plan"}));
    for (const auto& [path, item] : all(tree)) {
        // A disk scan learns nothing of the cloud, so the cloud fields stay at -1, on the root as
        // well.
        EXPECT_EQ(item->cloudId, -1);
        EXPECT_EQ(item->cloudTimestamp, -1);
        EXPECT_FALSE(item->isNew || item->checked);
        if (!path.empty()) {
            EXPECT_EQ(item->type, utils::FileSystemItemDataType::LOCAL);
            EXPECT_EQ(item->timestamp, utils::FileSystemNativeExtensions::getTimestampQuiet(base + "/" + path));
            EXPECT_EQ(item->date, utils::FileSystemItemData::formatDate(item->timestamp));
        }
    }
}

TEST_F(FolderWatcherTest, LaterRunsFollowTheDisk) {
    put("A/one.drl");
    put("A/two.drl");
    put("B/Deep/three.drl");
    // Puts the folder times an hour before the cache file's, so the unchanged run can reuse its
    // listings and each later change shows as a new time.
    age();
    FileSystemItemDataPtr tree;
    run(tree);
    // Holds on to the items of the first tree while later runs replace it; their times are the
    // baseline for the checks below.
    const auto first = all(tree);

    std::string log = run(tree); // nothing changed
    EXPECT_EQ(log.find("FolderWatcher.updateNode(): "), std::string::npos) << log;
    auto second = all(tree);
    ASSERT_EQ(second.size(), first.size());
    for (const auto& [path, item] : second) {
        EXPECT_EQ(item->timestamp, first.at(path)->timestamp) << path;
        EXPECT_EQ(item->folder, first.at(path)->folder) << path;
        EXPECT_FALSE(item->expanded) << path;
    }

    put("A/one.drl", "edited outside"); // content only: the folder keeps its time
    log = run(tree);
    EXPECT_EQ(count(log, "file has been"), 0u) << log;
    // The first tree has the aged time, an hour back. The greater one shows that a document's time
    // is read again even where its folder's time stands still.
    EXPECT_GT(all(tree).at("A/one.drl")->timestamp, first.at("A/one.drl")->timestamp);

    put("B/Deep/four.drl");
    std::filesystem::remove(base + "/A/two.drl");
    std::filesystem::rename(base + "/A/one.drl", base + "/A/uno.drl");
    log = run(tree);
    EXPECT_EQ(count(log, "file has been added: B/Deep/four.drl"), 1u) << log;
    EXPECT_EQ(count(log, "file has been removed: A/two.drl"), 1u) << log;
    // A rename has no line of its own: it is logged as the old name removed and the new one added.
    EXPECT_EQ(count(log, "file has been removed: A/one.drl"), 1u) << log;
    EXPECT_EQ(count(log, "file has been added: A/uno.drl"), 1u) << log;
    const auto now = all(tree);
    EXPECT_TRUE(now.count("B/Deep/four.drl") && now.count("A/uno.drl"));
    EXPECT_FALSE(now.count("A/two.drl") || now.count("A/one.drl"));

    std::filesystem::remove_all(base + "/B");
    log = run(tree);
    EXPECT_EQ(count(log, "file has been removed: "), 1u) << log; // the folder, not what it held
    EXPECT_FALSE(all(tree).count("B/Deep"));
}

TEST_F(FolderWatcherTest, AFolderChangedInTheSecondTheCacheWasWrittenIsListedAgain) {
    put("A/one.drl");
    age();
    FileSystemItemDataPtr tree;
    run(tree);
    // A file added within the same second: the folder's whole-second time still equals the cached one.
    const auto cacheTime = std::filesystem::last_write_time(FolderWatcher::getFolderWatcherFileName("Drills"));
    const auto folderTime = std::filesystem::last_write_time(base + "/A");
    put("A/two.drl");
    // Takes back the time that the new file has just given the folder, so that by its time alone
    // the folder looks untouched.
    std::filesystem::last_write_time(base + "/A", folderTime);
    std::filesystem::last_write_time(FolderWatcher::getFolderWatcherFileName("Drills"), cacheTime);
    run(tree);
    EXPECT_FALSE(all(tree).count("A/two.drl")); // an hour-old folder time is trusted

    // The folder now carries the cache file's own second, which is neither the hour-old time in
    // the cache nor earlier than the cache file, so its listing cannot be reused.
    std::filesystem::last_write_time(base + "/A",
                                     std::filesystem::last_write_time(FolderWatcher::getFolderWatcherFileName("Drills")));
    run(tree);
    EXPECT_TRUE(all(tree).count("A/two.drl"));
}

TEST_F(FolderWatcherTest, AChangeMadeWhileAScanRunsIsSeenByTheNextScan) {
    put("A/one.drl");
    age();
    FileSystemItemDataPtr tree;
    run(tree);
    // The folder changes in the second the next scan begins, before the scan reads it and again after: both
    // changes leave it the same whole-second time. The scan writes its cache in a later second.
    std::filesystem::file_time_type changed;
    // The clock files are stamped with.
    const auto fileClockSecond = [] {
        // File times come from the kernel's coarse clock, which can lag a little behind the
        // precise one. Reading the precise clock could end the wait below while new files still
        // get the old second.
        timespec now{};
        ::clock_gettime(CLOCK_REALTIME_COARSE, &now);
        return std::int64_t(now.tv_sec);
    };
    {
        // Called from inside the scan. The hook lives only to the end of this block, so the last
        // run of the test scans undisturbed.
        const auto midScan = testsupport::ScopedHook::viaSetter(&FolderWatcher::setScanHookForTests, [&](auto step) {
            if (step == FolderWatcher::ScanStep::Began) {
                put("A/two.drl");
                // Taken after two.drl has been added, so that the later step can give the folder
                // this same time again.
                changed = std::filesystem::last_write_time(base + "/A");
                return;
            }
            // Reached at a step after the folder has been read: three.drl is on disk, but this
            // scan can no longer list it.
            put("A/three.drl");
            std::filesystem::last_write_time(base + "/A", changed);
            // Waits until the file clock has left the folder's second, so that the cache gets a
            // later one. Without the wait the two could share a second, and the cache file's time
            // alone could give the change away.
            const std::int64_t second = utils::FileSystemNativeExtensions::getTimestampQuiet(base + "/A");
            while (fileClockSecond() <= second) std::this_thread::sleep_for(std::chrono::milliseconds(20));
        });
        run(tree);
    }
    EXPECT_TRUE(all(tree).count("A/two.drl"));
    EXPECT_FALSE(all(tree).count("A/three.drl")) << "the scan had read the folder before";

    // The folder has the same whole second as when it was read, and the cache file is younger.
    // Comparing only these times would miss three.drl.
    run(tree);
    EXPECT_TRUE(all(tree).count("A/three.drl"));
}

TEST_F(FolderWatcherTest, ADamagedCacheFileIsRebuilt) {
    put("A/one.drl");
    FileSystemItemDataPtr tree;
    run(tree);
    const std::string cacheFile = FolderWatcher::getFolderWatcherFileName("Drills");
    utils::SerFile(cacheFile, tree).remove();
    // The hex escape ends at "g", which is no hex digit, so the content is one byte and seven
    // letters: 8 in all.
    drill_test::writeText(cacheFile, std::string("\x09garbage", 8));
    const std::string log = run(tree);
    // The damage is reported in the log and not thrown; the tree is then built from the disk.
    EXPECT_NE(log.find("FolderWatcher.updateInternal(): Drills: an error occurred: "), std::string::npos) << log;
    EXPECT_TRUE(all(tree).count("A/one.drl"));
    EXPECT_EQ(tree->type, utils::FileSystemItemDataType::ROOT);
}

TEST_F(FolderWatcherTest, ACacheFileAnotherProcessWroteIsTheOneTrusted) {
    put("A/Finishing.drl");
    age();
    FileSystemItemDataPtr tree;
    run(tree);
    // Another process on this library sees a rename made in the second of the folder's cached time and writes its
    // cache a second later; this process's own copy of the cache still holds the old name.
    const std::string cacheFile = FolderWatcher::getFolderWatcherFileName("Drills");
    const auto folderTime = std::filesystem::last_write_time(base + "/A");
    std::filesystem::rename(base + "/A/Finishing.drl", base + "/A/Shooting.drl");
    // The rename moved the folder's time. Set back, it matches the cached one, and the old name is
    // no longer betrayed by it.
    std::filesystem::last_write_time(base + "/A", folderTime);
    FolderWatcher other(base, "Drills", ".drl");
    other.listFolderRecursively(other.get_rootFolderItemData());
    // Written under a neighbouring name and then renamed over the cache file, so the file changes
    // without a SerFile write to its own path in this process.
    utils::SerFile(cacheFile + ".other", other.get_rootFolderItemData()).write();
    std::filesystem::rename(cacheFile + ".other", cacheFile);
    // One second after the folder's time, so nothing in the times calls for a new listing. The
    // names found then tell which cache was used: Shooting.drl stands in the file, Finishing.drl
    // in this process's older copy.
    std::filesystem::last_write_time(cacheFile, folderTime + std::chrono::seconds(1));

    run(tree);
    EXPECT_TRUE(all(tree).count("A/Shooting.drl"));
    EXPECT_FALSE(all(tree).count("A/Finishing.drl"));
}

TEST_F(FolderWatcherTest, LinksAreListedByWhatTheyPointTo) {
    put("Real/inner.drl");
    put("target.txt");
    std::filesystem::create_directory_symlink(base + "/Real", base + "/Linked");
    // Same target as the link before; only the ".drl" in the name makes this one a document, while
    // "Linked" is left out.
    std::filesystem::create_directory_symlink(base + "/Real", base + "/Linked folder.drl");
    std::filesystem::create_symlink(base + "/target.txt", base + "/Pointer.drl");
    // Sets the target five hours back. The link itself is new, so the time check below can tell
    // the target's time from the link's.
    std::filesystem::last_write_time(base + "/target.txt", std::filesystem::last_write_time(base + "/target.txt") -
                                                               std::chrono::hours(5));
    FileSystemItemDataPtr tree;
    run(tree);
    // A linked folder is never walked into: by its name it is a document or nothing.
    std::vector<std::string> order;
    for (const auto& child : *tree->get_children()) order.push_back(child->filePath + "|" + child->fileName);
    EXPECT_EQ(order, (std::vector<std::string>{"Real|Real", "Linked folder.drl|Linked folder", "Pointer.drl|Pointer"}));
    const auto items = all(tree);
    EXPECT_FALSE(items.at("Linked folder.drl")->folder);
    EXPECT_FALSE(items.at("Linked folder.drl")->get_children());
    // Times are those of the link's target.
    EXPECT_EQ(items.at("Pointer.drl")->timestamp,
              utils::FileSystemNativeExtensions::getTimestampQuiet(base + "/target.txt"));
    EXPECT_EQ(items.at("Linked folder.drl")->timestamp,
              utils::FileSystemNativeExtensions::getTimestampQuiet(base + "/Real"));

    // A link to nothing fails its folder's listing, which keeps what it listed before.
    std::filesystem::create_symlink(base + "/gone.txt", base + "/Dangling.drl");
    // A watcher used directly gives access to the answer of listFolder, which a whole scan does
    // not hand back.
    FolderWatcher watcher(base, "Drills", ".drl");
    EXPECT_FALSE(watcher.listFolder(watcher.get_rootFolderItemData()));
}

} // namespace
