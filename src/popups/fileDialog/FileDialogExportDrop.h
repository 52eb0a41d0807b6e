#pragma once

#include "common/ui/ImageLabelButton.h"
#include "editor/header/ExportDrop.h"
#include "platform/Sprite.h"

#include <memory>

namespace popups::fileDialog {

// The export drop-down of a file dialog: hangs on the stage under the Export button at the window's scale while an
// invisible overlay over the dialog catches every other click; a choice, an outside click, Escape or dispose
// closes it. The choice reaches listeners of "menu_button_click" after the drop has closed.
class FileDialogExportDrop : public editor::header::ExportDrop {
    PLATFORM_CLASS(FileDialogExportDrop)

    static constexpr std::uint32_t OVERLAY_COLOR = 0xFF0000;

    static std::shared_ptr<FileDialogExportDrop> create(const std::shared_ptr<platform::DisplayObjectContainer>& container,
                                                       const std::shared_ptr<common::ui::ImageLabelButton>& button,
                                                       bool showSaveImage);

    bool isOpen() const { return _popUpOverlaySprite != nullptr; }
    // Guarded: opening an open drop, or placing or closing a closed one, throws.
    void open();
    void close();
    void update();
    void dispose() override;

protected:
    FileDialogExportDrop() = default;
    void init(const std::shared_ptr<platform::DisplayObjectContainer>& container,
              const std::shared_ptr<common::ui::ImageLabelButton>& button, bool showSaveImage);

private:
    void buttonClickHandler();
    void menuButtonClickHandler();
    void popUpOverlayClickHandler();
    void resizeHandler();
    void keyDownHandler(int keyCode);

    std::weak_ptr<platform::DisplayObjectContainer> _container;
    std::shared_ptr<common::ui::ImageLabelButton> _button;
    std::shared_ptr<platform::Sprite> _popUpOverlaySprite;
    // The stage it was put on, to leave the same one.
    platform::Stage* _stage = nullptr;
};

} // namespace popups::fileDialog
