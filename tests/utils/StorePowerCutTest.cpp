#include "JournalFixture.h"

#include "documentstore/StandardFileSystem.h"
#include "journal/CloudStoreJournal.h"
#include "platform/AtomicFile.h"
#include "support/ScopedHook.h"

#include <sys/stat.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>

using namespace journaltest;
using enum utils::FileSystemCloudAction;

namespace {

namespace fs = std::filesystem;

// What a power cut can leave of a library: each folder's entries as its last flush left them (a document's bytes
// are flushed before it is put in place, so an entry a flush kept holds the bytes it had then), and the journal as
// committed so far, every commit kept: the journal ahead of the disk, the order a cut must never break.
class PowerCutModel {
public:
    // A library path inside the root: the document's bytes (nothing for a folder) and its file's identity. A move
    // between folders cut between their flushes leaves one file under both names, as the system's own rename
    // does (never under neither: the new folder is flushed first).
    struct Item {
        std::optional<std::string> bytes;
        ino_t inode = 0;
    };
    using Items = std::map<std::string, Item>;

    explicit PowerCutModel(std::string base) : base_(std::move(base)) {
        flushed(base_);
        for (auto it = fs::recursive_directory_iterator(base_); it != fs::recursive_directory_iterator(); ++it)
            if (it->is_directory() && !it->is_symlink()) flushed(it->path().string());
    }

    // The folder's entries as they are now are on the disk.
    void flushed(const std::string& folder) {
        auto& listing = listings_[inode(folder)];
        listing.clear();
        for (const auto& entry : fs::directory_iterator(folder)) {
            const std::string path = entry.path().string();
            Entry e{inode(path), entry.is_directory() && !entry.is_symlink(), std::nullopt};
            if (!e.folder) e.bytes = readFile(path);
            listing[entry.path().filename().string()] = e;
        }
    }

    // The items a cut now leaves, from the root down.
    Items cut() const {
        Items items;
        walk(inode(base_), "", items, 0);
        return items;
    }

private:
    struct Entry {
        ino_t inode = 0;
        bool folder = false;
        std::optional<std::string> bytes;
    };

    static ino_t inode(const std::string& path) {
        struct stat st {};
        return ::lstat(path.c_str(), &st) == 0 ? st.st_ino : 0;
    }
    void walk(ino_t folder, const std::string& prefix, Items& items, int depth) const {
        const auto it = listings_.find(folder);
        if (it == listings_.end() || depth > 16) return;
        for (const auto& [name, entry] : it->second) {
            const std::string path = prefix.empty() ? name : prefix + "/" + name;
            items[path] = Item{entry.bytes, entry.inode};
            if (entry.folder) walk(entry.inode, path, items, depth + 1);
        }
    }

    std::string base_;
    std::map<ino_t, std::map<std::string, Entry>> listings_;
};

constexpr std::int64_t kFolderId = 40, kRondoId = 41, kFinishingId = 42;
const std::string kRondo = "<drill name=\"Rondo\"/>";
const std::string kFinishing = "<drill name=\"Finishing\"/>";

// One state a cut leaves: the library's items, the journal file as committed, and where the workload was.
struct CutState {
    std::string step;
    PowerCutModel::Items items;
    std::string journal;
    std::map<std::string, std::string> saved;   // the saves finished by then: path and text
};

class StorePowerCut : public JournalTest {
protected:
    void SetUp() override {
        JournalTest::SetUp();
        utils::CloudStoreJournal::install();
        hooks.push_back(testsupport::ScopedHook::restoring([] { utils::StoreJournal::setProvider({}); }));
        base = journal()->get_baseFolder();
        fs::create_directories(base + "/Warm-ups");
        drill(base + "/Warm-ups/Rondo.drl", kRondo);
        drill(base + "/Finishing.drl", kFinishing);
        const auto j = journal();
        j->addCloudAction2("Warm-ups", true, CLOUD_ACTION_CLOUD_UPDATED_CLIENT_SYNCED_UPLOADED, std::nullopt, 100, kFolderId);
        j->addCloudAction2("Warm-ups/Rondo.drl", false, CLOUD_ACTION_CLOUD_UPDATED_CLIENT_SYNCED_UPLOADED, std::nullopt, 100,
                           kRondoId);
        j->addCloudAction2("Finishing.drl", false, CLOUD_ACTION_CLOUD_UPDATED_CLIENT_SYNCED_UPLOADED, std::nullopt, 100,
                           kFinishingId);
    }
    void TearDown() override {
        platform::setFolderSyncHook({});
        hooks.clear();
        JournalTest::TearDown();
    }
    static void drill(const std::string& full, const std::string& text) {
        std::ofstream(full, std::ios::binary) << text;
    }

    // Runs the operations with a cut taken before every folder flush and after each operation.
    std::vector<CutState> record(const std::vector<std::pair<std::string, std::function<bool(utils::StandardFileSystem&)>>>& ops,
                                 const std::map<std::string, std::pair<std::string, std::string>>& saves) {
        auto store = std::make_unique<utils::StandardFileSystem>(base, "Drills", "drl");
        PowerCutModel model(base);
        std::vector<CutState> states;
        std::map<std::string, std::string> saved;
        std::string step;
        int flushes = 0;
        const auto take = [&](const std::string& at) {
            CutState state{at, model.cut(), home.path() + "/cut-" + std::to_string(states.size()) + ".db", saved};
            Peek(file()).exec("VACUUM INTO '" + state.journal + "'");
            states.push_back(std::move(state));
        };
        platform::setFolderSyncHook([&](const std::string& folder) {
            take(step + ", before flush " + std::to_string(++flushes) + " (" + fs::path(folder).filename().string() + ")");
            model.flushed(folder);
        });
        for (const auto& [name, op] : ops) {
            step = name;
            flushes = 0;
            EXPECT_TRUE(op(*store)) << name;
            if (const auto s = saves.find(name); s != saves.end()) saved[s->second.first] = s->second.second;
            take(name + ", done");
        }
        platform::setFolderSyncHook({});
        store.reset();
        journal()->close();
        return states;
    }

    // The library and the journal put back as the cut left them, then a store started on them.
    std::unique_ptr<utils::StandardFileSystem> restart(const CutState& state) {
        utils::CloudDatabase::getInstance("Drills")->close();
        std::string error;
        EXPECT_TRUE(utils::CloudDatabase::removeDatabaseFiles(file(), error)) << error;
        fs::remove_all(base);
        fs::create_directories(base);
        std::map<ino_t, std::string> made;
        for (const auto& [path, item] : state.items) {
            const std::string full = base + "/" + path;
            if (!item.bytes) fs::create_directories(full);
            else if (const auto first = made.find(item.inode); first != made.end()) fs::create_hard_link(first->second, full);
            else drill(full, *item.bytes);
            made.emplace(item.inode, full);
        }
        fs::copy_file(state.journal, file());
        return std::make_unique<utils::StandardFileSystem>(base, "Drills", "drl");
    }

    // No finished save lost; each synced item at one place, there on disk, with its cloud id.
    void expectNothingLost(const CutState& state) {
        SCOPED_TRACE(state.step);
        const auto store = restart(state);
        const auto j = journal();
        for (const auto& [path, text] : state.saved) {
            ASSERT_TRUE(fs::exists(base + "/" + path)) << "a finished save is lost: " << path;
            EXPECT_EQ(readFile(base + "/" + path), text) << path;
        }
        std::map<std::string, int> found;
        for (auto it = fs::recursive_directory_iterator(base); it != fs::recursive_directory_iterator(); ++it)
            if (it->is_regular_file()) found[readFile(it->path().string())]++;
        for (const auto& [id, text] : {std::pair{kRondoId, kRondo}, std::pair{kFinishingId, kFinishing}}) {
            const auto path = j->getFileByCloudId(false, id);
            ASSERT_TRUE(path) << "cloud id " << id << " is gone";
            EXPECT_EQ(readFile(base + "/" + *path), text) << "the row of cloud id " << id << " is at " << *path;
            EXPECT_EQ(found[text], 1) << text;
        }
        const auto folder = j->getFileByCloudId(true, kFolderId);
        ASSERT_TRUE(folder) << "the folder's cloud id is gone";
        EXPECT_TRUE(fs::is_directory(base + "/" + *folder)) << *folder;
        for (const auto& row : j->getFiles())
            if (row.cloudId != -1)
                EXPECT_TRUE(fs::exists(base + "/" + row.filePath)) << "a row of cloud id " << row.cloudId
                                                                   << " for nothing here: " << row.filePath;
        EXPECT_TRUE(j->getPendingMoves().empty());
    }

    std::string base;
    std::vector<testsupport::ScopedHook> hooks;
};

// Saves into new folders, a rename and moves (the store's and the engine's carrying out of a cloud move), with every
// state a power cut leaves at each step started again.
TEST_F(StorePowerCut, EveryStateACutLeavesKeepsFinishedSavesAndCloudIds) {
    const std::string cone = "<drill name=\"Cone\"/>", press = "<drill name=\"Press\"/>";
    const auto states = record(
        {
            {"a save into two new folders", [&](auto& s) { return s.saveXML("New/Deeper/Cone.drl", cone); }},
            {"a new folder", [](auto& s) { return s.createFolderItem("Club"); }},
            {"a save into it", [&](auto& s) { return s.saveXML("Club/Press.drl", press); }},
            {"a rename", [](auto& s) { return s.renameItem("Warm-ups/Rondo.drl", "Rondo 2.drl"); }},
            {"a move", [](auto& s) { return s.moveItem("Warm-ups/Rondo 2.drl", "Club"); }},
            {"a folder's rename", [](auto& s) { return s.renameItem("Warm-ups", "Openers"); }},
            {"a cloud move carried out", [](auto& s) {
                 return s.cloudLocalRenameAndMoveItem("Finishing.drl", "Openers/Finishing.drl", false, kFinishingId, 100,
                                                      false);
             }},
        },
        {{"a save into two new folders", {"New/Deeper/Cone.drl", cone}}, {"a save into it", {"Club/Press.drl", press}}});
    ASSERT_GE(states.size(), 7u);
    for (const auto& state : states) expectNothingLost(state);
}

} // namespace
