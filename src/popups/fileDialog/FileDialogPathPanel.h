#pragma once

#include "common/ui/BreadCrumbs.h"
#include "common/ui/Row.h"
#include "common/ui/components/fileList/FileList.h"
#include "documents/FileSystemItemDataType.h"

#include <memory>
#include <optional>
#include <string>

namespace popups::fileDialog {

class FileDialogViewOptions;

// The path bar above a file dialog's list: crumbs of the grid's folder, or of the selected item's folder in the tree
// and while searching. A crumb click ends a search, opens that folder top down and selects the step towards the
// former selection. Reports the given size, not the crumbs'.
class FileDialogPathPanel : public common::ui::Row {
    PLATFORM_CLASS(FileDialogPathPanel)

    static constexpr std::uint32_t BORDER_COLOR = 0xA0A0A0;

    static std::shared_ptr<FileDialogPathPanel> create(const std::shared_ptr<FileDialogViewOptions>& viewOptions,
                                                       const std::shared_ptr<common::ui::components::fileList::FileList>& fileList,
                                                       double width, double height,
                                                       std::optional<std::uint32_t> backgroundColor = std::nullopt);
    // The ready-made folder kind of a VIRTUAL type, null for every other type.
    static std::optional<int> getVirtualType(const utils::FileSystemItemDataType& type);
    // The select path of a crumb click during a search: the step below `crumb` towards `selection`, when
    // `selection` lies below it.
    static std::optional<std::string> stepTowards(const std::string& crumb, const std::optional<std::string>& selection);

    void updatePath(const utils::FileSystemItemDataPtr& item);
    void dispose();
    double width() const override { return _width; }
    double height() const override { return _height; }
    const std::shared_ptr<common::ui::BreadCrumbs>& breadCrumbs() const { return _breadCrumbs; }

protected:
    FileDialogPathPanel() = default;
    void init(const std::shared_ptr<FileDialogViewOptions>& viewOptions,
              const std::shared_ptr<common::ui::components::fileList::FileList>& fileList, double width, double height,
              std::optional<std::uint32_t> backgroundColor);

private:
    void fileListItemClickHandler(platform::Event& event);
    void gridChangeFolderHandler(platform::Event& event);
    void breadCrumbsClickHandler(platform::Event& event);
    bool followsGrid() const;

    std::shared_ptr<FileDialogViewOptions> _dialogViewOptions;
    std::shared_ptr<common::ui::BreadCrumbs> _breadCrumbs;
    std::shared_ptr<common::ui::components::fileList::FileList> _fileList;
    double _width = 0;
    double _height = 0;
};

} // namespace popups::fileDialog
