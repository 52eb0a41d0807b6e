#pragma once

#include "platform/TextFormat.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace platform {
class BitmapData;
class Bitmap;
class DisplayObject;
class Sprite;
} // namespace platform

namespace common::ui::components::fileList {

// The images and text formats of one file list, made once and shared by all its rows and tiles. Images are drawn
// at twice the shown size. A missing image or symbol becomes a transparent 1 × 1 stand-in (one trace line).
class FileListAssets {
public:
    using Image = std::shared_ptr<platform::BitmapData>;

    FileListAssets(int width, std::uint32_t backgroundColor, std::uint32_t itemSelectionBackground,
                   platform::TextFormat fileNameTextFormat, platform::TextFormat dateTimeTextFormat,
                   platform::TextFormat selectedFileNameTextFormat, platform::TextFormat selectedDateTimeTextFormat);
    FileListAssets(const FileListAssets&) = delete;
    FileListAssets& operator=(const FileListAssets&) = delete;

    // The display object behind a rounded mask whose corners measure 12.5 pixels when shown at `scale`.
    static std::shared_ptr<platform::Sprite> gridThumbnailMask(const std::shared_ptr<platform::DisplayObject>& display,
                                                               double scale = 0.5);
    // The "NEW" tag at its shown size.
    std::shared_ptr<platform::Bitmap> createGridNewTagBitmap() const;
    // Releases every image once.
    void dispose();
    // The height of a row's one-line field in `format`, measured on "Wj" once per format.
    int rowTextHeight(const platform::TextFormat& format) const;

    double totalScaleX = 2;
    double totalScaleY = 2;
    Image bdListFolderExpanded, bdListFolderCollapsed, bdListFolderIcon, bdListTavescoFolderIcon, bdListFreeFolderIcon,
        bdListPurchasesFolderIcon, bdListItemIcon;
    Image bdCloudIconDownloaded, bdCloudIconDownloading, bdCloudIconUploaded, bdCloudIconUploading,
        bdCloudIconNotUploaded, bdCloudIconNotDownloaded;
    Image bdGridBackgroundSelected, bdGridFolder, bdGridTavescoFolder, bdGridFreeFolder, bdGridPurchasesFolder,
        bdGridPreload, bdGridFile;
    Image bdListBackgroundUnselected, bdListBackgroundSelected, bdListListItemTypeIcon, bdGridBackgroundUnselected,
        bdGridNewTag;

    platform::TextFormat gridFileNameTextFormat, fileDialogSaveHintTextFormat, fileDialogFolderLabelTextFormat,
        fileDialogNotificationNumberTextFormat, fileDialogNewTagTextFormat, fileDialogGridFileNameBoldTextFormat,
        fileDialogFileNameBold;
    platform::TextFormat fileNameTextFormat, dateTimeTextFormat, selectedFileNameTextFormat, selectedDateTimeTextFormat;

private:
    mutable std::vector<std::pair<platform::TextFormat, int>> _rowTextHeights;

    void makeGridFileImages();
    void makeDrawnImages(int width, std::uint32_t backgroundColor, std::uint32_t itemSelectionBackground);
};

} // namespace common::ui::components::fileList
