#include "FileListFixture.h"

#include <chrono>
#include <thread>

using namespace filelisttest;

// The store's walk fills the tree on its worker while the main thread rebuilds the view every frame.
TEST_F(ListTest, SearchWhileRebuildingEveryFrame) {
    for (int f = 0; f < 40; ++f)
        for (int d = 0; d < 50; ++d) drill("Folder " + std::to_string(f) + "/Sub/drill " + std::to_string(d) + ".drl");
    auto l = list(fl::FileListViewType::LIST);
    search->set_search(std::string("drill 1"));
    int frames = 0;
    do {
        app->runFrames(1);
        l->reload();
        ++frames;
    } while (store->isSearching() && frames < 5000);
    app->runFrames(2);
    // "drill 1" and "drill 10" to "drill 19" in each of the 40 folders.
    EXPECT_EQ(store->getNewSearchItemsCount(), 40 * 11);
    EXPECT_EQ(l->items()->size(), std::size_t(40 * 11));
    l->dispose();
}

// A list closing does not end the search that another list over the same store started.
TEST_F(ListTest, ClosingOneListLeavesAnothersSearch) {
    for (int d = 0; d < 300; ++d) drill("F/drill " + std::to_string(d) + ".drl");
    auto idle = list(fl::FileListViewType::LIST);
    auto searcher = list(fl::FileListViewType::GRID);
    search->set_search(std::string("dri"));  // the second list's search part; the first list's stays idle
    auto cancels = [&] { return std::count_if(traces.begin(), traces.end(), [](const std::string& line) {
                             return line.find("cancelSearch(): init") != std::string::npos;
                         }); };
    const auto before = cancels();
    idle->dispose();
    EXPECT_EQ(cancels(), before) << "the idle list cancels nothing";
    searcher->dispose();
    EXPECT_EQ(cancels(), before + 1) << "the searching list ends its own search";
}
