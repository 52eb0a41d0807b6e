#pragma once

#include "common/ui/ImageButton.h"
#include "common/ui/Row.h"
#include "common/ui/components/DropDownList.h"
#include "common/ui/components/fileList/FileList.h"
#include "common/ui/components/form/RoundedTextInput.h"

#include <memory>
#include <string>

namespace popups::fileDialog {

// The left end of a file dialog's top bar: the search box (it makes the list's search part), the grid/tree toggle
// showing the view it switches to, the sort-key drop-down and the sort-order toggle. Raises "changeViewType" on
// itself after each switch of the view.
class FileDialogViewOptions : public common::ui::Row {
    PLATFORM_CLASS(FileDialogViewOptions)

    static constexpr const char* CHANGE_VIEW_TYPE = "changeViewType";
    static constexpr const char* TREE_VIEW_ICON = "filelist:filedialog_treeview_icon.svg";
    static constexpr const char* GRID_VIEW_ICON = "filelist:filedialog_gridview_icon.svg";
    static constexpr const char* SORT_ASC_ICON = "filelist:filedialog_sort_asc_icon.svg";
    static constexpr const char* SORT_DESC_ICON = "filelist:filedialog_sort_desc_icon.svg";
    static constexpr const char* SEARCH_ICON = "filelist:filedialog_search_icon.svg";
    static constexpr double SEARCH_WIDTH = 210;
    static constexpr double TOGGLE_WIDTH = 50;
    static constexpr double SORT_WIDTH = 130;
    static constexpr double SORT_LIST_HEIGHT = 92;
    static constexpr double HEIGHT = 40;

    // Fails with the list's error when it has no check part yet or already has a search part.
    static std::shared_ptr<FileDialogViewOptions> create(const std::shared_ptr<common::ui::components::fileList::FileList>& fileList);

    bool get_searchEnabled() const { return _fileSearch && _fileSearch->get_searchEnabled(); }
    // Empties the search box and ends the search.
    void disableSearch();
    void dispose();

    const std::shared_ptr<common::ui::components::fileList::FileListSearch>& fileSearch() const { return _fileSearch; }
    const std::shared_ptr<common::ui::components::form::RoundedTextInput>& searchTextInput() const { return _searchTextInput; }
    const std::shared_ptr<common::ui::ImageButton>& viewTypeButton() const { return _viewTypeButton; }
    const std::shared_ptr<common::ui::components::DropDownList>& sortDropDown() const { return _sortDropDown; }
    const std::shared_ptr<common::ui::ImageButton>& sortOrderButton() const { return _sortOrderButton; }
    // The asset ids the two toggles show.
    const std::string& viewTypeIcon() const { return _viewTypeIcon; }
    const std::string& sortOrderIcon() const { return _sortOrderIcon; }

protected:
    FileDialogViewOptions() = default;
    void init(const std::shared_ptr<common::ui::components::fileList::FileList>& fileList);

private:
    void setToggleIcon(common::ui::ImageButton& button, std::string& shown, const std::string& id);
    void viewTypeHandler();
    void sortOrderHandler();
    void sortDropDownChangeHandler();
    void sortDropDownCloseHandler();
    void searchTextInputChangeHandler();
    void searchCancelHandler();
    void fileListSearchResetHandler();
    void fileListSearchCancelHandler();
    void addedToStageHandler();
    void emptySearchBox();

    std::shared_ptr<common::ui::components::form::RoundedTextInput> _searchTextInput;
    std::shared_ptr<common::ui::ImageButton> _viewTypeButton;
    std::shared_ptr<common::ui::components::DropDownList> _sortDropDown;
    std::shared_ptr<common::ui::ImageButton> _sortOrderButton;
    std::shared_ptr<common::ui::components::fileList::FileList> _fileList;
    std::shared_ptr<common::ui::components::fileList::FileListSearch> _fileSearch;
    std::string _viewTypeIcon;
    std::string _sortOrderIcon;
};

} // namespace popups::fileDialog
