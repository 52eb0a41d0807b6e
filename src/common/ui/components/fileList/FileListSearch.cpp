/*
 * Switches a file list between its plain listing and the results of a name search. set_search
 * normalises and throttles the text, setSearchInternal starts or cancels the store's work, and a
 * frame handler asks for rebuilds as results grow. _nextSearch is the latest accepted request and
 * _search the one in force; they differ while a delayed search waits on the timer. The stage must
 * be assigned first, because set_search changes nothing without it.
 */
#include "common/ui/components/fileList/FileListSearch.h"

#include "platform/Timer.h"
#include "platform/TimerEvent.h"
#include "platform/Utf16.h"
#include "documentstore/StoreDisk.h"

namespace common::ui::components::fileList {

using platform::listener;

std::shared_ptr<FileListSearch> FileListSearch::create(std::shared_ptr<ItemViews> items,
                                                       std::shared_ptr<FileListDataSource> source,
                                                       std::shared_ptr<FileListSelect> select,
                                                       std::shared_ptr<FileListCheck> check, bool fixedFileSearch) {
    // The constructor is protected, out of reach of make_shared, hence the plain new.
    return std::shared_ptr<FileListSearch>(
        new FileListSearch(std::move(items), std::move(source), std::move(select), std::move(check), fixedFileSearch));
}

FileListSearch::FileListSearch(std::shared_ptr<ItemViews> items, std::shared_ptr<FileListDataSource> source,
                               std::shared_ptr<FileListSelect> select, std::shared_ptr<FileListCheck> check,
                               bool fixed)
    : fixedFileSearch(fixed), _items(std::move(items)), _source(std::move(source)), _select(std::move(select)),
      _check(std::move(check)), _timer(std::make_unique<platform::Timer>(DELAY_MS, 1)) {}

// The timer's listeners are bound to this object, so they come off before it goes.
FileListSearch::~FileListSearch() { stopTimer(); }

FileListSearch::Text FileListSearch::set_search(const Text& requested) {
    if (!stage) return requested;
    // An empty text becomes nullopt, which from here on means "no search".
    Text text = requested && !requested->empty() ? requested : std::nullopt;
    if (text) {
        // A text of one or two UTF-16 units, such as "ab", is handed back and the search in force
        // stays as it is. nullopt skips this test, so clearing still works.
        if (platform::utf16::length(*text) < 3) return requested;
        // searchMatch lowers the file name alone, so the needle has to be lower case already.
        text = utils::StoreDisk::lower(*text);
    }
    FileListDataSource::log("set_search(): " + text.value_or("null") + ", " + _nextSearch.value_or("null") + ", " +
                            _search.value_or("null"));
    // Repeating the last request must not restart a wait that is already running.
    if (text == _nextSearch) return text;
    _nextSearch = text;
    stopTimer();
    // While locked, a new text waits: "abcd" and then "abcde" within 300 ms restart the timer, and
    // just "abcde" reaches the store. Clearing takes the other branch even when locked, so the
    // listing returns without delay.
    if (_lock && text) {
        startTimer(&FileListSearch::searchTimerHandler);
    } else {
        _lock = true;
        setSearchInternal(text);
    }
    return text;
}

void FileListSearch::startTimer(void (FileListSearch::*handler)()) {
    stopTimer();
    // One timer object for both waits: a handler may restart it while it runs.
    _timer->addEventListener(platform::TimerEvent::TIMER, listener(this, handler));
    // The timer is built to fire once, so its count is cleared before it is started again.
    _timer->reset();
    _timer->start();
}

void FileListSearch::stopTimer() {
    _timer->stop();
    // Which of the two handlers is registered is not recorded, so both are removed.
    _timer->removeEventListener(platform::TimerEvent::TIMER, listener(this, &FileListSearch::searchTimerHandler));
    _timer->removeEventListener(platform::TimerEvent::TIMER, listener(this, &FileListSearch::unlock));
}

void FileListSearch::searchTimerHandler() {
    setSearchInternal(_nextSearch);
    startTimer(&FileListSearch::unlock);
}

void FileListSearch::unlock() {
    stopTimer();
    _lock = false;
}

void FileListSearch::setSearchInternal(const Text& text) {
    if (text == _search || !stage) return;
    _search = text;
    auto& store = *_source->fileSystem;
    store.cancelSearch();
    if (text) {
        FileListDataSource::log("setSearch(): initiate search: " + *text);
        _select->searchActive = true;
        if (!fixedFileSearch) _check->set_selectMode(SelectMode::NONE);
        _select->gridFolder = std::nullopt;
        const auto root = _source->rootFolderItemData;
        root->expanded = true;
        // A new list object replaces the old one, so a holder of the previous children keeps them
        // unchanged.
        root->set_children(std::make_shared<utils::FileSystemItemList>());
        _source->dispatchUpdate();
        store.search(*_search, root, !fixedFileSearch);
        _source->set_ownsSearch(true);
        // A second text can replace a running search without passing through the cancelling
        // branch, so the frame listener may be registered already.
        if (!_framesHeard) {
            stage->addEventListener(platform::Event::ENTER_FRAME, listener(this, &FileListSearch::enterSearchFrameHandler));
            _framesHeard = true;
        }
        _select->addEventListener(FileListSelect::START_OPEN, listener(this, &FileListSearch::startOpenHandler));
        return;
    }
    _select->removeEventListener(FileListSelect::START_OPEN, listener(this, &FileListSearch::startOpenHandler));
    FileListDataSource::log("setSearch(): cancelling search");
    _source->set_ownsSearch(false);
    _select->searchActive = false;
    _source->listCloudFolderBlocked(_source->rootFolderItemData);
    _select->openFolder(_source->rootFolderItemData);
    if (_select->get_viewType() == FileListViewType::LIST) _source->sortReload();
}

void FileListSearch::enterSearchFrameHandler(platform::Event&) {
    auto& store = *_source->fileSystem;
    // The end is tested before the count is read, so matches that came in last still get their
    // rebuild below after the listener is gone.
    if (!store.isSearching()) {
        FileListDataSource::log("onEnterSearchFrame(): finishing search");
        unlistenFrames();
    }
    const int found = store.getNewSearchItemsCount();
    // With 40 rows and 55 matches found an update is sent; once there are 55 rows, further frames
    // cost no rebuild.
    if (found > int(_items->size())) {
        FileListDataSource::log("onEnterSearchFrame(): search update " + std::to_string(found) + " > " +
                                std::to_string(_items->size()));
        // The walk publishes folder lists while the views read them: the views are built under the store's lock.
        _source->dispatchUpdate();
    }
}

void FileListSearch::unlistenFrames() {
    if (!_framesHeard) return;
    _framesHeard = false;
    if (stage)
        stage->removeEventListener(platform::Event::ENTER_FRAME, listener(this, &FileListSearch::enterSearchFrameHandler));
}

void FileListSearch::startOpenHandler(platform::Event&) {
    // openItem sends START_OPEN and then looks its item up again, so the listing must be restored
    // before this returns. RESET follows, when get_search() is already empty.
    set_search(std::nullopt);
    dispatchEvent(platform::Event(RESET));
}

bool FileListSearch::searchMatch(const utils::FileSystemItemData& item) const {
    if (!_search) return true;
    // A fixed file search leaves folders out, whatever their names.
    if (fixedFileSearch && item.folder) return false;
    return utils::StoreDisk::lower(item.fileName).find(*_search) != std::string::npos;
}

void FileListSearch::dispose() {
    _select->removeEventListener(FileListSelect::START_OPEN, listener(this, &FileListSearch::startOpenHandler));
    unlistenFrames();
    stopTimer();
}

} // namespace common::ui::components::fileList
