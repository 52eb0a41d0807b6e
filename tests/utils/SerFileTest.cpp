/*
 * Pins the bytes that SerFile and SerFileExtended write for a tree of file items, and how reads,
 * writes and removals of one path share state. Expected bytes are put together by hand with le and
 * counted, so a mistake made alike by writer and reader still shows. A written tree also stays in
 * a memory copy found by path and seen by other SerFile objects. The tests therefore copy, remove
 * or replace the disk file to settle which source a read must use.
 */
#include "documents/SerFile.h"
#include "documents/SerFileExtended.h"

#include "drill/TestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using utils::FileSystemItemData;
using utils::FileSystemItemDataPtr;
using utils::FileSystemItemDataType;

using drill_test::readText;
using drill_test::writeText;

std::string le(std::int32_t v) {
    std::string s;
    // Lowest byte first: 0x01020304 becomes 04 03 02 01. The cast to unsigned makes negative
    // values shift as their two's complement bits, so -1 gives four FF bytes.
    for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((static_cast<std::uint32_t>(v) >> (8 * i)) & 0xFF));
    return s;
}

// The prefix counts bytes, not characters: in UTF-8 "Übungen" has seven letters but gets the
// length 8.
std::string counted(const std::string& text) { return le(static_cast<std::int32_t>(text.size())) + text; }

FileSystemItemDataPtr emptyRoot() {
    auto root = FileSystemItemData::create(FileSystemItemDataType::ROOT, "", "", true);
    // Four different bytes, so a wrong byte order would show in the layout test.
    root->timestamp = 0x01020304;
    return root;
}

// A folder holding a drill with a non-ASCII name, a ready-made folder and a never-listed folder.
FileSystemItemDataPtr sampleTree() {
    auto root = emptyRoot();
    auto folder = FileSystemItemData::create(FileSystemItemDataType::LOCAL_CLOUD, "Übungen", "Übungen", true);
    folder->date = " 7 Mar 2024";
    folder->cloudId = 42;
    folder->cloudTimestamp = 1700000000;
    folder->isNew = true;
    auto drill = FileSystemItemData::create(FileSystemItemDataType::CLOUD, "Rondo ⚽", "Übungen/Rondo ⚽.drl");
    drill->timestamp = 1709820309;
    drill->expanded = true;
    drill->isNew = true;
    folder->children = std::make_shared<utils::FileSystemItemList>(utils::FileSystemItemList{drill});
    auto virtualFolder = FileSystemItemData::create(FileSystemItemDataType::VIRTUAL(2), "Ready", ":Ready", true);
    // Its children pointer stays null, unlike an empty list; the layouts cannot tell the two
    // apart.
    auto unlisted = FileSystemItemData::create(FileSystemItemDataType::LOCAL, "Later", "Later", true);
    root->children = std::make_shared<utils::FileSystemItemList>(
        utils::FileSystemItemList{folder, virtualFolder, unlisted});
    return root;
}

TEST(SerFile, ByteLayoutsWorkedOutByHand) {
    drill_test::TempDir dir;
    // Kind code, name length, path length, date length, timestamp, flags, child count: 1 + 4 + 4 +
    // 4 + 4 + 1 + 4 = 22 bytes. The zero byte needs std::string(1, '\0') because a plain "\0"
    // literal would be appended as an empty string.
    const std::string plainRoot = std::string(1, '\0') + le(0) + le(0) + le(0) + le(0x01020304) + "\x01" + le(0);
    utils::SerFile plain(dir.file("plain.ser"), emptyRoot());
    plain.write();
    EXPECT_EQ(readText(dir.file("plain.ser")), plainRoot);
    EXPECT_EQ(plainRoot.size(), 22u);

    // This layout puts cloudId and cloudTimestamp between the flags and the child count. The flag
    // bits are 1 for a folder, 2 for new and 4 for expanded, so the drill's 2 + 4 gives 6. Unset
    // timestamps and cloud ids are written as -1, and an absent date as length 0.
    const std::string extendedTree =
        std::string(1, '\0') + le(0) + le(0) + le(0) + le(0x01020304) + "\x01" + le(-1) + le(-1) + le(3) +
        // folder: LOCAL_CLOUD, date, folder + new
        "\x03" + counted("Übungen") + counted("Übungen") + counted(" 7 Mar 2024") + le(-1) + "\x03" + le(42) +
        le(1700000000) + le(1) +
        // drill: CLOUD, new + expanded, not a folder, so no count
        "\x02" + counted("Rondo ⚽") + counted("Übungen/Rondo ⚽.drl") + le(0) + le(1709820309) + "\x06" + le(-1) +
        le(-1) +
        // ready-made kind 2 has code 5; the never-listed folder is written with a count of 0
        "\x05" + counted("Ready") + counted(":Ready") + le(0) + le(-1) + "\x01" + le(-1) + le(-1) + le(0) +
        "\x01" + counted("Later") + counted("Later") + le(0) + le(-1) + "\x01" + le(-1) + le(-1) + le(0);
    utils::SerFileExtended extended(dir.file("ext.ser"), sampleTree());
    extended.write();
    EXPECT_EQ(readText(dir.file("ext.ser")), extendedTree);
    utils::SerFileExtended(dir.file("extRoot.ser"), emptyRoot()).write();
    // For this root the layouts agree on the first 18 bytes, up to and including the flags; the
    // two cloud fields then come before the count.
    EXPECT_EQ(readText(dir.file("extRoot.ser")), plainRoot.substr(0, 18) + le(-1) + le(-1) + le(0));
}

TEST(SerFile, RoundTripsKeepWhatEachLayoutCarries) {
    drill_test::TempDir dir;
    for (const bool extendedLayout : {false, true}) {
        const auto path = dir.file(extendedLayout ? "e.ser" : "p.ser");
        auto source = sampleTree();
        // Both layouts run through a SerFile pointer, so the extended expectations hold only if
        // the derived behaviour is reached by virtual calls.
        std::unique_ptr<utils::SerFile> writer = extendedLayout
            ? std::make_unique<utils::SerFileExtended>(path, source)
            : std::make_unique<utils::SerFile>(path, source);
        writer->write();
        std::filesystem::copy_file(path, path + ".copy"); // read from disk, not from the memory copy
        // Starts as LOCAL so that the ROOT expected after the read can only have come from the
        // file.
        auto target = FileSystemItemData::create(FileSystemItemDataType::LOCAL);
        target->date = "kept";
        std::unique_ptr<utils::SerFile> reader = extendedLayout
            ? std::make_unique<utils::SerFileExtended>(path + ".copy", target)
            : std::make_unique<utils::SerFile>(path + ".copy", target);
        reader->read();
        SCOPED_TRACE(extendedLayout ? "extended" : "plain");
        EXPECT_EQ(target->type, FileSystemItemDataType::ROOT);
        EXPECT_EQ(target->date, "kept"); // no stored date leaves the root's own
        ASSERT_EQ(target->children->size(), 3u);
        const auto folder = (*target->children)[0];
        EXPECT_EQ(folder->fileName, "Übungen");
        EXPECT_EQ(folder->date, " 7 Mar 2024");
        // Parent links are not among the stored bytes, so reading has to set them again.
        EXPECT_EQ(folder->get_parent(), target);
        // The plain layout has no place for the cloud id or the new flag, so the reader leaves the
        // defaults, -1 and false.
        EXPECT_EQ(folder->cloudId, extendedLayout ? 42 : -1);
        EXPECT_EQ(folder->isNew, extendedLayout);
        const auto drill = (*folder->children)[0];
        EXPECT_EQ(drill->filePath, "Übungen/Rondo ⚽.drl");
        EXPECT_EQ(drill->type, FileSystemItemDataType::CLOUD);
        EXPECT_FALSE(drill->folder);
        // Only folders get a child list; for any other item the pointer stays null, which callers
        // must expect.
        EXPECT_EQ(drill->children, nullptr);
        EXPECT_EQ(drill->expanded, extendedLayout);
        EXPECT_FALSE(drill->date.has_value());
        EXPECT_EQ((*target->children)[1]->type, FileSystemItemDataType::VIRTUAL(2));
        ASSERT_NE((*target->children)[2]->children, nullptr); // never listed reads back as listed and empty
        EXPECT_TRUE((*target->children)[2]->children->empty());
    }
}

// Every kind of damage must surface as std::runtime_error, whether a length is negative, a count
// exceeds the bytes left or the data simply stops.
TEST(SerFile, DamagedFilesAreReadErrors) {
    drill_test::TempDir dir;
    utils::SerFileExtended(dir.file("good.ser"), sampleTree()).write();
    const std::string good = readText(dir.file("good.ser"));
    const std::string head = std::string(1, '\0') + counted("") + counted("");
    // An extended folder block up to its child count.
    const std::string rootFolder = std::string(1, '\0') + le(0) + le(0) + le(0) + le(0) + "\x01" + le(-1) + le(-1);
    std::string deep;
    // Builds MAX_DEPTH + 2 folder blocks, each announcing one child, so every block is the child
    // of the one before it.
    for (int i = 0; i <= utils::SerFile::MAX_DEPTH + 1; ++i) deep += rootFolder + le(1);

    std::vector<std::pair<std::string, std::string>> cases = {
        {"negative name length", std::string(1, '\0') + le(-5)},
        {"overlong name length", std::string(1, '\0') + le(1 << 30) + "abc"},
        {"overlong path length", std::string(1, '\0') + le(0) + le(0x7fffffff)},
        {"unknown kind code", std::string(1, '\7') + good.substr(1)},
        {"nesting past the cap", deep},
        {"huge count and no bytes", rootFolder + le(0x7fffffff)},
        {"empty", ""},
    };
    // Cuts after 1, 4, 7 and so on bytes land inside numbers, texts and between fields. No shorter
    // prefix is valid, because the last folder's child count ends the file. The byte count in the
    // failure message tells these cases apart.
    for (std::size_t cut = 1; cut < good.size(); cut += 3) cases.emplace_back("cut", good.substr(0, cut));
    for (const auto& [name, bytes] : cases) {
        // Writing the bytes directly, not through SerFile, leaves no memory copy for this path, so
        // the reader has to parse them.
        writeText(dir.file("bad.ser"), bytes);
        auto root = FileSystemItemData::create(FileSystemItemDataType::ROOT);
        utils::SerFileExtended reader(dir.file("bad.ser"), root);
        EXPECT_THROW(reader.read(), std::runtime_error) << name << " (" << bytes.size() << " bytes)";
    }
    // A negative child count reads as no children; bytes after the root's block are ignored.
    writeText(dir.file("odd.ser"), rootFolder + le(-1) + "trailing bytes");
    auto root = FileSystemItemData::create(FileSystemItemDataType::ROOT);
    utils::SerFileExtended(dir.file("odd.ser"), root).read();
    EXPECT_TRUE(root->children->empty());
}

// An empty tree written once to tree.ser, and the bytes that went to the file.
struct WrittenTree {
    drill_test::TempDir dir;
    std::string path = dir.file("tree.ser");
    FileSystemItemDataPtr root = emptyRoot();
    utils::SerFile file{path, root};
    std::string first = (file.write(), readText(path));
};

TEST(SerFile, AFailedWriteLeavesFileAndMemoryCopy) {
    WrittenTree tree;
    auto& dir = tree.dir;
    const auto& path = tree.path;
    auto& root = tree.root;
    auto& file = tree.file;
    const std::string before = tree.first;
    // CREATE_FOLDER has no kind code, so the write fails while turning the tree into bytes, after
    // the root itself was acceptable.
    root->children = std::make_shared<utils::FileSystemItemList>(
        utils::FileSystemItemList{FileSystemItemData::create(FileSystemItemDataType::CREATE_FOLDER, "x", "x", true)});
    try {
        file.write();
        // FAIL returns from the test instead of throwing, so the handler below cannot swallow it.
        FAIL() << "a kind without a code was written";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "serializeFileSystemItemData(): invalid item data type: CREATE_FOLDER");
    }
    EXPECT_EQ(readText(path), before);
    // With no disk file left, finding the timestamp 0x01020304 shows that the failed write did not
    // replace or drop the earlier copy.
    std::filesystem::remove(path);
    auto copy = FileSystemItemData::create(FileSystemItemDataType::LOCAL);
    utils::SerFile(path, copy).read(); // the memory copy still holds the first write
    EXPECT_EQ(copy->timestamp, 0x01020304);

    // The folder "missing" is never created, so the file cannot be written; the failed write must
    // not leave a memory copy that makes exists() true.
    utils::SerFile nowhere(dir.file("missing/tree.ser"), emptyRoot());
    EXPECT_THROW(nowhere.write(), std::runtime_error);
    EXPECT_FALSE(nowhere.exists());
}

TEST(SerFile, MemoryCopyOutlivesTheFileUntilRemoved) {
    drill_test::TempDir dir;
    const auto path = dir.file("tree.ser");
    utils::SerFile file(path, sampleTree());
    EXPECT_FALSE(file.exists());
    EXPECT_THROW(file.read(), std::runtime_error);
    file.write();
    std::filesystem::remove(path);
    EXPECT_TRUE(file.exists());
    auto other = FileSystemItemData::create(FileSystemItemDataType::LOCAL);
    // A second object on the same path reads what the first wrote, and its remove() also takes the
    // copy away from the first.
    utils::SerFile second(path, other);
    second.read();
    EXPECT_EQ(other->children->size(), 3u);
    second.remove();
    EXPECT_FALSE(file.exists());
    EXPECT_THROW(file.read(), std::runtime_error);

    writeText(path, readText(path)); // never in the table: a disk file is read from disk each time
    // Now both the disk file and the memory copy are present, and remove() has to delete the file
    // too.
    file.write();
    file.remove();
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(SerFile, AFileAnotherProcessWroteSinceIsReadFromDisk) {
    drill_test::TempDir dir;
    const auto path = dir.file("tree.ser");
    // The temporary object is gone after this line, but its empty tree stays in memory under the
    // path. The rename bypasses that copy, so a read that trusted it would find no children
    // instead of three.
    utils::SerFile(path, emptyRoot()).write();
    // The other process replaces the file as writes do: a new file renamed over it.
    utils::SerFile(dir.file("other.ser"), sampleTree()).write();
    std::filesystem::rename(dir.file("other.ser"), path);
    auto copy = FileSystemItemData::create(FileSystemItemDataType::LOCAL);
    utils::SerFile(path, copy).read();
    ASSERT_TRUE(copy->children);
    EXPECT_EQ(copy->children->size(), 3u);
}

// A write held for later is what every read of the path sees, before and after the file follows.
TEST(SerFile, AHeldWriteIsReadAtOnceAndReachesTheFileWithTheNextWriteOrFlush) {
    WrittenTree tree;
    const auto& path = tree.path;
    auto& root = tree.root;
    auto& file = tree.file;
    const std::string first = tree.first;
    // Uses a new SerFile and a new target each time, so a held tree can only be found through the
    // path. Null and empty child lists both count as 0.
    const auto readBack = [&] {
        auto copy = FileSystemItemData::create(FileSystemItemDataType::LOCAL);
        utils::SerFile(path, copy).read();
        return copy->children ? copy->children->size() : 0;
    };

    root->children = sampleTree()->children;
    file.writeLater();
    // writeLater() must not touch the disk, while the read on the next line already sees the held
    // tree.
    EXPECT_EQ(readText(path), first);
    EXPECT_EQ(readBack(), 3u);
    file.flush();
    EXPECT_NE(readText(path), first);
    EXPECT_EQ(readBack(), 3u);
    const std::string flushed = readText(path);
    file.flush(); // nothing held: the file stays as it is
    EXPECT_EQ(readText(path), flushed);

    root->children = std::make_shared<utils::FileSystemItemList>();
    file.writeLater();
    EXPECT_EQ(readBack(), 0u);
    root->children = sampleTree()->children;
    // Leaves two children, a number that differs from the three flushed earlier and the none held
    // just now, so the read shows which tree won.
    root->children->pop_back();
    file.write(); // the latest tree, with what was held before it
    EXPECT_EQ(readBack(), 2u);
    const std::string written = readText(path);
    // The write has used up the held empty tree; if it were still pending, this flush would put it
    // over the newer one.
    file.flush();
    EXPECT_EQ(readText(path), written);

    file.writeLater();
    file.remove(); // what was held goes with the file
    EXPECT_FALSE(file.exists());
    // A held tree that survived remove() would bring the deleted file back here.
    file.flush();
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_THROW(file.read(), std::runtime_error);
}

} // namespace
