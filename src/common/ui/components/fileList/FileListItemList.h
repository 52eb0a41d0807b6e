/*
 * Declares the tree-list row and two variants that reuse its layout through virtual steps. init()
 * calls the steps in a fixed order, and they pass the remaining space along in _datePos and
 * _cloudPos. An override that does nothing leaves both limits where they were, so the space it
 * would have used goes to the name.
 */
#pragma once

#include "common/ui/components/fileList/FileListItemBase.h"
#include "platform/TextFormat.h"

namespace common::ui::components::fileList {

// A tree-list row, 40 high: background, expand arrow (folders), date, cloud icon, check box, type icon on its disc,
// ready-made letter, new-items badge and the name cut to one line. Columns are laid right to left from W − 26.
class FileListItemList : public FileListItemBase {
    PLATFORM_CLASS(FileListItemList)

    static constexpr double ROW_HEIGHT = 40;
    // Reserved in the plain row even when the item has no date.
    static constexpr double DATE_WIDTH = 75;
    static constexpr double CHECK_BOX_WIDTH = 20;
    // The name never gets narrower than this, however deep the row.
    static constexpr double MIN_NAME_WIDTH = 24;

    static std::shared_ptr<FileListItemList> create(std::shared_ptr<FileListAssets> assets,
                                                    std::shared_ptr<utils::FileSystemInterface> fileSystem,
                                                    double boxWidth, bool fixedFileSearch,
                                                    utils::FileSystemItemDataPtr itemData, double indentX,
                                                    bool allowMove);

    // Builds the contents on the first call and returns at once on later ones. selectItem() and
    // unselectItem() call it themselves, so neither needs a built row.
    void init() override;
    void selectItem() override;
    void unselectItem() override;
    // May be called again to redraw the icon; once the name exists the columns stay as they are.
    // Does nothing while the cloud is off.
    void createCloudIcon(utils::FileSystemItemDataType type, bool folder, const std::string& filePath) override;
    void drawToBitmap(platform::BitmapData& bitmap, double scale) override;
    std::shared_ptr<platform::TextField> selectForRename() override;
    double indentX() const { return _indentX; }
    bool inited() const { return _inited; }

protected:
    FileListItemList(std::shared_ptr<FileListAssets> assets, std::shared_ptr<utils::FileSystemInterface> fileSystem,
                     double boxWidth, bool fixedFileSearch, utils::FileSystemItemDataPtr itemData, double indentX,
                     bool allowMove);
    // Runs before the cloud icon step, which places its icon from the _datePos set here.
    virtual void createListItemDateTime(const utils::FileSystemItemData& item);
    // An override that adds a box must lower _cloudPos past it, or the name will run underneath.
    virtual void createListItemSelectCheckBox(const utils::FileSystemItemData& item);
    virtual void createListItemTypeBackground(platform::Sprite& holder);
    // Not virtual: variants change it only through the background step it calls. Returns the x of
    // the name.
    double createListItemType(const utils::FileSystemItemData& item, double indentX);
    void setBackground(const std::shared_ptr<platform::BitmapData>& image, double x, double y);
    std::shared_ptr<platform::TextField> measuredField(const platform::TextFormat& format) const;

    // Shifts the icons and names of files 25 to the left; folders keep their place.
    bool _fixedFileSearch;
    double _indentX;
    double _boxWidth;
    bool _inited = false;
    // Starts as the right-hand limit and becomes the left edge of the date column, if the row has
    // one.
    double _datePos;
    // Right-hand limit for whatever is placed next; its last value bounds the name.
    double _cloudPos;
    // Null when the item has no date or the row kind skips that step, so it is tested before each
    // use.
    std::shared_ptr<platform::TextField> _itemDateTextField;
};

// The folder chooser's row: no drag, no disc, no cloud icon, no date.
class FileListItemListSimple : public FileListItemList {
    PLATFORM_CLASS(FileListItemListSimple)

    static std::shared_ptr<FileListItemListSimple> create(std::shared_ptr<FileListAssets> assets,
                                                          std::shared_ptr<utils::FileSystemInterface> fileSystem,
                                                          double boxWidth, bool fixedFileSearch,
                                                          utils::FileSystemItemDataPtr itemData, double indentX,
                                                          bool allowMove);
    // Ignores the drag even when the row was created with allowMove.
    void startMove(platform::MouseEvent&) override {}
    void createCloudIcon(utils::FileSystemItemDataType, bool, const std::string&) override {}

protected:
    using FileListItemList::FileListItemList;
    void createListItemTypeBackground(platform::Sprite&) override {}
    // With the date column unused, the check box of a row 400 wide lands at 354 instead of 279,
    // and the name gains 75.
    void createListItemDateTime(const utils::FileSystemItemData&) override {}
};

// The row for ticking files: a check box on files only; no cloud icon, date or drag.
class FileListItemListCheckBox : public FileListItemList {
    PLATFORM_CLASS(FileListItemListCheckBox)

    static std::shared_ptr<FileListItemListCheckBox> create(std::shared_ptr<FileListAssets> assets,
                                                            std::shared_ptr<utils::FileSystemInterface> fileSystem,
                                                            double boxWidth, bool fixedFileSearch,
                                                            utils::FileSystemItemDataPtr itemData, double indentX,
                                                            bool allowMove);
    void startMove(platform::MouseEvent&) override {}
    // Leaves _cloudPos alone, so the check box takes the rightmost place.
    void createCloudIcon(utils::FileSystemItemDataType, bool, const std::string&) override {}

protected:
    using FileListItemList::FileListItemList;
    void createListItemDateTime(const utils::FileSystemItemData&) override {}
    // Folders return early and keep the full width for their name.
    void createListItemSelectCheckBox(const utils::FileSystemItemData& item) override;
};

} // namespace common::ui::components::fileList
