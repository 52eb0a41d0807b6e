#pragma once

#include "platform/EventDispatcher.h"

#include <memory>
#include <vector>

namespace common::ui::components {
class ScrollContainer;
}

namespace common::ui::components::fileList {

class FileListItemBase;

// When each item view of a view is initialised: at once for those inside the scroll container's viewport, the
// rest six a frame on the application stage, and those scrolled into view at once. Every item's init runs once.
class FileListItemsController : public platform::Trackable {
public:
    static constexpr int BATCH = 6;

    FileListItemsController() = default;
    ~FileListItemsController();
    FileListItemsController(const FileListItemsController&) = delete;
    FileListItemsController& operator=(const FileListItemsController&) = delete;

    void add(const std::shared_ptr<FileListItemBase>& item) { _queue.push_back(item); }
    void start(const std::shared_ptr<ScrollContainer>& scrollContainer);
    void initVisible(ScrollContainer& scrollContainer);
    void pause();
    void stop(const std::shared_ptr<ScrollContainer>& scrollContainer);
    std::size_t queued() const { return _queue.size(); }

private:
    void scrollChangeHandler(platform::Event& event);
    void enterFrameHandler(platform::Event& event);

    std::vector<std::shared_ptr<FileListItemBase>> _queue;
    std::weak_ptr<ScrollContainer> _scrollContainer;
    bool _framesHeard = false;
};

} // namespace common::ui::components::fileList
