#pragma once

#include "common/ui/components/fileList/FileListItemBase.h"

#include <functional>

namespace common::ui::components::fileList {

// A grid tile, 130 × 150: background, the document's thumbnail fitted into 100 × 75 with rounded corners (or an
// icon), "NEW" tag, two-line name, check box and cloud icon. The tile owns the images it shows; a thumbnail that
// comes after the tile was disposed is dropped.
class FileListItemGrid : public FileListItemBase {
    PLATFORM_CLASS(FileListItemGrid)

    static constexpr double WIDTH = 130;
    static constexpr double HEIGHT = 150;
    using Picture = std::shared_ptr<platform::BitmapData>;
    using Getter = std::function<void(const std::string& filePath, std::function<void(Picture)> callback)>;

    static std::shared_ptr<FileListItemGrid> create(std::shared_ptr<FileListAssets> assets,
                                                    std::shared_ptr<utils::FileSystemInterface> fileSystem,
                                                    double boxWidth, utils::FileSystemItemDataPtr itemData,
                                                    bool selectable, bool allowMove);
    ~FileListItemGrid() override;

    void init() override;
    void selectItem() override;
    void unselectItem() override;
    void createCloudIcon(utils::FileSystemItemDataType type, bool folder, const std::string& filePath) override;
    std::shared_ptr<platform::TextField> selectForRename() override;
    void dispose() override;

    // Thumbnails of drills and of sessions (a session's first drill's), by default from the documents' own getters.
    static Getter drillThumbnailGetter;
    static Getter sessionThumbnailGetter;
    bool missThumbnail() const { return _missThumbnail; }

protected:
    FileListItemGrid(std::shared_ptr<FileListAssets> assets, std::shared_ptr<utils::FileSystemInterface> fileSystem,
                     double boxWidth, utils::FileSystemItemDataPtr itemData, bool selectable, bool allowMove);

private:
    void setBackground(const std::shared_ptr<platform::BitmapData>& image, bool replace);
    std::shared_ptr<platform::DisplayObject> getFileThumbnail(const Getter& getter);
    void replaceFileThumbnail(const Getter& getter);
    void getFileThumbnailHandler(Picture image);
    std::shared_ptr<platform::DisplayObject> createThumbnail(const Picture& image);
    std::shared_ptr<platform::DisplayObject> createDefaultThumbnail();
    std::shared_ptr<platform::DisplayObject> addThumbNail(const std::shared_ptr<platform::BitmapData>& image,
                                                          std::optional<double> scale = std::nullopt);
    std::shared_ptr<platform::BitmapData> createDefaultGridIcon(bool folder, utils::FileSystemItemDataType type) const;
    void addNewTag(const platform::DisplayObject& thumbnail);
    const Getter* getterFor(const std::string& filePath) const;
    void releaseOwnImage();

    bool _selectable;
    double _boxWidth;
    // The masked thumbnail drawn for this tile; released once, when replaced or disposed.
    std::shared_ptr<platform::BitmapData> _bitmapData;
    bool _inited = false;
    bool _missThumbnail = false;
    bool _tileDisposed = false;
};

} // namespace common::ui::components::fileList
