/*
 * Builds a grid tile in two stages: the constructor puts only a background in place, and init()
 * adds the picture, name, check box and cloud icon when first needed, also when selection comes
 * before it. Child 0 is the background and child 1 the picture, and the code that swaps either
 * relies on these positions. A drill or session file asks a getter for its picture, which may
 * answer at once or later; other items show an icon. _missThumbnail remembers that a file has only
 * an icon, so that a later createCloudIcon() can ask again.
 */
#include "common/ui/components/fileList/FileListItemGrid.h"

#include "common/ui/Label.h"
#include "common/ui/components/CheckBox.h"
#include "common/ui/components/fileList/FileListAssets.h"
#include "constants/AssetLibrary.h"
#include "drill/DrillData.h"
#include "platform/Bitmap.h"
#include "platform/BitmapData.h"
#include "platform/MovieClip.h"
#include "platform/Sprite.h"
#include "popups/sessionPlanner/SessionModel.h"
#include "platform/TextField.h"
#include "cloudclient/ReadyMadeFileSystem.h"
#include "documentstore/StoreDisk.h"

#include <algorithm>

namespace common::ui::components::fileList {

using utils::FileSystemItemDataType;

// Both getters are replaceable statics shared by the tiles. Callers test them before use, so an
// empty one just leaves the icon in place.
FileListItemGrid::Getter FileListItemGrid::drillThumbnailGetter = [](const std::string& path,
                                                                    std::function<void(Picture)> callback) {
    drill::DrillData::getFileThumbnail(path, std::move(callback));
};
FileListItemGrid::Getter FileListItemGrid::sessionThumbnailGetter = [](const std::string& path,
                                                                      std::function<void(Picture)> callback) {
    popups::sessionPlanner::SessionModel::getFileThumbnail(path, std::move(callback));
};

std::shared_ptr<FileListItemGrid> FileListItemGrid::create(std::shared_ptr<FileListAssets> assets,
                                                           std::shared_ptr<utils::FileSystemInterface> fileSystem,
                                                           double boxWidth, utils::FileSystemItemDataPtr itemData,
                                                           bool selectable, bool allowMove) {
    return std::shared_ptr<FileListItemGrid>(new FileListItemGrid(std::move(assets), std::move(fileSystem), boxWidth,
                                                                  std::move(itemData), selectable, allowMove));
}

FileListItemGrid::FileListItemGrid(std::shared_ptr<FileListAssets> assets,
                                   std::shared_ptr<utils::FileSystemInterface> fileSystem, double boxWidth,
                                   utils::FileSystemItemDataPtr item, bool selectable, bool allowMove)
    : FileListItemBase(std::move(assets), std::move(fileSystem), std::move(item), allowMove), _selectable(selectable),
      _boxWidth(boxWidth) {
    setButtonMode(true);
    // The background has to be there before init() runs, because addThumbNail() inserts the
    // picture at index 1.
    setBackground(_assets->bdGridBackgroundUnselected, false);
}

// Covers a tile that goes away without dispose(); after dispose() the pointer is already empty and
// nothing happens.
FileListItemGrid::~FileListItemGrid() { releaseOwnImage(); }

// Swaps child 0 in place, so the picture keeps index 1 when the selection changes. The image is
// stretched to the tile size, whatever its own.
void FileListItemGrid::setBackground(const std::shared_ptr<platform::BitmapData>& image, bool replace) {
    if (replace && numChildren() > 0) removeChildAt(0);
    auto background = platform::Bitmap::create(image, "auto", true);
    background->setWidth(WIDTH);
    background->setHeight(HEIGHT);
    addChildAt(background, 0);
}

// Compares the last four characters in lower case: "Plan.DRL" gives ".drl" and so the drill
// getter. A shorter path is compared whole and matches nothing. Null means there is no picture to
// ask for; otherwise the result points to a static member.
const FileListItemGrid::Getter* FileListItemGrid::getterFor(const std::string& filePath) const {
    const std::string lower = utils::StoreDisk::lower(filePath);
    const std::string ending = lower.size() >= 4 ? lower.substr(lower.size() - 4) : lower;
    if (ending == ".drl") return &drillThumbnailGetter;
    if (ending == ".ses") return &sessionThumbnailGetter;
    return nullptr;
}

void FileListItemGrid::init() {
    if (_inited) return;
    // Set before the work, because the selectItem() at the end calls init() again and must find it
    // done.
    _inited = true;
    std::shared_ptr<platform::DisplayObject> thumbnail;
    // Folders and CLOUD items start with an icon. For a CLOUD file the miss is noted too, and
    // createCloudIcon() acts on it once it is called with another type.
    const Getter* getter = itemData->type == FileSystemItemDataType::CLOUD || itemData->folder
                               ? nullptr
                               : getterFor(itemData->filePath);
    thumbnail = getter && *getter ? getFileThumbnail(*getter) : createDefaultThumbnail();
    if (itemData->isNew) addNewTag(*thumbnail);
    auto name = platform::TextField::create();
    name->setDefaultTextFormat(itemData->isNew ? _assets->fileDialogGridFileNameBoldTextFormat
                                               : _assets->gridFileNameTextFormat);
    name->setSelectable(false);
    name->setMultiline(false);
    name->setWordWrap(true);
    name->setWidth(110);
    name->setHeight(35);
    name->setX(10);
    name->setY(102);
    addItemNameTextField(name, 2);
    if (_selectable) {
        selectCheckbox = CheckBox::create(std::nullopt, 20, 20);
        selectCheckbox->setName(SELECT_CHECKBOX);
        selectCheckbox->setX(itemData->folder ? 20 : 12.5);
        selectCheckbox->setY(itemData->folder ? 10 : 12.5);
        addChild(selectCheckbox);
        selectCheckbox->set_value(itemData->checked);
        selectCheckbox->setVisible(_selectMode == SelectMode::ALL ||
                                   (_selectMode == SelectMode::FILES_ONLY && !itemData->folder));
    }
    // Comes after the picture, since this call may replace child 1 and reads _missThumbnail.
    createCloudIcon(itemData->type, itemData->folder, itemData->filePath);
    if (_selected) selectItem();
}

void FileListItemGrid::selectItem() {
    init();
    setBackground(_assets->bdGridBackgroundSelected, true);
}

void FileListItemGrid::unselectItem() {
    init();
    setBackground(_assets->bdGridBackgroundUnselected, true);
}

// Lines up the right edges: a picture at x 15, 100 wide, and a tag 30 wide put the tag at 85. The
// picture must already have its final scale and position.
void FileListItemGrid::addNewTag(const platform::DisplayObject& thumbnail) {
    auto tag = _assets->createGridNewTagBitmap();
    tag->setX(thumbnail.x() + thumbnail.width() - tag->width());
    tag->setY(thumbnail.y());
    addChild(tag);
}

std::shared_ptr<platform::DisplayObject> FileListItemGrid::getFileThumbnail(const Getter& getter) {
    // Keeps an answer that comes while the getter is still running. It is shared with the
    // callback, which may outlive this call.
    struct Early {
        bool ran = false;
        Picture image;
    };
    auto early = std::make_shared<Early>();
    // False while the getter runs, true once the preload picture is chosen; it tells the callback
    // whether to store the image or to swap child 1 itself.
    auto waiting = std::make_shared<bool>(false);
    // A late image reaches the tile only while it lives and is not disposed; otherwise it is released.
    std::weak_ptr<FileListItemGrid> weak = std::static_pointer_cast<FileListItemGrid>(sharedAs<FileListItemGrid>());
    getter(itemData->filePath, [early, waiting, weak](Picture image) {
        if (!*waiting) {
            early->ran = true;
            early->image = std::move(image);
            return;
        }
        const auto tile = weak.lock();
        if (!tile || tile->_tileDisposed) {
            if (image) image->dispose();
            return;
        }
        tile->getFileThumbnailHandler(std::move(image));
    });
    // An answer during the call goes straight into the tile, without the preload picture. It
    // cannot go through getFileThumbnailHandler(), as init() has not added a child 1 yet. An early
    // null gives the default icon.
    if (early->ran) return early->image ? createThumbnail(early->image) : createDefaultThumbnail();
    *waiting = true;
    return addThumbNail(_assets->bdGridPreload);
}

// Needs no early case: an icon already sits at index 1, so the handler works even if the getter
// answers inside the call. A null answer keeps that icon and leaves _missThumbnail set, so a later
// createCloudIcon() asks again.
void FileListItemGrid::replaceFileThumbnail(const Getter& getter) {
    std::weak_ptr<FileListItemGrid> weak = sharedAs<FileListItemGrid>();
    getter(itemData->filePath, [weak](Picture image) {
        const auto tile = weak.lock();
        if (!image) return;
        if (!tile || tile->_tileDisposed) {
            image->dispose();
            return;
        }
        tile->getFileThumbnailHandler(std::move(image));
    });
}

void FileListItemGrid::getFileThumbnailHandler(Picture image) {
    // Without a second child there is no picture to swap, and the image handed over here has to be
    // released.
    if (numChildren() < 2) {
        if (image) image->dispose();
        return;
    }
    // Removed first, because the new picture is inserted at index 1 and would only push the old
    // one up to index 2.
    removeChildAt(1);
    if (image)
        createThumbnail(image);
    else
        createDefaultThumbnail();
}

// Takes over the image: it is copied through the rounded mask and then disposed, so the caller
// must not use it afterwards.
std::shared_ptr<platform::DisplayObject> FileListItemGrid::createThumbnail(const Picture& image) {
    _missThumbnail = false;
    auto bitmap = platform::Bitmap::create(image, "auto", true);
    // The smaller ratio keeps the whole picture in the box: 400 × 200 gives min(0.25, 0.375) =
    // 0.25, shown as 100 × 50. Small pictures grow: 50 × 25 gives 2.
    const double scale = std::min(100.0 / image->width(), 75.0 / image->height());
    auto masked = FileListAssets::gridThumbnailMask(bitmap, scale);
    // The copy has the source's full size and starts transparent, so the corners outside the mask
    // stay clear. Only the displayed bitmap is scaled.
    auto drawn = std::make_shared<platform::BitmapData>(image->width(), image->height(), true, 0);
    drawn->draw(*masked, {}, nullptr, "normal", nullptr, true);
    // Takes the bitmap out of the mask before the image under it is disposed.
    masked->removeChildren();
    // The store's image is not kept: the tile owns only the copy it shows.
    image->dispose();
    releaseOwnImage();
    _bitmapData = drawn;
    return addThumbNail(drawn, scale);
}

std::shared_ptr<platform::DisplayObject> FileListItemGrid::createDefaultThumbnail() {
    // Folders never count as missing a picture, so createCloudIcon() does not ask for one.
    if (!itemData->folder) _missThumbnail = true;
    auto thumbnail = addThumbNail(createDefaultGridIcon(itemData->folder, itemData->type));
    if (!(itemData->folder && itemData->type.isVirtual())) return thumbnail;
    const int kind = itemData->type.argument();
    const auto name = utils::ReadyMadeFileSystem::getReadyMadeFolderName(kind).value_or("-");
    // A copy, so the colour set below does not reach the format other tiles use.
    auto format = _assets->fileDialogFolderLabelTextFormat;
    format.color = kind == 3 ? 0x651BD4 : kind == 2 ? 0x007249 : 0xC68400;
    auto label = common::ui::Label::create(name, format, std::max(1.0, thumbnail->width()), std::nullopt, 0, 1, 0,
                                           false, "center", "middle");
    label->setName("//folder-label");
    label->textField->setName("//folder-label-textfield");
    label->textField->setWordWrap(true);
    label->setX(thumbnail->x());
    // Word wrap must be on before the lines are counted. On a picture 60 high, one line puts the
    // label at 38 and more lines at 28.
    label->setY(thumbnail->height() * 0.5 + (label->textField->numLines() <= 1 ? 8 : -2));
    addChild(label);
    const int count = itemData->get_children() ? countNewFiles(itemData->get_children()) : 0;
    if (count > 0) addNewItemsBadge("filelist:notification_icon.svg", count, {92, 20}, {90, 19});
    return thumbnail;
}

std::shared_ptr<platform::DisplayObject> FileListItemGrid::addThumbNail(const std::shared_ptr<platform::BitmapData>& image,
                                                                        std::optional<double> scale) {
    auto bitmap = constants::AssetLibrary::scaleHighResBitmap(platform::Bitmap::create(image));
    // Set after the high-resolution helper so that a given scale wins, and before the centring,
    // which needs the final width: 100 wide gives x = 15.
    if (scale) {
        bitmap->setScaleX(*scale);
        bitmap->setScaleY(*scale);
    }
    bitmap->setX((WIDTH - bitmap->width()) * 0.5);
    bitmap->setY(15);
    addChildAt(bitmap, 1);
    return bitmap;
}

std::shared_ptr<platform::BitmapData> FileListItemGrid::createDefaultGridIcon(bool isFolder,
                                                                             FileSystemItemDataType type) const {
    if (!isFolder) return _assets->bdGridFile;
    // An argument other than 1, 2 or 3 falls through to the plain folder.
    if (type.isVirtual()) {
        switch (type.argument()) {
        case 1: return _assets->bdGridTavescoFolder;
        case 2: return _assets->bdGridFreeFolder;
        case 3: return _assets->bdGridPurchasesFolder;
        default: break;
        }
    }
    return _assets->bdGridFolder;
}

void FileListItemGrid::createCloudIcon(FileSystemItemDataType type, bool isFolder, const std::string& path) {
    if (!_fileSystem->get_cloudEnabled()) return;
    // Removing first keeps repeated calls from stacking icons, and clears the old one when no icon
    // applies any more.
    removeChildByName(CLOUD_ICON);
    if (const auto icon = getCloudIcon(type, isFolder, path)) {
        scaleCloudBitmap(icon);
        // Uses the scaled height: an icon 20 high sits at y 60 on a folder and 65 on a file.
        icon->setY(HEIGHT - icon->height() - (isFolder ? 70 : 65));
        auto holder = platform::Sprite::create();
        holder->addChild(icon);
        holder->setName(CLOUD_ICON);
        holder->setMouseEnabled(false);
        holder->setX(isFolder ? 30 : 20);
        addChild(holder);
    }
    // A file that was only in the cloud gets its thumbnail once it is here.
    if (_missThumbnail && type != FileSystemItemDataType::CLOUD)
        if (const Getter* getter = getterFor(path); getter && *getter) replaceFileThumbnail(*getter);
}

std::shared_ptr<platform::TextField> FileListItemGrid::selectForRename() {
    auto input = FileListItemBase::selectForRename();
    if (input) {
        input->setBackground(true);
        input->setBackgroundColor(0xFFFFFF);
        input->setHeight(35);
    }
    return input;
}

// Emptying the pointer makes repeated calls harmless; a new thumbnail, dispose() and the
// destructor each come through here.
void FileListItemGrid::releaseOwnImage() {
    if (_bitmapData) _bitmapData->dispose();
    _bitmapData.reset();
}

void FileListItemGrid::dispose() {
    // Set first, so that an image arriving during the teardown is already dropped.
    _tileDisposed = true;
    FileListItemBase::dispose();
    releaseOwnImage();
}

} // namespace common::ui::components::fileList
