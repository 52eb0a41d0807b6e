#include "FileListFixture.h"

#include "common/ui/components/fileList/FileListCheck.h"
#include "common/ui/components/fileList/FileListSearch.h"
#include "common/ui/components/fileList/FileListSelect.h"

#include <chrono>

using namespace filelisttest;

namespace {

// The parts of one list without its views (no text is laid out, so no font thread joins in), and a reader that
// walks the whole tree on every "update" the way a view is built: under the store's lock, through get_children.
struct Parts {
    std::shared_ptr<fl::ItemViews> items = std::make_shared<fl::ItemViews>();
    std::shared_ptr<fl::FileListDataSource> source;
    std::shared_ptr<fl::FileListSelect> select;
    std::shared_ptr<fl::FileListCheck> check;
    std::shared_ptr<fl::FileListSearch> search;
    std::size_t seen = 0;

    Parts(const std::shared_ptr<utils::FileSystemInterface>& store, platform::Stage& stage) {
        source = fl::FileListDataSource::create(store, "");
        source->init({});
        select = fl::FileListSelect::create(items, nullptr, source, fl::FileListViewType::LIST);
        check = fl::FileListCheck::create(items, source, select, fl::SelectMode::NONE);
        search = fl::FileListSearch::create(items, source, select, check, false);
        search->stage = &stage;
        source->addEventListener(fl::FileListDataSourceEvent::UPDATE, [this] { seen = countMatches(); });
    }
    std::size_t countMatches() {
        fl::FileListDataSource::TreeLock lock(*source->fileSystem);
        std::size_t count = 0;
        std::vector<Item> stack{source->rootFolderItemData};
        while (!stack.empty()) {
            const auto item = stack.back();
            stack.pop_back();
            if (item != source->rootFolderItemData && search->searchMatch(*item)) ++count;
            if (const auto children = item->get_children())
                for (const auto& child : *children) stack.push_back(child);
        }
        return count;
    }
    void dispose() {
        search->dispose();
        check->dispose();
        source->dispose();
    }
};

} // namespace

// The store's walk fills the tree on its worker while the main thread reads it every frame.
TEST_F(FileListTest, SearchWhileTheTreeIsReadEveryFrame) {
    for (int f = 0; f < 40; ++f)
        for (int d = 0; d < 50; ++d) drill("Folder " + std::to_string(f) + "/Sub/drill " + std::to_string(d) + ".drl");
    Parts parts(store, stage);
    parts.search->set_search(std::string("drill 1"));
    // Frames run back to back on the fake clock, so a bound on their number would be a bound on the walk's time
    // that depends on the build's speed: the bound is the wall clock's, far beyond any walk's.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    do {
        app->runFrames(1);
        parts.seen = parts.countMatches();
    } while (store->isSearching() && std::chrono::steady_clock::now() < deadline);
    ASSERT_FALSE(store->isSearching());
    app->runFrames(2);
    // "drill 1" and "drill 10" to "drill 19" in each of the 40 folders.
    EXPECT_EQ(store->getNewSearchItemsCount(), 40 * 11);
    EXPECT_EQ(parts.countMatches(), std::size_t(40 * 11));
    parts.dispose();
}

// A list closing does not end the search that another list over the same store started.
TEST_F(FileListTest, ClosingOneListLeavesAnothersSearch) {
    for (int d = 0; d < 300; ++d) drill("F/drill " + std::to_string(d) + ".drl");
    Parts idle(store, stage), searcher(store, stage);
    searcher.search->set_search(std::string("dri"));
    auto cancels = [&] {
        const auto lines = traceLines();
        return std::count_if(lines.begin(), lines.end(),
                             [](const std::string& line) { return line.find("cancelSearch(): init") != std::string::npos; });
    };
    const auto before = cancels();
    idle.dispose();
    EXPECT_EQ(cancels(), before) << "the idle list cancels nothing";
    searcher.dispose();
    EXPECT_EQ(cancels(), before + 1) << "the searching list ends its own search";
}
