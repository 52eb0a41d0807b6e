/*
 * Declares the part of a file list that changes files, working through shared handles on the data
 * source, the selection, the check marks and the row views. Naming in place is asynchronous: a
 * start call opens it, and the result or the cancellation comes back later as an event, with the
 * name mode kept between the two. The hosting view has to be attached with listenContent and let
 * go with unlistenContent, since row events are heard there.
 */
#pragma once

#include "common/ui/components/fileList/FileListCheck.h"
#include "common/ui/components/fileList/FileListDataSource.h"
#include "common/ui/components/fileList/FileListMoveFiles.h"
#include "common/ui/components/fileList/FileListNameMode.h"
#include "common/ui/components/fileList/FileListSelect.h"
#include "platform/EventDispatcher.h"

#include <memory>
#include <optional>
#include <string>

namespace common::ui::components::fileList {

// The operations of a file list on the checked items (check mode) or the selected path: delete, move, in-place
// rename and new folder. Asks nothing: the hosting dialogs confirm first. ACTION_FINISHED after a delete or move.
class FileListOperations : public platform::EventDispatcher {
public:
    using Item = utils::FileSystemItemDataPtr;
    using Path = std::optional<std::string>;

    static std::shared_ptr<FileListOperations> create(std::shared_ptr<ItemViews> items,
                                                      std::shared_ptr<FileListDataSource> source,
                                                      std::shared_ptr<FileListSelect> select,
                                                      std::shared_ptr<ScrollContainer> scrollContainer,
                                                      std::shared_ptr<FileListCheck> check);

    // Hears the rows' events on the view (see FileListSelect::listenContent).
    void listenContent(platform::EventDispatcher* view);
    void unlistenContent(platform::EventDispatcher* view);
    void deleteItem();
    Item deleteItemInternal(const std::string& itemPath, bool batch = false);
    void moveTo(const std::string& itemPath);
    // Static, so a caller can report an edit without holding an operations object.
    static void onVirtualItemEdit() { FileListMoveFiles::onVirtualItemEdit(); }

    void startRename();
    void startCreateFolder();
    // A path of nullopt means no path at all, while an empty string is the path of the root, so
    // the two must not be swapped.
    void renameItem(const Path& itemPath, const std::string& newName);
    void createFolderItem(const Path& itemPath, const std::string& newName);
    static std::string getItemPath(const std::string& parentPath, const std::string& name);
    static std::string getItemParent(const std::string& itemPath);

    FileListNameMode nameMode() const { return _nameMode; }
    // The reference is valid no longer than this object, which owns the mover.
    FileListMoveFiles& mover() { return *_move; }

protected:
    FileListOperations(std::shared_ptr<ItemViews> items, std::shared_ptr<FileListDataSource> source,
                       std::shared_ptr<FileListSelect> select, std::shared_ptr<ScrollContainer> scrollContainer,
                       std::shared_ptr<FileListCheck> check);

private:
    void startRenameInternal(FileListNameMode mode);
    void renameHandler(platform::Event& event);
    void cancelRenameHandler(platform::Event& event);
    void cancelView();
    void collisionAlert() const;
    bool isRootPath(const std::string& itemPath);
    // Checked records without a checked ancestor, in walk order.
    std::vector<Item> outermostChecked() const;

    std::shared_ptr<FileListDataSource> _source;
    std::shared_ptr<FileListSelect> _select;
    std::shared_ptr<FileListCheck> _check;
    // Sole owner; mover() dereferences it without a test, so it must stay set while callers can
    // reach this object.
    std::unique_ptr<FileListMoveFiles> _move;
    std::shared_ptr<ItemViews> _items;
    FileListNameMode _nameMode = FileListNameMode::NONE;
    // Empty until a record is assigned, so test it before use.
    Item _newFolderItem;
};

} // namespace common::ui::components::fileList
