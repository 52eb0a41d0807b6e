#pragma once

#include "common/ui/components/fileList/FileListCheck.h"
#include "common/ui/components/fileList/FileListDataSource.h"
#include "common/ui/components/fileList/FileListSelect.h"
#include "platform/EventDispatcher.h"

#include <memory>
#include <optional>
#include <string>

namespace platform {
class Timer;
}

namespace common::ui::components::fileList {

// The name search of a file list: throttles typing (the first change at once, then the last of a burst after
// 300 ms), has the store search on a worker, polls it each frame, rebuilds the views while matches arrive and
// restores the listing when cleared or when a folder is opened ("reset").
class FileListSearch : public platform::EventDispatcher {
public:
    using Text = std::optional<std::string>;
    static constexpr const char* RESET = "reset";
    static constexpr double DELAY_MS = 300;

    static std::shared_ptr<FileListSearch> create(std::shared_ptr<ItemViews> items,
                                                  std::shared_ptr<FileListDataSource> source,
                                                  std::shared_ptr<FileListSelect> select,
                                                  std::shared_ptr<FileListCheck> check, bool fixedFileSearch);
    ~FileListSearch() override;

    const Text& get_search() const { return _search; }
    Text set_search(const Text& text);
    bool get_searchEnabled() const { return _search.has_value(); }
    bool searchMatch(const utils::FileSystemItemData& item) const;
    void dispose();

    platform::EventDispatcher* stage = nullptr;
    const bool fixedFileSearch;

protected:
    FileListSearch(std::shared_ptr<ItemViews> items, std::shared_ptr<FileListDataSource> source,
                   std::shared_ptr<FileListSelect> select, std::shared_ptr<FileListCheck> check, bool fixedFileSearch);

private:
    void setSearchInternal(const Text& text);
    void searchTimerHandler();
    void unlock();
    void startTimer(void (FileListSearch::*handler)());
    void stopTimer();
    void enterSearchFrameHandler(platform::Event& event);
    void startOpenHandler(platform::Event& event);
    void unlistenFrames();

    std::shared_ptr<ItemViews> _items;
    std::shared_ptr<FileListDataSource> _source;
    std::shared_ptr<FileListSelect> _select;
    std::shared_ptr<FileListCheck> _check;
    Text _search;
    Text _nextSearch;
    bool _lock = false;
    std::unique_ptr<platform::Timer> _timer;
    bool _framesHeard = false;
};

} // namespace common::ui::components::fileList
