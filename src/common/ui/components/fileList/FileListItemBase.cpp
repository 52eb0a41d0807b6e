/*
 * Implements what a single item view does with the mouse and keyboard, reporting the results as
 * events on itself. A press selects the item and, unless it hit a control, arms a drag through
 * listeners on the stage; passing the threshold creates the drag image, and release or Escape
 * removes it. Naming runs in a separate input on the stage that opens over one frame and closes
 * through one shared routine. Dragging and naming share the remembered stage and the focus lock,
 * so whatever ends either has to release both listeners and lock. The label must be added before
 * an item is drawn or renamed.
 */
#include "common/ui/components/fileList/FileListItemBase.h"

#include "common/keyboard/XFocusManager.h"
#include "common/ui/components/CheckBox.h"
#include "common/ui/components/fileList/FileListAssets.h"
#include "managers/ToolTipManager.h"
#include "constants/AssetLibrary.h"
#include "platform/Bitmap.h"
#include "platform/MovieClip.h"
#include "platform/BitmapData.h"
#include "platform/Error.h"
#include "platform/FocusEvent.h"
#include "platform/KeyboardEvent.h"
#include "platform/MouseEvent.h"
#include "platform/Stage.h"
#include "platform/TextEvent.h"
#include "platform/TextField.h"
#include "journal/CloudDatabase.h"
#include "utils/TextUtil.h"
#include "documents/Validation.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace common::ui::components::fileList {

using platform::listener;
using utils::FileSystemCloudAction;
using utils::FileSystemItemDataType;

namespace {

// The fallback is a static string, so the returned reference stays valid when the target is not a
// display object.
const std::string& targetName(const platform::Event& event) {
    static const std::string none;
    const auto* object = dynamic_cast<const platform::DisplayObject*>(event.target());
    return object ? object->name() : none;
}

bool isControl(const std::string& name) {
    return name == FileListItemBase::EXPAND_BUTTON || name == FileListItemBase::CLOUD_ICON ||
           name == FileListItemBase::SELECT_CHECKBOX;
}

// Cuts blanks from both ends and keeps inner ones: for " a b " the first kept index is 1 and the
// last is 3, so 3 characters, "a b", remain. Text made of blanks alone gives an empty result,
// which rename() treats as a cancel.
std::string trimmed(const std::string& text) {
    const char* blanks = " \t\n\r\v\f";
    const auto begin = text.find_first_not_of(blanks);
    if (begin == std::string::npos) return {};
    return text.substr(begin, text.find_last_not_of(blanks) - begin + 1);
}

} // namespace

FileListItemBase::FileListItemBase(std::shared_ptr<FileListAssets> assets,
                                   std::shared_ptr<utils::FileSystemInterface> fileSystem,
                                   utils::FileSystemItemDataPtr item, bool allowMove)
    : itemData(std::move(item)), _assets(std::move(assets)), _fileSystem(std::move(fileSystem)), _allowMove(allowMove) {
    setDoubleClickEnabled(true);
    // Presses are routed by the name of the child that was hit, so children have to be able to
    // become the event's target.
    setMouseChildren(true);
    // Every row's same three, as one table: a long list makes no registrations for the rows never pressed.
    using B = FileListItemBase;
    static constexpr platform::SelfListenerEntry own[] = {
        platform::selfEntry<B, &B::mouseDoubleClickHandler>(platform::MouseEvent::DOUBLE_CLICK),
        platform::selfEntry<B, &B::mouseDownHandler>(platform::MouseEvent::MOUSE_DOWN),
        platform::selfEntry<B, &B::clickHandler>(platform::MouseEvent::CLICK),
    };
    addSelfListeners(own);
}

FileListItemBase::~FileListItemBase() = default;

const std::string& FileListItemBase::filePath() const { return itemData->filePath; }
const std::string& FileListItemBase::fileName() const { return itemData->fileName; }
bool FileListItemBase::folder() const { return itemData->folder; }

platform::Rectangle FileListItemBase::dragBounds() const {
    // The drag image hangs on the stage, so its bounds are converted into the parent's space,
    // which also requires the item to be attached.
    if (!_dragSprite || !parent()) throw platform::Error("Drag not started");
    return _dragSprite->getBounds(parent());
}

void FileListItemBase::dispatchPlain(const char* type) { dispatchEvent(platform::Event(type)); }

void FileListItemBase::addNewItemsBadge(const std::string& symbol, int count, platform::Point circlePlace,
                                        platform::Point numberPlace) {
    std::shared_ptr<platform::MovieClip> circle;
    try {
        circle = constants::AssetLibrary::getMovieClip(symbol);
    } catch (const std::exception&) {
        // Leaving before anything is added means a missing symbol gives no badge at all, not a
        // number without its circle.
        return;
    }
    circle->setScaleX(0.75);
    circle->setScaleY(0.75);
    circle->setName("//notification-circle");
    circle->setX(circlePlace.x);
    circle->setY(circlePlace.y);
    addChild(circle);
    auto number = platform::TextField::create();
    number->setName("//notification-count");
    number->setMouseEnabled(false);
    number->setDefaultTextFormat(_assets->fileDialogNotificationNumberTextFormat);
    number->setText(std::to_string(count));
    number->setSelectable(false);
    // The circle has been scaled by now, so the number's box takes the reduced size.
    number->setWidth(circle->width());
    number->setHeight(circle->height());
    number->setX(numberPlace.x);
    number->setY(numberPlace.y);
    addChild(number);
}

void FileListItemBase::addItemNameTextField(const std::shared_ptr<platform::TextField>& field, int lineCount) {
    // A cut name shows whole on hover.
    if (utils::TextUtil::cutAndSet(*field, itemData->fileName, lineCount))
        if (auto* tooltips = managers::ToolTipManager::getInstance()) tooltips->add(field, itemData->fileName);
    addChild(field);
    // Kept for drawing, dragging and naming, which throw when it is not set. Its text may be the
    // cut form, so code that needs the whole name reads itemData.
    itemNameTextField = field;
}

void FileListItemBase::select() {
    if (_selected) return;
    // Set before the event goes out, so a listener that calls select() again returns at once
    // instead of looping. Listeners run before selectItem() changes the look.
    _selected = true;
    dispatchPlain(SELECT);
    selectItem();
}

// Raises no event, unlike select(); whoever calls it has to do its own bookkeeping.
void FileListItemBase::unselect() {
    if (!_selected) return;
    _selected = false;
    unselectItem();
}

// Toggles from code and reports the value after the toggle. An item without a check box raises
// nothing.
void FileListItemBase::switchCheckBox() {
    if (!selectCheckbox) return;
    selectCheckbox->toggle();
    dispatchPlain(selectCheckbox->get_value().get<bool>() ? CHECK : UNCHECK);
}

void FileListItemBase::setSelectMode(SelectMode mode) {
    // Stored even when there is no check box yet, so a later updateSelectMode() can apply it once
    // the box exists.
    _selectMode = mode;
    updateSelectMode();
}

void FileListItemBase::updateSelectMode() {
    if (!selectCheckbox) return;
    // A disabled box keeps the value it shows; an enabled one follows the item data.
    if (selectCheckbox->get_enabled()) selectCheckbox->set_value(itemData->checked);
    // With FILES_ONLY a file shows its box and a folder hides it; a mode other than these two
    // hides it for both.
    selectCheckbox->setVisible(_selectMode == SelectMode::ALL ||
                               (_selectMode == SelectMode::FILES_ONLY && !itemData->folder));
}

// ---- presses

void FileListItemBase::mouseDownHandler(platform::MouseEvent& event) {
    if (_disposed) return;
    const auto& name = targetName(event);
    // Selection comes before routing, so listeners for EXPAND and CLOUD_CLICK find the item
    // already selected.
    select();
    if (name == EXPAND_BUTTON) {
        dispatchPlain(EXPAND);
    } else if (name == CLOUD_ICON) {
        // A press on the check box ends after selecting: its CHECK or UNCHECK waits for
        // clickHandler, and no drag is armed from it.
        dispatchPlain(CLOUD_CLICK);
    } else if (name != SELECT_CHECKBOX) {
        startMove(event);
    }
}

void FileListItemBase::clickHandler(platform::MouseEvent& event) {
    if (_disposed) return;
    if (targetName(event) != SELECT_CHECKBOX) return;
    // Anything else carrying the check box's name is ignored.
    const auto* box = dynamic_cast<const CheckBox*>(event.target());
    if (!box) return;
    dispatchPlain(box->get_value().get<bool>() ? CHECK : UNCHECK);
}

void FileListItemBase::mouseDoubleClickHandler(platform::MouseEvent& event) {
    if (_disposed) return;
    // Marks the event so that a listener which asks can tell a double click on a control from one
    // on the item itself.
    if (isControl(targetName(event))) event.preventDefault();
}

// ---- dragging

void FileListItemBase::startMove(platform::MouseEvent& event) {
    // A press arms no drag while a name is being typed or a drag image exists. The ".." entry and
    // paths that begin with ":" cannot be moved.
    if (!_allowMove || _rename || _dragSprite || itemData->fileName == ".." || itemData->filePath.starts_with(":"))
        return;
    auto* stage = this->stage();
    if (!stage) return;
    // Kept in stage coordinates, the same space the move handler compares against.
    _mouseDownPoint = {event.stageX, event.stageY};
    // Remembered because the item may leave the display before the button is released, and the
    // listeners must still be taken off the same stage. It is a weak reference, so the item does
    // not keep the stage alive.
    _stage = stage->sharedAs<platform::DisplayObject>();
    // Listening on the stage keeps the moves and the release coming after the pointer has left the
    // item.
    stage->addEventListener(platform::MouseEvent::MOUSE_MOVE, listener(this, &FileListItemBase::mouseMoveHandler));
    stage->addEventListener(platform::MouseEvent::MOUSE_UP, listener(this, &FileListItemBase::mouseUpHandler));
}

void FileListItemBase::mouseMoveHandler(platform::MouseEvent& event) {
    // Small movements still count as a click. From a press at (100, 100), moving to (105, 95) is
    // ignored, since both distances equal 5, while (106, 100) starts the drag.
    if (std::abs(event.stageX - _mouseDownPoint.x) <= DRAG_THRESHOLD &&
        std::abs(event.stageY - _mouseDownPoint.y) <= DRAG_THRESHOLD)
        return;
    const auto stage = _stage.lock();
    if (!stage) return;
    // The threshold handler goes first, so one press cannot create a second drag image;
    // dragHandler takes over the moves.
    stage->removeEventListener(platform::MouseEvent::MOUSE_MOVE, listener(this, &FileListItemBase::mouseMoveHandler));
    startDragImage(event);
    stage->addEventListener(platform::MouseEvent::MOUSE_MOVE, listener(this, &FileListItemBase::dragHandler));
    stage->addEventListener(platform::KeyboardEvent::KEY_DOWN, listener(this, &FileListItemBase::keyDownHandler));
}

void FileListItemBase::startDragImage(platform::MouseEvent& event) {
    setAlpha(0.3);
    // The original stays in place, faded and closed to the mouse, until endDrag() restores it.
    setMouseEnabled(false);
    setMouseChildren(false);
    double scale = 1;
    // Multiplies the horizontal scales from the item up to, but not including, the topmost object.
    // An item at 1 in a container at 1.5 under a root at 1 gives 1.5. The same factor serves both
    // axes.
    for (const platform::DisplayObject* o = this; o && o->parent(); o = o->parent()) scale *= o->scaleX();
    // Two pixels per stage unit keep the image sharp. A width of 100 at scale 1.5 gives int(300) +
    // 1 = 301 pixels; the extra one makes room for a fraction lost in the cast.
    auto data = std::make_shared<platform::BitmapData>(int(width() * scale * 2) + 1, int(height() * scale * 2) + 1,
                                                       true, 0);
    drawToBitmap(*data, scale * 2);
    _dragBitmap = platform::Bitmap::create(data, "auto", true);
    // Halving undoes the doubled resolution, so the image appears at the item's size on the stage.
    _dragBitmap->setScaleX(0.5);
    _dragBitmap->setScaleY(0.5);
    _dragSprite = platform::Sprite::create();
    _dragSprite->setAlpha(0.7);
    _dragSprite->addChild(_dragBitmap);
    const auto local = globalToLocal({event.stageX, event.stageY});
    // Places the image so that the pointer holds the spot it pressed, but at least 20 units in
    // from the edges. Grabbed 5 units from the left at scale 1, with an image 150 wide, the offset
    // becomes 20.
    _dragSprite->setX(event.stageX - limit(local.x * scale, 20, _dragSprite->width() - 20));
    _dragSprite->setY(event.stageY - limit(local.y * scale, 20, _dragSprite->height() - 20));
    // The image lies under the pointer, so it must let the mouse through to whatever is beneath
    // it.
    _dragSprite->setMouseEnabled(false);
    _dragSprite->setMouseChildren(false);
    if (const auto stage = std::dynamic_pointer_cast<platform::Stage>(_stage.lock())) stage->addChild(_dragSprite);
    // Without centre lock the offset set above is kept, and null bounds let the image go anywhere.
    _dragSprite->startDrag(false, nullptr);
    // Holds the input focus on the drag image until endDrag() releases it.
    lockFocus("move", _dragSprite);
}

// The event carries no position; a listener can ask dragBounds() while the image exists.
void FileListItemBase::dragHandler(platform::MouseEvent&) { dispatchPlain(DRAG); }

void FileListItemBase::mouseUpHandler(platform::MouseEvent&) {
    // A press that never became a drag makes endDrag() return false, so a plain click raises no
    // END_DRAG. The image is already gone when the event goes out and dragBounds() would throw, so
    // listeners need the position they noted during DRAG.
    if (endDrag()) dispatchPlain(END_DRAG);
}

void FileListItemBase::keyDownHandler(platform::KeyboardEvent& event) {
    // Key code 27 is Escape. It is tested first, because endDrag() has effects and must not run
    // for other keys.
    if (event.keyCode == 27 && endDrag()) dispatchPlain(CANCEL_DRAG);
}

// Takes off the listeners of both phases, armed and dragging, so callers need not know how far the
// press got. It uses the remembered stage, not the item's current one.
void FileListItemBase::removeStageListeners() {
    const auto stage = _stage.lock();
    if (!stage) return;
    stage->removeEventListener(platform::MouseEvent::MOUSE_MOVE, listener(this, &FileListItemBase::mouseMoveHandler));
    stage->removeEventListener(platform::MouseEvent::MOUSE_MOVE, listener(this, &FileListItemBase::dragHandler));
    stage->removeEventListener(platform::KeyboardEvent::KEY_DOWN, listener(this, &FileListItemBase::keyDownHandler));
    stage->removeEventListener(platform::MouseEvent::MOUSE_UP, listener(this, &FileListItemBase::mouseUpHandler));
}

bool FileListItemBase::endDrag() {
    // Comes before the image check, since a press that stayed within the threshold has listeners
    // to drop but no image.
    removeStageListeners();
    if (!_dragSprite) return false;
    unlockFocus();
    _dragSprite->stopDrag();
    _dragSprite->removeChildren();
    // Releases the pixels at once instead of waiting for the last reference to go.
    if (const auto data = _dragBitmap->bitmapData()) data->dispose();
    _dragBitmap.reset();
    if (auto* holder = _dragSprite->parent()) holder->removeChild(_dragSprite);
    // Clearing the pointer marks the drag as over: startMove() accepts a new press and a second
    // endDrag() returns false.
    _dragSprite.reset();
    setAlpha(1);
    setMouseEnabled(true);
    setMouseChildren(true);
    return true;
}

void FileListItemBase::drawToBitmap(platform::BitmapData& bitmap, double scale) {
    // Thrown before anything is changed, so an item without a label is left as it was.
    if (!itemNameTextField) throw platform::Error(ITEM_NAME_EXCEPTION);
    itemNameTextField->setCacheAsBitmap(true);
    bitmap.draw(*this, platform::Matrix{scale, 0, 0, scale, 0, 0}, nullptr, "normal", nullptr, true);
    // The label's caching is on just for the duration of the draw.
    itemNameTextField->setCacheAsBitmap(false);
}

// ---- focus

void FileListItemBase::lockFocus(const std::string& name, const std::shared_ptr<platform::DisplayObject>& receiver) {
    // An item holds one lock at a time, so an earlier one is released before the new one is taken.
    unlockFocus();
    _focusManager = std::make_unique<common::keyboard::XFocusManager>(1, "file-list-" + name + "-item");
    // Has to come before the focus is set below, or the receiver itself would be remembered as the
    // previous focus.
    _focusManager->pushCurrentInputFocus();
    common::keyboard::XFocusManager::setCurrentInputFocus(receiver,
                                                          std::dynamic_pointer_cast<platform::InteractiveObject>(receiver));
    _focusManager->addFocusReceiver(receiver);
    common::keyboard::XFocusManager::lockFocus();
}

void FileListItemBase::unlockFocus() {
    // Makes the call harmless when nothing is locked, as in the lockFocus() call that comes first
    // or in a repeated release.
    if (!_focusManager) return;
    common::keyboard::XFocusManager::unlockFocus();
    // Cleanup comes after the lock is released and before the manager is destroyed.
    _focusManager->cleanup();
    _focusManager.reset();
}

// ---- in-place naming

std::shared_ptr<platform::TextField> FileListItemBase::selectForRename() {
    if (!itemNameTextField) throw platform::Error(ITEM_NAME_EXCEPTION);
    auto* stage = this->stage();
    // Off the stage nothing has been changed yet, so the caller gets null and the item is not in
    // naming mode.
    if (!stage) return nullptr;
    // Blocks startMove() until finishRename() clears it.
    _rename = true;
    auto input = cloneTextField(*itemNameTextField);
    itemNameTextField->setVisible(false);
    // Stays hidden until the next frame, when initInputEnterFrameHandler() gives it the name, the
    // listeners and its place.
    input->setVisible(false);
    input->setMaxChars(116);
    input->setRestrict(utils::Validation::get_fileNameRestrict());
    input->setBorder(true);
    input->setBorderColor(0xFF0000);
    input->setSelectable(true);
    input->setText("abc");
    input->setType("input");
    // The input is a child of the stage, not of the item, so its place is in stage coordinates and
    // closing the root to the mouse does not affect it.
    stage->addChild(input);
    _renameTextField = input;
    _stage = stage->sharedAs<platform::DisplayObject>();
    // Nothing in the window but the input takes the mouse while a name is typed.
    if (auto* root = this->root(); root && root != stage) {
        // Remembered so finishRename() reopens the same root even if the item has been detached by
        // then.
        _root = root->sharedAs<platform::DisplayObject>();
        if (auto* container = dynamic_cast<platform::DisplayObjectContainer*>(root)) container->setMouseChildren(false);
    }
    lockFocus("rename", input);
    addEventListener(platform::Event::ENTER_FRAME, listener(this, &FileListItemBase::initInputEnterFrameHandler));
    return input;
}

void FileListItemBase::initInputEnterFrameHandler(platform::Event&) {
    // Runs once per naming; without this the text and selection would be reset on each frame.
    removeEventListener(platform::Event::ENTER_FRAME, listener(this, &FileListItemBase::initInputEnterFrameHandler));
    if (!_renameTextField) throw platform::Error("Init text input error, text input not created");
    // Takes the full name from the data, since the label may show a cut one.
    _renameTextField->setText(itemData->fileName);
    _renameTextField->setSelection(0, int(_renameTextField->length()));
    _renameTextField->setVisible(true);
    // Attached this late so that focus changes made while the input is being opened cannot end the
    // naming.
    _renameTextField->addEventListener(platform::FocusEvent::FOCUS_OUT,
                                       listener(this, &FileListItemBase::renameFocusOutHandler));
    if (const auto stage = _stage.lock()) {
        stage->addEventListener(platform::KeyboardEvent::KEY_DOWN, listener(this, &FileListItemBase::renameKeyDownHandler));
        stage->addEventListener(platform::Event::RESIZE, listener(this, &FileListItemBase::resizeHandler));
    }
    updateInputBounds();
}

void FileListItemBase::resizeHandler(platform::Event&) { updateInputBounds(); }

void FileListItemBase::updateInputBounds() {
    if (!itemNameTextField) throw platform::Error(ITEM_NAME_EXCEPTION);
    if (!_renameTextField) throw platform::Error("Update input bounds error, text input not created");
    // The bounds are measured with the label half a unit to the left, then it is put back: a label
    // at x 10 is measured at 9.5 and returns to 10.
    itemNameTextField->setX(itemNameTextField->x() - 0.5);
    const auto b = itemNameTextField->getBounds(this);
    itemNameTextField->setX(itemNameTextField->x() + 0.5);
    // Both corners are converted, so the input's size includes the scale of the containers around
    // the item.
    const auto topLeft = localToGlobal({b.x, b.y});
    const auto bottomRight = localToGlobal({b.x + b.width, b.y + b.height});
    _renameTextField->setX(topLeft.x);
    _renameTextField->setY(topLeft.y);
    _renameTextField->setWidth(bottomRight.x - topLeft.x);
    _renameTextField->setHeight(bottomRight.y - topLeft.y);
    // Matches the typed text to the label's size on the stage. A label 80 wide that covers 120
    // gives 1.5, so size 13 becomes int(19.5) = 19. A label of zero width counts as ratio 1, and
    // one without a set size gets 12.
    const double ratio = itemNameTextField->width() > 0 ? (bottomRight.x - topLeft.x) / itemNameTextField->width() : 1;
    auto format = _renameTextField->defaultTextFormat();
    const auto labelSize = itemNameTextField->defaultTextFormat().size;
    format.size = labelSize ? double(int(ratio * *labelSize)) : 12.0;
    // The default format covers text typed later, and the next call covers the text already there.
    _renameTextField->setDefaultTextFormat(format);
    _renameTextField->setTextFormat(format);
}

void FileListItemBase::renameKeyDownHandler(platform::KeyboardEvent& event) {
    if (event.keyCode == 13) {
        // Enter (13) and Escape (27) both close the input first. That drops the focus listener, so
        // removing the input cannot raise a second result.
        finishRename();
        rename();
    } else if (event.keyCode == 27) {
        finishRename();
        // finishRename() has just put the typed text into the label; this replaces it with the
        // stored name.
        cancelRename();
    }
}

// Leaving the input, for example by moving the focus elsewhere, accepts the name just as Enter
// does.
void FileListItemBase::renameFocusOutHandler(platform::Event&) {
    finishRename();
    rename();
}

// Closes the input and restores the display, but raises no event; the caller follows with rename()
// or cancelRename(), or with neither when disposing.
void FileListItemBase::finishRename() {
    if (!_renameTextField) throw platform::Error("Rename error, text input not created");
    if (const auto stage = _stage.lock()) {
        stage->removeEventListener(platform::KeyboardEvent::KEY_DOWN,
                                   listener(this, &FileListItemBase::renameKeyDownHandler));
        stage->removeEventListener(platform::Event::RESIZE, listener(this, &FileListItemBase::resizeHandler));
    }
    // Still attached if the naming ends before its first frame, as when the item is disposed
    // straight after opening.
    removeEventListener(platform::Event::ENTER_FRAME, listener(this, &FileListItemBase::initInputEnterFrameHandler));
    // Has to precede taking the input off the stage, because losing the focus there could call
    // this method again while it runs.
    _renameTextField->removeEventListener(platform::FocusEvent::FOCUS_OUT,
                                          listener(this, &FileListItemBase::renameFocusOutHandler));
    // The local pointer keeps the input alive until its text has been copied, while the member
    // already says that no naming is open.
    const auto input = std::move(_renameTextField);
    _renameTextField = nullptr;
    if (auto* holder = input->parent()) holder->removeChild(input);
    if (!itemNameTextField) throw platform::Error(ITEM_NAME_EXCEPTION);
    // The label carries the typed text over to rename(), which reads it from there.
    itemNameTextField->setText(input->text());
    itemNameTextField->setVisible(true);
    if (const auto root = _root.lock())
        if (auto* container = dynamic_cast<platform::DisplayObjectContainer*>(root.get())) container->setMouseChildren(true);
    _root.reset();
    unlockFocus();
    _rename = false;
}

void FileListItemBase::rename() {
    if (!itemNameTextField) throw platform::Error(ITEM_NAME_EXCEPTION);
    const std::string name = trimmed(itemNameTextField->text());
    // A name of nothing but blanks counts as a cancel, so RENAME carries at least one visible
    // character.
    if (name.empty()) {
        cancelRename();
        return;
    }
    itemNameTextField->setText(name);
    // The event hands on the trimmed name, "plan" for "  plan ". itemData is not changed here, so
    // fileName() keeps giving the old name until something else updates it.
    dispatchEvent(platform::TextEvent(RENAME, false, false, name));
}

// Puts the label back and reports it, but does not close an open input; the key handler calls
// finishRename() before it.
void FileListItemBase::cancelRename() {
    if (!itemNameTextField) throw platform::Error(ITEM_NAME_EXCEPTION);
    itemNameTextField->setText(itemData->fileName);
    dispatchPlain(CANCEL_RENAME);
}

// ---- cloud icon, counts, colours

std::shared_ptr<platform::Bitmap> FileListItemBase::getCloudIcon(FileSystemItemDataType type, bool isFolder,
                                                                 const std::string& path) {
    // The entry for the folder above has no cloud state of its own.
    if (itemData->fileName == "..") return nullptr;
    const auto journal = utils::CloudDatabase::getInstance(_fileSystem->get_cloudParentFolder());
    // Folders and files are looked up by different journal calls with the same path.
    const auto action = isFolder ? journal->getFolderLastCloudActionAction2(path) : journal->getLastCloudActionAction2(path);
    FileListAssets::Image image;
    // A journal entry outranks the item's type; the type decides just when nothing is recorded.
    if (action) {
        switch (*action) {
        case FileSystemCloudAction::CLOUD_ACTION_LOCAL_DELETED:
        case FileSystemCloudAction::CLOUD_ACTION_LOCAL_UPDATED: image = _assets->bdCloudIconNotUploaded; break;
        // A deletion in the cloud shares its icon with a cloud update that has not reached this
        // client.
        case FileSystemCloudAction::CLOUD_ACTION_CLOUD_DELETED:
        case FileSystemCloudAction::CLOUD_ACTION_CLOUD_UPDATED_CLIENT_NOTSYNCED:
            image = _assets->bdCloudIconNotDownloaded;
            break;
        case FileSystemCloudAction::CLOUD_ACTION_CLOUD_UPDATED_CLIENT_SYNCED_UNKNOWN:
        case FileSystemCloudAction::CLOUD_ACTION_CLOUD_UPDATED_CLIENT_SYNCED_DOWNLOADED:
            image = _assets->bdCloudIconDownloaded;
            break;
        case FileSystemCloudAction::CLOUD_ACTION_CLOUD_UPDATED_CLIENT_SYNCED_UPLOADED:
            image = _assets->bdCloudIconUploaded;
            break;
        // A recorded action not listed here gives no icon and does not fall back to the type.
        default: break;
        }
    } else {
        switch (type.index()) {
        // With no entry, local items and folders still to be created show as not uploaded, and
        // items known just from the cloud as not downloaded.
        case FileSystemItemDataType::LOCAL_INDEX:
        case FileSystemItemDataType::CREATE_FOLDER_INDEX: image = _assets->bdCloudIconNotUploaded; break;
        case FileSystemItemDataType::CLOUD_INDEX: image = _assets->bdCloudIconNotDownloaded; break;
        case FileSystemItemDataType::LOCAL_CLOUD_INDEX:
        case FileSystemItemDataType::VIRTUAL_INDEX: image = _assets->bdCloudIconDownloaded; break;
        default: break;
        }
    }
    if (!image) return nullptr;
    return platform::Bitmap::create(image);
}

// Shrinks the bitmap to half its pixel size on screen by undoing the total scale: at a total scale
// of 1.5 a bitmap at 1 becomes 1 / 3, so 48 pixels take 16 local units and 24 on the stage. It
// multiplies the current scale, so a second call shrinks it again. The same bitmap is returned,
// and it must not be null.
std::shared_ptr<platform::Bitmap> FileListItemBase::scaleCloudBitmap(std::shared_ptr<platform::Bitmap> bitmap) const {
    bitmap->setScaleX(bitmap->scaleX() / (2 * _assets->totalScaleX));
    bitmap->setScaleY(bitmap->scaleY() / (2 * _assets->totalScaleY));
    return bitmap;
}

// Adds this item and its subtree, depth first, to a running count that stops at 99. A new folder
// counts itself as well as its new children, so one with two new files adds 3.
int FileListItemBase::calcNewFiles(const utils::FileSystemItemData& item, int count) {
    if (item.isNew) ++count;
    if (count > 98) return 99;
    if (const auto children = item.get_children())
        for (const auto& child : *children) {
            count = calcNewFiles(*child, count);
            // Once the cap is reached the remaining siblings and their subtrees are not walked.
            if (count >= 99) return 99;
        }
    return count;
}

// A null list counts as 0. The count is carried from item to item, so the cap of 99 holds for the
// whole list.
int FileListItemBase::countNewFiles(const std::shared_ptr<utils::FileSystemItemList>& list) {
    int count = 0;
    if (list)
        for (const auto& item : *list) count = calcNewFiles(*item, count);
    return count;
}

std::uint32_t FileListItemBase::virtualFolderColour(int kind) {
    switch (kind) {
    case 1: return 0xC68400;
    case 2: return 0x007249;
    case 3: return 0x651BD4;
    default: return 0;
    }
}

void FileListItemBase::removeChildByName(const std::string& name) {
    // A missing name is no error, so callers can remove a part without knowing whether it was
    // built.
    if (const auto child = getChildByName(name)) removeChild(child);
}

// Copies the format, flags and size, but not the text, position or parent; the caller sets those.
std::shared_ptr<platform::TextField> FileListItemBase::cloneTextField(const platform::TextField& source) {
    auto field = platform::TextField::create();
    field->setDefaultTextFormat(source.defaultTextFormat());
    field->setSelectable(source.selectable());
    field->setMultiline(source.multiline());
    field->setWordWrap(source.wordWrap());
    field->setWidth(source.width());
    field->setHeight(source.height());
    return field;
}

// The upper bound is applied last and wins if the bounds cross: limit(25, 20, 10) gives 10. That
// is the case for a drag image narrower than 40.
double FileListItemBase::limit(double value, double lower, double upper) { return std::min(std::max(value, lower), upper); }

void FileListItemBase::dispose() {
    if (_disposed) return;
    // Set first, because the item's own mouse handlers check it and stay silent from here on.
    _disposed = true;
    // An open naming is closed without RENAME or CANCEL_RENAME, which also reopens the root to the
    // mouse and releases the focus.
    if (_rename && _renameTextField) finishRename();
    // The result is ignored, so neither END_DRAG nor CANCEL_DRAG is raised. The call also drops
    // the stage listeners of a press that had not yet become a drag.
    endDrag();
    // The item's own mouse handlers now do nothing (they ask `_disposed`): a rebuild disposes every row of a long
    // list just before dropping it, and taking each one's listeners off cost more than the rows' other teardown.
    if (itemNameTextField)
        if (auto* tooltips = managers::ToolTipManager::getInstance()) tooltips->remove(itemNameTextField);
    if (selectCheckbox) {
        selectCheckbox->dispose();
        // Disposed now: leaving the stage need not dispose it again, and a long list is taken off the stage faster
        // when nothing in it listens for that.
        selectCheckbox->removeEventListener(
            platform::Event::REMOVED_FROM_STAGE,
            listener(static_cast<form::FormControl*>(selectCheckbox.get()), &form::FormControl::removedFromStageHandler));
    }
}

} // namespace common::ui::components::fileList
