/*
 * Spreads the initialisation of list rows over frames while putting the rows on screen ahead of
 * the rest. Rows wait in one queue; start first initialises those overlapping the viewport, then
 * hooks the scroll container and the stage. Scroll changes pick rows out of the middle of the
 * queue, frames take them from its front, and both remove a row as they initialise it.
 */
#include "common/ui/components/fileList/FileListItemsController.h"

#include "common/ui/components/ScrollContainer.h"
#include "common/ui/components/fileList/FileListItemBase.h"
#include "platform/Stage.h"

namespace common::ui::components::fileList {

FileListItemsController::~FileListItemsController() {
    pause();
    if (const auto container = _scrollContainer.lock())
        container->removeEventListener(platform::Event::CHANGE,
                                       platform::listener(this, &FileListItemsController::scrollChangeHandler));
}

void FileListItemsController::start(const std::shared_ptr<ScrollContainer>& scrollContainer) {
    initVisible(*scrollContainer);
    _scrollContainer = scrollContainer;
    scrollContainer->addEventListener(platform::Event::CHANGE,
                                      platform::listener(this, &FileListItemsController::scrollChangeHandler));
    if (auto* stage = platform::Stage::active()) {
        stage->addEventListener(platform::Event::ENTER_FRAME,
                                platform::listener(this, &FileListItemsController::enterFrameHandler));
        _framesHeard = true;
    }
}

void FileListItemsController::initVisible(ScrollContainer& scrollContainer) {
    const double height = scrollContainer.height();
    std::vector<std::shared_ptr<FileListItemBase>> kept;
    // The queue is moved out before the loop, so rows added by an init land in the emptied _queue
    // and don't disturb the iteration.
    auto queue = std::move(_queue);
    _queue.clear();
    bool below = false;
    for (const auto& item : queue) {
        // Items are laid out top down in queue order: once one starts below the viewport, so do all after it.
        if (below) {
            kept.push_back(item);
            continue;
        }
        // With a height of 300, a row at y -20 and 40 high ends at 20 and is initialised; one at y
        // 300 is kept and sets below, so later rows aren't even measured.
        const auto bounds = item->getBounds(&scrollContainer);
        // Strict on both edges: an item only touching the viewport waits its turn.
        if (bounds.y + bounds.height > 0 && height > bounds.y)
            item->init();
        else
            kept.push_back(item);
        below = bounds.y >= height;
    }
    // Items queued while these were initialised stay behind them.
    kept.insert(kept.end(), _queue.begin(), _queue.end());
    _queue = std::move(kept);
}

void FileListItemsController::scrollChangeHandler(platform::Event& event) {
    if (auto* container = event.currentTargetAs<ScrollContainer>()) initVisible(*container);
}

// Fourteen waiting rows take three frames: 6, 6, then 2, after which the empty queue ends the
// listening in that same frame.
void FileListItemsController::enterFrameHandler(platform::Event&) {
    for (int i = 0; i < BATCH; ++i) {
        if (_queue.empty()) {
            pause();
            return;
        }
        const auto item = _queue.front();
        _queue.erase(_queue.begin());
        item->init();
    }
}

// Stops only the frame listener: the queue stays for a later start, and scroll changes still
// initialise rows meanwhile.
void FileListItemsController::pause() {
    if (!_framesHeard) return;
    _framesHeard = false;
    if (auto* stage = platform::Stage::active())
        stage->removeEventListener(platform::Event::ENTER_FRAME,
                                   platform::listener(this, &FileListItemsController::enterFrameHandler));
}

void FileListItemsController::stop(const std::shared_ptr<ScrollContainer>& scrollContainer) {
    if (scrollContainer)
        scrollContainer->removeEventListener(platform::Event::CHANGE,
                                             platform::listener(this, &FileListItemsController::scrollChangeHandler));
    _scrollContainer.reset();
    pause();
    _queue.clear();
}

} // namespace common::ui::components::fileList
