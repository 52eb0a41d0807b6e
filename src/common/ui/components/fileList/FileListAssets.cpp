/*
 * Builds the bitmaps and text formats that a file list draws with. Some images come from PNG
 * files, some are symbols rendered at the total scale, and the rest are drawn here with vector
 * shapes. The constructor does all of this in one pass: the typography formats come first because
 * the two private image makers set their texts in them. Afterwards the images are only read, until
 * dispose releases them, while row text heights are measured on demand and remembered.
 */
#include "common/ui/components/fileList/FileListAssets.h"

#include "constants/AssetLibrary.h"
#include "constants/Typography.h"
#include "macros/Lang.h"
#include "platform/Assets.h"
#include "platform/Bitmap.h"
#include "platform/BitmapData.h"
#include "platform/Filters.h"
#include "platform/Geometry.h"
#include "platform/MovieClip.h"
#include "platform/Shape.h"
#include "platform/Sprite.h"
#include "platform/TextField.h"
#include "platform/Trace.h"
#include "utils/TextUtil.h"

#include <algorithm>
#include <cmath>

namespace common::ui::components::fileList {

namespace {

using Image = FileListAssets::Image;

// Every computed size is at least one pixel: a very narrow list still opens.
int side(double value) { return std::max(1, int(value)); }

// Keeps the image fields non-null when a resource is missing, so later code can read a width or
// draw without a check; one transparent pixel shows nothing.
Image standIn(const std::string& what) {
    platform::trace("[FileList] missing image " + what + ": a blank stand-in is used");
    return std::make_shared<platform::BitmapData>(1, 1, true, 0);
}

// Callers such as centred and makeGridFileImages dispose the image they get from here, so it has
// to belong to the caller alone.
Image loadImage(const std::string& path) {
    auto data = platform::Assets::getBitmapData(path, false);
    return data ? data : standIn(path);
}

Image renderSymbol(const std::string& id, double sx, double sy) {
    try {
        const auto clip = constants::AssetLibrary::getMovieClip(id);
        // Measured in the clip's own coordinates: a drawing that starts at x = -5 is shifted by
        // +10 at scale 2 and so begins at column 0.
        const auto bounds = clip->getBounds(clip.get());
        auto image = std::make_shared<platform::BitmapData>(side(bounds.width * sx), side(bounds.height * sy), true, 0);
        // The symbol's drawing need not start at its origin: it is moved to the image's corner, or the image,
        // as large as the drawing, would cut off what lies beyond its width and height.
        image->draw(*clip, platform::Matrix{sx, 0, 0, sy, -bounds.x * sx, -bounds.y * sy}, nullptr, "normal", nullptr,
                    false);
        return image;
    } catch (const std::exception&) {
        return standIn(id);
    }
}

// The arrow image centred on a transparent square.
Image centred(const std::string& path, int size) {
    // With size 74 and a source 50 wide the offset is 12 on each side. A source larger than the
    // square gets a negative offset and loses the same amount at both edges.
    const auto source = loadImage(path);
    auto image = std::make_shared<platform::BitmapData>(size, size, true, 0);
    image->draw(*source, platform::Matrix{1, 0, 0, 1, (size - source->width()) / 2.0, (size - source->height()) / 2.0},
                nullptr, "normal", nullptr, true);
    // The pixels have been copied into the square by now, so the loaded image is no longer needed.
    source->dispose();
    return image;
}

} // namespace

// The scale fields already hold their initial values when this body runs, and every size below
// depends on them. A scale assigned after construction does not change the finished images, yet
// createGridNewTagBitmap would divide by the new one.
FileListAssets::FileListAssets(int width, std::uint32_t backgroundColor, std::uint32_t itemSelectionBackground,
                               platform::TextFormat fileName, platform::TextFormat dateTime,
                               platform::TextFormat selectedFileName, platform::TextFormat selectedDateTime) {
    using constants::Typography;
    gridFileNameTextFormat = Typography::getFileDialogGridFileName();
    fileDialogSaveHintTextFormat = Typography::getFileDialogSaveHint();
    fileDialogFolderLabelTextFormat = Typography::getFileDialogFolderLabel();
    fileDialogNotificationNumberTextFormat = Typography::getFileDialogNotificationNumber();
    fileDialogNewTagTextFormat = Typography::getFileDialogNewTag();
    fileDialogGridFileNameBoldTextFormat = Typography::getFileDialogGridFileNameBold();
    fileDialogFileNameBold = Typography::getFileDialogFileNameBold();

    bdListFolderIcon = loadImage("assets/img/filedialog_folder_icon.png");
    bdListTavescoFolderIcon = loadImage("assets/img/filedialog_folder_tavesco_icon.png");
    bdListFreeFolderIcon = loadImage("assets/img/filedialog_folder_free_icon.png");
    bdListPurchasesFolderIcon = loadImage("assets/img/filedialog_folder_purchases_icon.png");
    bdListItemIcon = loadImage("assets/img/filedialog_item_icon.png");
    bdGridFolder = loadImage("assets/img/filedialog_grid_folder.png");
    bdGridTavescoFolder = loadImage("assets/img/filedialog_grid_folder_tavesco.png");
    bdGridFreeFolder = loadImage("assets/img/filedialog_grid_folder_free.png");
    bdGridPurchasesFolder = loadImage("assets/img/filedialog_grid_folder_purchases.png");
    makeGridFileImages();

    // The arrow squares are 37 units high, which makes 74 pixels at scale 2.
    const int arrow = int(37 * totalScaleY);
    bdListFolderCollapsed = centred("assets/img/filedialog_folder_collapsed.png", arrow);
    bdListFolderExpanded = centred("assets/img/filedialog_folder_expanded.png", arrow);

    bdCloudIconDownloaded = renderSymbol("filelist:filedialog_cloud_downloaded.svg", totalScaleX, totalScaleY);
    bdCloudIconDownloading = renderSymbol("filelist:filedialog_cloud_downloading.svg", totalScaleX, totalScaleY);
    bdCloudIconUploaded = renderSymbol("filelist:filedialog_cloud_uploaded.svg", totalScaleX, totalScaleY);
    bdCloudIconUploading = renderSymbol("filelist:filedialog_cloud_uploading.svg", totalScaleX, totalScaleY);
    bdCloudIconNotUploaded = renderSymbol("filelist:filedialog_cloud_not_uploaded.svg", totalScaleX, totalScaleY);
    bdCloudIconNotDownloaded = renderSymbol("filelist:filedialog_cloud_not_downloaded.svg", totalScaleX, totalScaleY);

    makeDrawnImages(width, backgroundColor, itemSelectionBackground);

    fileNameTextFormat = std::move(fileName);
    dateTimeTextFormat = std::move(dateTime);
    selectedFileNameTextFormat = std::move(selectedFileName);
    selectedDateTimeTextFormat = std::move(selectedDateTime);
}

// One source bitmap and one masked sprite serve two images. The first draw gives the blurred,
// faint bdGridPreload; then the bitmap is restored, the hint is added and the second draw gives
// bdGridFile.
void FileListAssets::makeGridFileImages() {
    const auto source = loadImage("assets/img/filedialog_grid_file.png");
    const int w = source->width(), h = source->height();
    auto bitmap = platform::Bitmap::create(source, "auto", true);
    bitmap->setFilters({std::make_shared<platform::BlurFilter>(16, 16, 3)});
    bitmap->setAlpha(0.2);
    // The sprite holds the bitmap itself, so the changes to its filters and alpha further down
    // show in the second draw without a new mask.
    auto masked = gridThumbnailMask(bitmap);
    bdGridPreload = std::make_shared<platform::BitmapData>(w, h, true, 0);
    bdGridPreload->draw(*masked, {}, nullptr, "normal", nullptr, true);

    // Without this reset the file tile would keep the blur and the 20 % opacity of the preload
    // image.
    bitmap->setFilters({});
    bitmap->setAlpha(1);
    auto hint = platform::TextField::create();
    hint->setFilters({std::make_shared<platform::GlowFilter>(0x000000, 0.5, 6, 6, 2, 1)});
    hint->setMouseEnabled(false);
    hint->setDefaultTextFormat(fileDialogSaveHintTextFormat);
    hint->setSelectable(false);
    hint->setMultiline(true);
    hint->setWordWrap(true);
    hint->setWidth(w);
    // The sample text has a tall letter and one with a descender, so it measures a full line. The
    // field gets twice that height, room for two lines, before the real text replaces the sample.
    hint->setText("Wj");
    hint->setHeight(utils::TextUtil::calculateHeight(*hint) * 2);
    // Centres the hint vertically: with h = 200 and a hint 60 high, y is 70.
    hint->setY((h - hint->height()) / 2);
    // No text key: this hint reads the same in every language.
    hint->setText(macros::Lang::t("Save File to See Correct Thumbnail",
                                  {"common.ui.components.fileList.FileListAssets", "new"}));
    masked->addChild(hint);
    bdGridFile = std::make_shared<platform::BitmapData>(w, h, true, 0);
    bdGridFile->draw(*masked, {}, nullptr, "normal", nullptr, true);
    // Both draws are done, so the bitmap can leave the sprite. The source must last until here
    // because the bitmap draws from it.
    masked->removeChildren();
    source->dispose();
}

// The selected grid background, the type icon and the tag follow the total scale. The other three
// images have plain pixel sizes, so a change of scale does not reach them.
void FileListAssets::makeDrawnImages(int width, std::uint32_t backgroundColor, std::uint32_t selectionColor) {
    const double sx = totalScaleX, sy = totalScaleY;
    bdGridBackgroundSelected = std::make_shared<platform::BitmapData>(side(130 * sx), side(150 * sy), true, 0);
    {
        auto shape = platform::Shape::create();
        shape->graphics().lineStyle(2 * sx, 0x4FC3F8, 1);
        shape->graphics().beginFill(0xE6FDFF);
        // At scale 2 the outline runs from 11.5 to 248 in an image 260 wide, and half of the
        // 4-pixel line lies outside it, so nothing is cut off at the edges.
        shape->graphics().drawRoundRect(6 * sx - 0.5, 6 * sy - 0.5, 118 * sx + 0.5, 138 * sy + 0.5, 20 * sx, 20 * sy);
        shape->graphics().endFill();
        bdGridBackgroundSelected->draw(*shape);
    }
    // A list 400 wide gives 381 pixels; a width below 20 would reach zero or less and is raised to
    // 1.
    bdListBackgroundSelected = std::make_shared<platform::BitmapData>(side(width - 10 - 9), 37, false, 0xFFFFFFFF);
    // The selection colour needs its alpha byte set to full here: 0x4FC3F8 becomes 0xFF4FC3F8.
    bdListBackgroundSelected->fillRect(bdListBackgroundSelected->rect(), 0xFF000000 | selectionColor);

    bdListListItemTypeIcon = std::make_shared<platform::BitmapData>(side(40 * sx), side(40 * sy), true, 0);
    {
        auto shape = platform::Shape::create();
        shape->graphics().beginFill(backgroundColor);
        // At scale 2 the centre is (40, 44) and the radius 32, so the circle covers rows 12 to 76
        // of 80 and sits slightly below the middle.
        shape->graphics().drawCircle(40 * sx / 2, 2 * sy + 40 * sy / 2, 40 * sy / 2 - 4 * sy);
        shape->graphics().endFill();
        bdListListItemTypeIcon->draw(*shape);
    }
    bdListBackgroundUnselected = std::make_shared<platform::BitmapData>(side(width), 40, false, 0xFFFFFFFF);
    {
        auto shape = platform::Shape::create();
        shape->graphics().beginFill(backgroundColor);
        // The opaque white base stays visible around the rectangle: 1.5 pixels at the left and
        // top, 3.5 at the right. At the bottom the rectangle reaches past the image and is cut.
        shape->graphics().drawRect(1.5, 1.5, width - 5, 40);
        shape->graphics().endFill();
        bdListBackgroundUnselected->draw(*shape);
    }
    bdGridBackgroundUnselected = std::make_shared<platform::BitmapData>(130, 150, true, 0);
    {
        auto shape = platform::Shape::create();
        shape->graphics().beginFill(backgroundColor);
        shape->graphics().drawRect(1.5, 1.5, 128, 148);
        shape->graphics().endFill();
        bdGridBackgroundUnselected->draw(*shape);
    }
    auto tag = platform::TextField::create();
    tag->setMouseEnabled(false);
    tag->setDefaultTextFormat(fileDialogNewTagTextFormat);
    tag->setText(macros::Lang::t("NEW", {"common.ui.components.fileList.FileListAssets", "new"}));
    tag->setSelectable(false);
    tag->setAutoSize("left");
    // Read before the field is scaled, so the scale enters the image size once: a text 22 wide
    // gives (22 + 8) * 2 = 60 pixels, with 4 units of space on either side.
    const double w = tag->width();
    bdGridNewTag = std::make_shared<platform::BitmapData>(side((w + 8) * sx), side(16 * sy), true, 0);
    tag->setScaleX(sx);
    tag->setScaleY(sy);
    tag->setX(4 * sx);
    auto holder = platform::Sprite::create();
    holder->graphics().beginFill(0x000000, 0.5);
    holder->graphics().drawRoundRectComplex(0, 0, bdGridNewTag->width(), bdGridNewTag->height(), 0, 6 * sx, 6 * sy, 0);
    holder->graphics().endFill();
    holder->addChild(tag);
    bdGridNewTag->draw(*holder, {}, nullptr, "normal", nullptr, false);
}

std::shared_ptr<platform::Sprite> FileListAssets::gridThumbnailMask(const std::shared_ptr<platform::DisplayObject>& display,
                                                                    double scale) {
    auto sprite = platform::Sprite::create();
    sprite->addChild(display);
    // The corner size times the scale stays at 12.5: scale 0.5 gives 25 and scale 1 gives 12.5.
    // Zero or a negative scale counts as 0.5, which also avoids a division by zero.
    const double e = 25 / (2 * (scale > 0 ? scale : 0.5));
    auto mask = platform::Shape::create();
    mask->graphics().beginFill(0xFFFFFF, 1);
    // The mask takes the object's size at this moment, so an object resized later needs a new
    // mask.
    mask->graphics().drawRoundRect(0, 0, display->width(), display->height(), e, e);
    mask->graphics().endFill();
    sprite->addChild(mask);
    // The mask sits on the shown object, so drawing the returned sprite into an image keeps the round corners.
    display->setMask(mask);
    return sprite;
}

// Each call wraps the shared tag image in a new display object, so the caller must not dispose the
// image through it. An image 60 pixels wide is shown 30 wide at scale 2.
std::shared_ptr<platform::Bitmap> FileListAssets::createGridNewTagBitmap() const {
    auto bitmap = platform::Bitmap::create(bdGridNewTag);
    bitmap->setScaleX(1 / totalScaleX);
    bitmap->setScaleY(1 / totalScaleY);
    return bitmap;
}

int FileListAssets::rowTextHeight(const platform::TextFormat& format) const {
    // A plain search by equality is enough for the few formats a list uses. The store is mutable
    // so that this const method can fill it.
    for (const auto& [measured, height] : _rowTextHeights)
        if (measured == format) return height;
    auto field = platform::TextField::create();
    field->setDefaultTextFormat(format);
    field->setSelectable(false);
    field->setMultiline(false);
    field->setText("Wj");
    const int height = utils::TextUtil::calculateHeight(*field);
    _rowTextHeights.emplace_back(format, height);
    return height;
}

// Only for when no row or tile draws these images any more, since they share the same pixels. The
// reset leaves null pointers, so a second call does nothing. A new image field has to be added to
// this list as well.
void FileListAssets::dispose() {
    for (Image* image :
         {&bdListFolderExpanded, &bdListFolderCollapsed, &bdListFolderIcon, &bdListTavescoFolderIcon,
          &bdListFreeFolderIcon, &bdListPurchasesFolderIcon, &bdListItemIcon, &bdCloudIconDownloaded,
          &bdCloudIconDownloading, &bdCloudIconUploaded, &bdCloudIconUploading, &bdCloudIconNotUploaded,
          &bdCloudIconNotDownloaded, &bdGridBackgroundSelected, &bdGridFolder, &bdGridTavescoFolder, &bdGridFreeFolder,
          &bdGridPurchasesFolder, &bdGridFile, &bdGridPreload, &bdListBackgroundUnselected, &bdListBackgroundSelected,
          &bdListListItemTypeIcon, &bdGridBackgroundUnselected, &bdGridNewTag}) {
        if (*image) (*image)->dispose();
        image->reset();
    }
}

} // namespace common::ui::components::fileList
