/*
 * Builds a list row by moving a right-hand limit leftward: the date column, cloud icon and check
 * box each take their share off _cloudPos, and the name gets what is left between the type icon
 * and that limit. The steps must therefore run in this order, and only once per row. The two other
 * row kinds change the layout by overriding steps, not init() itself. Selecting or unselecting
 * builds the row if needed, then restyles its text and swaps the background at child 0.
 */
#include "common/ui/components/fileList/FileListItemList.h"

#include "common/ui/Label.h"
#include "common/ui/components/CheckBox.h"
#include "common/ui/components/fileList/FileListAssets.h"
#include "constants/AssetLibrary.h"
#include "platform/Bitmap.h"
#include "platform/BitmapData.h"
#include "platform/Error.h"
#include "platform/MovieClip.h"
#include "platform/TextField.h"
#include "cloudclient/ReadyMadeFileSystem.h"
#include "utils/TextUtil.h"

#include <algorithm>

namespace common::ui::components::fileList {

using utils::FileSystemItemData;

std::shared_ptr<FileListItemList> FileListItemList::create(std::shared_ptr<FileListAssets> assets,
                                                           std::shared_ptr<utils::FileSystemInterface> fileSystem,
                                                           double boxWidth, bool fixedFileSearch,
                                                           utils::FileSystemItemDataPtr itemData, double indentX,
                                                           bool allowMove) {
    return platform::makeDisplayObject<FileListItemList>(std::move(assets), std::move(fileSystem), boxWidth,
                                                         fixedFileSearch, std::move(itemData), indentX, allowMove);
}

std::shared_ptr<FileListItemListSimple>
FileListItemListSimple::create(std::shared_ptr<FileListAssets> assets, std::shared_ptr<utils::FileSystemInterface> fs,
                               double boxWidth, bool fixedFileSearch, utils::FileSystemItemDataPtr itemData,
                               double indentX, bool allowMove) {
    return platform::makeDisplayObject<FileListItemListSimple>(std::move(assets), std::move(fs), boxWidth,
                                                               fixedFileSearch, std::move(itemData), indentX, allowMove);
}

std::shared_ptr<FileListItemListCheckBox>
FileListItemListCheckBox::create(std::shared_ptr<FileListAssets> assets, std::shared_ptr<utils::FileSystemInterface> fs,
                                 double boxWidth, bool fixedFileSearch, utils::FileSystemItemDataPtr itemData,
                                 double indentX, bool allowMove) {
    return platform::makeDisplayObject<FileListItemListCheckBox>(std::move(assets), std::move(fs), boxWidth,
                                                                 fixedFileSearch, std::move(itemData), indentX,
                                                                 allowMove);
}

// Both limits start 26 in from the right edge: a width of 400 gives 374. The layout steps wait for
// init(), because virtual calls made from this constructor would reach the base versions even for
// a derived row.
FileListItemList::FileListItemList(std::shared_ptr<FileListAssets> assets,
                                   std::shared_ptr<utils::FileSystemInterface> fileSystem, double boxWidth,
                                   bool fixedFileSearch, utils::FileSystemItemDataPtr item, double indentX,
                                   bool allowMove)
    : FileListItemBase(std::move(assets), std::move(fileSystem), std::move(item), allowMove),
      _fixedFileSearch(fixedFileSearch), _indentX(indentX), _boxWidth(boxWidth), _datePos(boxWidth - 26),
      _cloudPos(boxWidth - 26) {
    setUseHandCursor(false);
    addChild(platform::Bitmap::create(_assets->bdListBackgroundUnselected));
}

// Gives a single-line field centred in the row; x and width are left to the caller. The height is
// set before y, which depends on it: a height of 18 gives (40 − 18) / 2 + 1 = 12.
std::shared_ptr<platform::TextField> FileListItemList::measuredField(const platform::TextFormat& format) const {
    auto field = platform::TextField::create();
    field->setDefaultTextFormat(format);
    field->setSelectable(false);
    field->setMultiline(false);
    // Every row's fields of a format measure the same: laying out "Wj" per field cost two layouts a row.
    field->setHeight(_assets->rowTextHeight(format));
    field->setY((ROW_HEIGHT - field->height()) / 2 + 1);
    return field;
}

void FileListItemList::init() {
    if (_inited) return;
    // Set first, because the selectItem() at the end calls init() again. A second pass would also
    // take another 75 off _datePos.
    _inited = true;
    if (itemData->folder) {
        auto button = platform::Sprite::create();
        button->setName(EXPAND_BUTTON);
        button->setX(_indentX + 3);
        auto arrow = constants::AssetLibrary::scaleHighResBitmap(platform::Bitmap::create(
            itemData->expanded ? _assets->bdListFolderExpanded : _assets->bdListFolderCollapsed));
        arrow->setY(3);
        button->addChild(arrow);
        addChild(button);
    }
    // From here the order is the layout. In a plain row 400 wide without a cloud icon, the limit
    // goes from 374 to 299 for the date, the check box lands at 279 and the limit ends at 276.
    createListItemDateTime(*itemData);
    createCloudIcon(itemData->type, itemData->folder, itemData->filePath);
    createListItemSelectCheckBox(*itemData);
    const double nameX = createListItemType(*itemData, _indentX);
    auto name = measuredField(itemData->isNew ? _assets->fileDialogFileNameBold : _assets->fileNameTextFormat);
    // In that row, at indent 0, the name starts at 77.5 and gets 276 − 77.5 = 198.5. At indent 200
    // it starts at 277.5, the difference is negative and the minimum of 24 applies.
    name->setX(nameX);
    // Deep rows keep a readable sliver of their name, which then ends in "...".
    name->setWidth(std::max(MIN_NAME_WIDTH, _cloudPos - nameX));
    addItemNameTextField(name, 1);
    // Has to come last, since selectItem() throws while there is no name field.
    if (_selected) selectItem();
}

void FileListItemList::createListItemDateTime(const FileSystemItemData& item) {
    // The column is taken before the date is looked at, so rows with and without a date line up.
    _datePos -= DATE_WIDTH;
    _cloudPos = _datePos;
    if (!item.date) return;
    auto field = measuredField(_assets->dateTimeTextFormat);
    field->setName("//itemdate-textfield");
    field->setMouseEnabled(false);
    field->setText(*item.date);
    field->setWidth(DATE_WIDTH);
    field->setX(_datePos);
    addChild(field);
    _itemDateTextField = field;
}

void FileListItemList::createCloudIcon(utils::FileSystemItemDataType type, bool isFolder, const std::string& path) {
    if (!_fileSystem->get_cloudEnabled()) return;
    // Taken away before the new icon is looked up, so a row that no longer needs one loses it.
    removeChildByName(CLOUD_ICON);
    const auto icon = getCloudIcon(type, isFolder, path);
    if (!icon) return;
    auto holder = platform::Sprite::create();
    holder->addChild(icon);
    // Divides out the list's total scale and halves the icon: a scale of 1 gives 0.5, a scale of 2
    // gives 0.25. This comes before height() and width() are read, as both positions need the
    // scaled size.
    holder->setScaleX(1 / (2 * _assets->totalScaleX));
    holder->setScaleY(1 / (2 * _assets->totalScaleY));
    holder->setY((ROW_HEIGHT - holder->height()) / 2);
    holder->setName(CLOUD_ICON);
    // Counted from _datePos, not _cloudPos: by the time of a redraw the check box has moved
    // _cloudPos, while _datePos still marks the same edge.
    holder->setX(_datePos - holder->width());
    holder->setMouseEnabled(false);
    addChild(holder);
    // Only the first icon narrows the columns: a redraw keeps the name where it is.
    if (!itemNameTextField) _cloudPos = holder->x() - 10;
}

void FileListItemList::createListItemSelectCheckBox(const FileSystemItemData& item) {
    selectCheckbox = CheckBox::create(std::nullopt, CHECK_BOX_WIDTH, 40);
    selectCheckbox->setName(SELECT_CHECKBOX);
    // The column is as wide as asked, whatever the drawn box measures.
    selectCheckbox->setX(_cloudPos - CHECK_BOX_WIDTH);
    addChild(selectCheckbox);
    selectCheckbox->set_value(item.checked);
    // A hidden box keeps its column, so a change of select mode does not have to move the name.
    selectCheckbox->setVisible(_selectMode == SelectMode::ALL || (_selectMode == SelectMode::FILES_ONLY && !item.folder));
    _cloudPos = selectCheckbox->x() - 3;
}

// Folders get neither box nor column, so their names may run further right than those of files.
void FileListItemListCheckBox::createListItemSelectCheckBox(const FileSystemItemData& item) {
    if (item.folder) return;
    selectCheckbox = CheckBox::create(std::nullopt, 0, 40);
    selectCheckbox->setName(SELECT_CHECKBOX);
    // The box is asked for with width 0, so its measured width sets the column here.
    selectCheckbox->setX(_cloudPos - selectCheckbox->width());
    selectCheckbox->setY((40 - selectCheckbox->height()) * 0.5 - 10);
    addChild(selectCheckbox);
    // A disabled box keeps the value it was created with, whatever the item says.
    if (selectCheckbox->get_enabled()) selectCheckbox->set_value(item.checked);
    // Folders have already returned, so ALL and FILES_ONLY come to the same thing.
    selectCheckbox->setVisible(_selectMode != SelectMode::NONE);
    _cloudPos = selectCheckbox->x() - 3;
}

// Centres the 40-wide disc on the 22-wide icon column, which gives x = −9, so it sticks out on
// both sides. Index 0 keeps it under the icon and the letter.
void FileListItemList::createListItemTypeBackground(platform::Sprite& holder) {
    auto disc = platform::Bitmap::create(_assets->bdListListItemTypeIcon, "auto", true);
    disc->setWidth(40);
    disc->setHeight(40);
    disc->setX((22 - 40) / 2.0);
    disc->setY((40 - 40) / 2.0 - 0.5);
    holder.addChildAt(disc, 0);
}

// Draws the type icon and returns the x where the name starts. Indent 10 puts the icon column at
// 55 and the name at 87.5; for a file in a fixed search they are 30 and 62.5.
double FileListItemList::createListItemType(const FileSystemItemData& item, double indentX) {
    auto holder = platform::Sprite::create();
    holder->setMouseEnabled(false);
    holder->setMouseChildren(false);
    createListItemTypeBackground(*holder);
    // 0 means no virtual kind and leads to the plain folder icon below.
    const int kind = item.type.isVirtual() ? item.type.argument() : 0;
    auto image = _assets->bdListItemIcon;
    if (item.folder) {
        image = kind == 1 ? _assets->bdListTavescoFolderIcon
                : kind == 2 ? _assets->bdListFreeFolderIcon
                : kind == 3 ? _assets->bdListPurchasesFolderIcon
                            : _assets->bdListFolderIcon;
    }
    auto icon = constants::AssetLibrary::scaleHighResBitmap(platform::Bitmap::create(image));
    icon->setX((22 - icon->width()) / 2);
    icon->setY((40 - icon->height()) / 2 + 1);
    holder->addChild(icon);
    // Files have no expand arrow, so in a fixed search they move 25 left into its space.
    const bool narrowFile = !item.folder && _fixedFileSearch;
    holder->setX(indentX + (narrowFile ? 20 : 45));
    addChild(holder);
    if (item.folder && item.type.isVirtual()) {
        if (const auto name = utils::ReadyMadeFileSystem::getReadyMadeFolderName(kind); name && !name->empty()) {
            auto format = _assets->fileDialogFolderLabelTextFormat;
            format.color = kind == 3 ? 0x651BD4 : kind == 2 ? 0x007249 : 0xC68400;
            // The letter gets 20 less than the holder's width. The floor of 1 matters for rows
            // without the disc, where the holder is only as wide as its icon.
            auto label = common::ui::Label::create(name->substr(0, 1), format, std::max(1.0, holder->width() - 20),
                                                   std::nullopt, 0, 1, 0, false, "center", "middle");
            label->setName("//folder-label");
            label->textField->setName("//folder-label-textfield");
            label->textField->setWordWrap(true);
            label->setX(2);
            label->setY(14);
            holder->addChild(label);
        }
    }
    if (item.folder) {
        // The badge points start from holder->x(), which is in the row's coordinates: at indent 0
        // that is 45, giving x 59 and 56.
        const int count = countNewFiles(item.get_children());
        if (count >= 1)
            addNewItemsBadge("filelist:notification_icon_small.svg", count, {holder->x() + 14, 6}, {holder->x() + 11, 4});
    }
    return indentX + (narrowFile ? 52.5 : 77.5);
}

// Replaces child 0 at its own index, so the rest of the row stays above it. The image keeps its
// own size; only the offset differs between the two states.
void FileListItemList::setBackground(const std::shared_ptr<platform::BitmapData>& image, double x, double y) {
    if (numChildren() > 0) removeChildAt(0);
    auto background = platform::Bitmap::create(image);
    background->setX(x);
    background->setY(y);
    addChildAt(background, 0);
}

void FileListItemList::selectItem() {
    init();
    if (!itemNameTextField) throw platform::Error(ITEM_NAME_EXCEPTION);
    // The default format covers text set later, and setTextFormat() restyles the text already
    // there; both are needed for the whole name to change.
    itemNameTextField->setDefaultTextFormat(_assets->selectedFileNameTextFormat);
    itemNameTextField->setTextFormat(_assets->selectedFileNameTextFormat);
    if (_itemDateTextField) {
        _itemDateTextField->setDefaultTextFormat(_assets->selectedDateTimeTextFormat);
        _itemDateTextField->setTextFormat(_assets->selectedDateTimeTextFormat);
    }
    setBackground(_assets->bdListBackgroundSelected, 3, 3);
}

void FileListItemList::unselectItem() {
    init();
    if (!itemNameTextField) throw platform::Error(ITEM_NAME_EXCEPTION);
    itemNameTextField->setDefaultTextFormat(_assets->fileNameTextFormat);
    itemNameTextField->setTextFormat(_assets->fileNameTextFormat);
    // Rows without a date, and row kinds that skip the date step, have no such field.
    if (_itemDateTextField) {
        _itemDateTextField->setDefaultTextFormat(_assets->dateTimeTextFormat);
        _itemDateTextField->setTextFormat(_assets->dateTimeTextFormat);
    }
    setBackground(_assets->bdListBackgroundUnselected, 0, 0);
}

// Bitmap caching of the date field is on only while the base class draws the row, and is off
// afterwards.
void FileListItemList::drawToBitmap(platform::BitmapData& bitmap, double scale) {
    if (_itemDateTextField) _itemDateTextField->setCacheAsBitmap(true);
    FileListItemBase::drawToBitmap(bitmap, scale);
    if (_itemDateTextField) _itemDateTextField->setCacheAsBitmap(false);
}

std::shared_ptr<platform::TextField> FileListItemList::selectForRename() {
    auto input = FileListItemBase::selectForRename();
    // Shrinks the input to its text, as the row has room for one line. A null from the base class
    // is passed on.
    if (input) input->setHeight(input->textHeight());
    return input;
}

} // namespace common::ui::components::fileList
