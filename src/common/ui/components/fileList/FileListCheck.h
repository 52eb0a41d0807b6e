#pragma once

#include "common/ui/components/fileList/FileListDataSource.h"
#include "common/ui/components/fileList/FileListSelect.h"
#include "common/ui/components/fileList/SelectMode.h"
#include "platform/EventDispatcher.h"

#include <memory>
#include <string>
#include <vector>

namespace common::ui::components::fileList {

// The check boxes of a file list: the mode, the checked paths in ticking order and the nesting rule of ALL mode
// (a ticked item never keeps a ticked ancestor or descendant). The ticks live in the records' `checked`.
// Raises CHECKED and UNCHECKED per record, "change" after a user tick, "activate" and "deactivate".
class FileListCheck : public platform::EventDispatcher {
public:
    using Item = utils::FileSystemItemDataPtr;

    static std::shared_ptr<FileListCheck> create(std::shared_ptr<ItemViews> items,
                                                 std::shared_ptr<FileListDataSource> source,
                                                 std::shared_ptr<FileListSelect> select, SelectMode mode);
    void dispose();

    SelectMode get_selectMode() const { return _selectMode; }
    SelectMode set_selectMode(SelectMode mode);
    // Hears the rows' events on the view (see FileListSelect::listenContent).
    void listenContent(platform::EventDispatcher* view);
    void unlistenContent(platform::EventDispatcher* view);
    void apply();
    void setSelectModeForItems(SelectMode mode);

    void checkItem(const std::string& path);
    void uncheckItem(const std::string& path);
    void checkItemInternal(const Item& item);
    void uncheckItemInternal(const Item& item, bool recursive);
    void uncheckParent(const Item& item);

    int getCheckedItemCount() const;
    const std::vector<std::string>& getCheckedItems() const { return _checkedFiles; }
    void setCheckedItems(const std::vector<std::string>& paths);
    std::vector<Item> getCheckedItemDataList() const;
    bool isSelectionCloudOnly() const;
    static Item getIdemDataForTarget(const platform::Event& event);

protected:
    FileListCheck(std::shared_ptr<ItemViews> items, std::shared_ptr<FileListDataSource> source,
                  std::shared_ptr<FileListSelect> select, SelectMode mode);

private:
    void gridChangeHandler(platform::Event& event);
    void checkHandler(platform::Event& event);
    void uncheckHandler(platform::Event& event);

    std::shared_ptr<ItemViews> _items;
    std::shared_ptr<FileListDataSource> _source;
    std::shared_ptr<FileListSelect> _select;
    SelectMode _selectMode;
    std::vector<std::string> _checkedFiles;
};

} // namespace common::ui::components::fileList
