// The open drill and its file on disk: what others do to the file (the engine's downloads and moves, a rename or
// move in a file list) reaches the editor, and a save never replaces a text it has not seen.
#include "Editor.h"

#include "drill/DrillData.h"
#include "drill/events/DrillEvent.h"
#include "documents/FileSystemNativeExtensions.h"
#include "documentstore/FileSystemInterface.h"
#include "documentstore/ItemMoves.h"
#include "documentstore/StandardFileSystem.h"
#include "journal/CloudDatabase.h"
#include "journal/CloudDatabaseEvent.h"
#include "language/LanguageManager.h"
#include "notifications/Notifications.h"
#include "utils/FileUtil.h"
#include "utils/SafePath.h"
#include "utils/Trace.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <utility>
#include <vector>

namespace {

utils::PositionRecord here(const char* function) { return utils::here("Editor", function); }

constexpr const char* JOURNAL_EVENTS[] = {utils::CloudDatabaseEvent::CHANGE, utils::CloudDatabaseEvent::REMOVE,
                                          utils::CloudDatabaseEvent::UPLOAD, utils::CloudDatabaseEvent::DOWNLOAD};

std::optional<std::string> fullPathOf(const Editor::Store& store, const std::string& path) {
    if (!store || utils::StandardFileSystem::isVirtual(path)) return std::nullopt;
    return utils::SafePath::join(store->get_baseFolder(), path);
}

// The file's bytes as they are; nothing when there is no file.
std::optional<std::string> readDisk(const Editor::Store& store, const std::string& path) {
    const auto full = fullPathOf(store, path);
    if (!full) return std::nullopt;
    std::ifstream in(*full, std::ios::binary);
    if (!in) return std::nullopt;
    std::stringstream text;
    text << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return text.str();
}

void showName(const std::string& path) {
    const auto drill = drill::DrillData::current();
    if (!drill || drill->name == utils::FileUtil::documentName(path)) return;
    drill->name = utils::FileUtil::documentName(path);
    drill::DrillData::get_events().dispatchEvent(drill::events::DrillEvent(drill::events::DrillEvent::DRILL_CHANGED));
}

} // namespace

void Editor::followFileMoves() {
    std::weak_ptr<Editor> self = std::static_pointer_cast<Editor>(shared_from_this());
    movesListener_ = utils::ItemMoves::listen([self](const utils::ItemMoves::Move& move) {
        if (const auto editor = self.lock()) editor->followMove(move.root, move.from, move.to, move.folder);
    });
}

void Editor::followMove(const std::string& root, const std::string& from, const std::string& to, bool folder) {
    if (disposed_ || !fileSystem_ || !itemPath_ || root != fileSystem_->get_cloudParentFolder()) return;
    const utils::ItemMoves::Move move{root, from, to, folder};
    if (heldSavePath_) heldSavePath_ = utils::ItemMoves::follow(move, *heldSavePath_);
    const std::string moved = utils::ItemMoves::follow(move, *itemPath_);
    if (moved == *itemPath_) return;
    utils::trace(here("followMove"), "the open drill moved: " + *itemPath_ + " --> " + moved);
    itemPath_ = moved;
    // A renamed drill shows its new name at once; its file says it at the next save.
    showName(moved);
    followDisk();
}

void Editor::onJournalEvent(platform::Event& event) {
    const auto* change = dynamic_cast<utils::CloudDatabaseEvent*>(&event);
    if (!change || !itemPath_) return;
    if (change->filePath == *itemPath_ || itemPath_->starts_with(change->filePath + "/")) followDisk();
}

void Editor::followDisk() {
    if (disposed_ || !fileSystem_ || !itemPath_ || !diskText_) return;
    const auto now = readDisk(fileSystem_, *itemPath_);
    // A file removed elsewhere is kept on the pitch; its next save writes it again.
    if (!now || *now == *diskText_) return;
    if (hasUnsavedChanges()) {
        utils::trace(here("followDisk"), "a newer text of the open drill is kept beside the unsaved changes: " +
                                             *itemPath_);
        return;
    }
    utils::trace(here("followDisk"), "the open drill shows its newer text: " + *itemPath_);
    finishSaveRest();
    std::weak_ptr<Editor> self = std::static_pointer_cast<Editor>(shared_from_this());
    const std::string path = *itemPath_;
    const Store store = fileSystem_;
    drill::DrillData::loadFromFile(path, [self, path, store](std::shared_ptr<drill::DrillData> drill) {
        const auto editor = self.lock();
        // An unreadable text leaves the drill shown as it was; a drill changed or another file opened meanwhile wins.
        if (!editor || editor->disposed_ || !drill || editor->itemPath_ != path || editor->fileSystem_ != store ||
            editor->hasUnsavedChanges())
            return;
        editor->finishOpen(drill, path);
    });
}

void Editor::rememberDisk(const std::string& text) {
    diskText_ = text;
    const auto journal = fileSystem_ ? utils::CloudDatabase::getInstance(fileSystem_->get_cloudParentFolder())
                                     : nullptr;
    if (journal == watchedJournal_) return;
    for (const char* type : JOURNAL_EVENTS) {
        if (watchedJournal_)
            watchedJournal_->removeEventListener(type, platform::listener(this, &Editor::onJournalEvent));
        if (journal) journal->addEventListener(type, platform::listener(this, &Editor::onJournalEvent));
    }
    watchedJournal_ = journal;
}

void Editor::rememberDiskFromFile() {
    const auto text = itemPath_ ? readDisk(fileSystem_, *itemPath_) : std::nullopt;
    if (text) rememberDisk(*text);
    else forgetDisk();
}

void Editor::forgetDisk() { diskText_.reset(); }

void Editor::writeThumbnail(const Store& store, const std::string& path, const std::function<void()>& write) {
    const bool known = diskText_ && fileSystem_ == store && itemPath_ == path && readDisk(store, path) == diskText_;
    write();
    if (known) rememberDiskFromFile();
}

void Editor::stopFollowingDisk() {
    utils::ItemMoves::unlisten(std::exchange(movesListener_, 0));
    if (const auto journal = std::exchange(watchedJournal_, nullptr))
        for (const char* type : JOURNAL_EVENTS)
            journal->removeEventListener(type, platform::listener(this, &Editor::onJournalEvent));
}

std::string Editor::keptCopyPath(const Store& store, const std::string& path) {
    const auto slash = path.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    const std::string name = utils::FileUtil::documentName(path) + " (" + language::LanguageManager::t("my changes", "20081") + ")" +
                             (store ? store->get_fileExtension() : std::string(".drl"));
    const std::string base = store ? store->get_baseFolder() : std::string();
    const auto full = utils::SafePath::join(base, folder + name);
    if (!full) return folder + name;
    const std::string free = utils::FileUtil::getUniqueFilename(*full);
    const auto cut = free.find_last_of('/');
    return folder + (cut == std::string::npos ? free : free.substr(cut + 1));
}

// A save of the file this editor loaded or saved last writes there only over the text it knows (by its time, so
// that a download just before the write is not replaced either) or where the file is gone; a newer text found
// there stays, and the coach's text goes to a free name beside it.
Editor::WriteTarget Editor::writeTarget(const Store& store, const std::string& path) {
    WriteTarget target{path};
    if (!diskText_ || store != fileSystem_ || path != itemPath_) return target;
    const auto full = fullPathOf(store, path);
    if (!full) return target;
    const auto now = readDisk(store, path);
    if (!now) {
        target.expectedTimestamp = utils::FileSystemInterface::NO_FILE_EXPECTED;
    } else if (*now == *diskText_) {
        target.expectedTimestamp = utils::FileSystemNativeExtensions::getTimestampQuiet(*full);
    } else {
        target.path = keptCopyPath(store, path);
        target.expectedTimestamp = utils::FileSystemInterface::NO_FILE_EXPECTED;
        target.keptCopy = true;
        utils::trace(here("save"), "a newer text stands at " + path + ": the changes are kept as " + target.path);
    }
    return target;
}

void Editor::noticeKeptCopy(const std::string& path, const std::string& copy) {
    using language::LanguageManager;
    std::string message = LanguageManager::t(
        "\"%1\" was changed on another device while you edited it. Both are kept: your changes are saved as \"%2\".",
        "20083");
    // Both marks are found before either is filled, so that a name holding "%2" stays as it is; the later one goes
    // in first (a language may put the copy's name first).
    std::vector<std::pair<std::size_t, std::string>> marks;
    if (const auto at = message.find("%1"); at != std::string::npos) marks.emplace_back(at, utils::FileUtil::documentName(path));
    if (const auto at = message.find("%2"); at != std::string::npos) marks.emplace_back(at, utils::FileUtil::documentName(copy));
    std::sort(marks.begin(), marks.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    for (const auto& [at, name] : marks) message.replace(at, 2, name);
    notifications::Notifications::addInfo(LanguageManager::t("Changed elsewhere", "20082"), message);
}
