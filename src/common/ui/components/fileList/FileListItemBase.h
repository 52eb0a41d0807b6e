#pragma once

#include "common/ui/components/fileList/SelectMode.h"
#include "platform/Geometry.h"
#include "platform/Sprite.h"
#include "documentstore/FileSystemInterface.h"

#include <memory>
#include <string>

namespace platform {
class Bitmap;
class BitmapData;
class Event;
class KeyboardEvent;
class MouseEvent;
class Stage;
class TextField;
} // namespace platform

namespace common::keyboard {
class XFocusManager;
}
namespace common::ui::components {
class CheckBox;
}

namespace common::ui::components::fileList {

class FileListAssets;

// One item view of a file list (a grid tile or a list row): selection, presses routed by the pressed child's name,
// the check box, dragging with a translucent image, in-place naming and the cloud-state icon. Raises plain events
// on itself; the file list's parts decide what they mean. Subclasses build the visuals in `init`.
class FileListItemBase : public platform::Sprite {
    PLATFORM_CLASS(FileListItemBase)

    static constexpr const char* SELECT = "select";
    static constexpr const char* EXPAND = "expand";
    static constexpr const char* CLOUD_CLICK = "cloudClick";
    static constexpr const char* CHECK = "check";
    static constexpr const char* UNCHECK = "uncheck";
    static constexpr const char* DRAG = "drag";
    static constexpr const char* END_DRAG = "endDrag";
    static constexpr const char* CANCEL_DRAG = "cancelDrag";
    static constexpr const char* RENAME = "rename";
    static constexpr const char* CANCEL_RENAME = "cancelRename";
    static constexpr const char* ITEM_NAME_EXCEPTION = "Item name text field not created";
    static constexpr const char* EXPAND_BUTTON = "//expandbutton";
    static constexpr const char* CLOUD_ICON = "//cloudicon";
    static constexpr const char* SELECT_CHECKBOX = "//select-checkbox";
    static constexpr double DRAG_THRESHOLD = 5;

    ~FileListItemBase() override;

    // Builds the visuals; run once, lazily.
    virtual void init() {}
    virtual void selectItem() {}
    virtual void unselectItem() {}
    virtual void createCloudIcon(utils::FileSystemItemDataType, bool /*folder*/, const std::string& /*filePath*/) {}
    virtual void startMove(platform::MouseEvent& event);
    virtual void drawToBitmap(platform::BitmapData& bitmap, double scale);
    // Opens the naming input over the name label.
    virtual std::shared_ptr<platform::TextField> selectForRename();
    virtual void dispose();

    const std::string& filePath() const;
    const std::string& fileName() const;
    bool folder() const;
    bool selected() const { return _selected; }
    bool renaming() const { return _rename; }
    // The drag image's bounds in the parent's coordinates; throws "Drag not started" without one.
    platform::Rectangle dragBounds() const;

    void addItemNameTextField(const std::shared_ptr<platform::TextField>& field, int lineCount = 1);
    void select();
    void unselect();
    void switchCheckBox();
    void setSelectMode(SelectMode mode);
    void updateSelectMode();
    std::shared_ptr<platform::Bitmap> getCloudIcon(utils::FileSystemItemDataType type, bool folder,
                                                   const std::string& path);
    std::shared_ptr<platform::Bitmap> scaleCloudBitmap(std::shared_ptr<platform::Bitmap> bitmap) const;
    static int countNewFiles(const std::shared_ptr<utils::FileSystemItemList>& list);
    static int calcNewFiles(const utils::FileSystemItemData& item, int count);
    static std::uint32_t virtualFolderColour(int kind);
    void removeChildByName(const std::string& name);
    bool endDrag();
    void cancelRename();
    static std::shared_ptr<platform::TextField> cloneTextField(const platform::TextField& source);
    static double limit(double value, double lower, double upper);

    utils::FileSystemItemDataPtr itemData;
    std::shared_ptr<platform::TextField> itemNameTextField;
    std::shared_ptr<CheckBox> selectCheckbox;
    // Set by the rename operation while it renames this item.
    bool lock = false;

protected:
    FileListItemBase(std::shared_ptr<FileListAssets> assets, std::shared_ptr<utils::FileSystemInterface> fileSystem,
                     utils::FileSystemItemDataPtr itemData, bool allowMove);
    void dispatchPlain(const char* type);
    // The new-items badge: the circle symbol at 0.75 and the count over it.
    void addNewItemsBadge(const std::string& symbol, int count, platform::Point circle, platform::Point number);
    void lockFocus(const std::string& name, const std::shared_ptr<platform::DisplayObject>& receiver);
    void unlockFocus();

    std::shared_ptr<FileListAssets> _assets;
    std::shared_ptr<utils::FileSystemInterface> _fileSystem;
    bool _allowMove;
    SelectMode _selectMode = SelectMode::NONE;
    bool _selected = false;

private:
    void mouseDownHandler(platform::MouseEvent& event);
    void clickHandler(platform::MouseEvent& event);
    void mouseDoubleClickHandler(platform::MouseEvent& event);
    void mouseMoveHandler(platform::MouseEvent& event);
    void dragHandler(platform::MouseEvent& event);
    void mouseUpHandler(platform::MouseEvent& event);
    void keyDownHandler(platform::KeyboardEvent& event);
    void initInputEnterFrameHandler(platform::Event& event);
    void renameKeyDownHandler(platform::KeyboardEvent& event);
    void renameFocusOutHandler(platform::Event& event);
    void resizeHandler(platform::Event& event);
    void updateInputBounds();
    void finishRename();
    void rename();
    void startDragImage(platform::MouseEvent& event);
    void removeStageListeners();

    bool _rename = false;
    platform::Point _mouseDownPoint;
    std::shared_ptr<platform::Sprite> _dragSprite;
    std::shared_ptr<platform::Bitmap> _dragBitmap;
    std::unique_ptr<common::keyboard::XFocusManager> _focusManager;
    std::shared_ptr<platform::TextField> _renameTextField;
    // The stage and root that a press, drag or naming was opened on; kept until it ends.
    std::weak_ptr<platform::DisplayObject> _stage;
    std::weak_ptr<platform::DisplayObject> _root;
    bool _disposed = false;
};

} // namespace common::ui::components::fileList
