/*
 * Drops an export menu below a button and closes it again on a choice, Escape or a click
 * elsewhere. While open it has two pieces in different places: the menu itself on the stage, and
 * an invisible overlay in the container that catches clicks outside the menu. open() puts both up
 * with their listeners, update() sizes and places them, also on a stage resize, and close() takes
 * everything down. open() and close() must alternate; a call in the wrong state throws, so most
 * handlers ask isOpen() first.
 */
#include "popups/fileDialog/FileDialogExportDrop.h"

#include "common/ui/Shell.h"
#include "common/ui/events/MenuButtonEvent.h"
#include "constants/KeyboardCodes.h"
#include "platform/Error.h"
#include "platform/Listener.h"
#include "platform/MouseEvent.h"
#include "platform/Stage.h"

namespace popups::fileDialog {

std::shared_ptr<FileDialogExportDrop> FileDialogExportDrop::create(
    const std::shared_ptr<platform::DisplayObjectContainer>& container,
    const std::shared_ptr<common::ui::ImageLabelButton>& button, bool showSaveImage) {
    std::shared_ptr<FileDialogExportDrop> drop(new FileDialogExportDrop());
    drop->init(container, button, showSaveImage);
    return drop;
}

void FileDialogExportDrop::init(const std::shared_ptr<platform::DisplayObjectContainer>& container,
                                const std::shared_ptr<common::ui::ImageLabelButton>& button, bool showSaveImage) {
    ExportDrop::init(showSaveImage);
    // Held weakly, so the menu does not keep the container alive; open() and update() have to cope
    // with it being gone.
    _container = container;
    _button = button;
    _button->addEventListener(platform::MouseEvent::CLICK, platform::listener(this, &FileDialogExportDrop::buttonClickHandler));
    // Registered before any owner's listener: the drop is closed when the owner handles the choice.
    addEventListener(common::ui::events::MenuButtonEvent::CLICK,
                     platform::listener(this, &FileDialogExportDrop::menuButtonClickHandler));
}

void FileDialogExportDrop::open() {
    if (isOpen()) throw platform::Error("Export drop opened");
    const auto container = _container.lock();
    _stage = _button->stage();
    // A button that is not on a stage, or a container that is gone, leaves the menu closed without
    // an error.
    if (!container || !_stage) return;
    _popUpOverlaySprite = platform::Sprite::create();
    container->addChild(_popUpOverlaySprite);
    _stage->addChild(sharedAs<FileDialogExportDrop>());
    // update() throws on a closed drop, so the overlay and the menu have to be in place before it.
    update();
    focus();
    if (_focusManager)
        _focusManager->addKeyDownListener([weak = weak_from_this(), this](int keyCode, const auto&) {
            if (!weak.expired()) keyDownHandler(keyCode);
        });
    _popUpOverlaySprite->addEventListener(platform::MouseEvent::CLICK,
                                          platform::listener(this, &FileDialogExportDrop::popUpOverlayClickHandler));
    _stage->addEventListener(platform::Event::RESIZE, platform::listener(this, &FileDialogExportDrop::resizeHandler));
}

void FileDialogExportDrop::update() {
    if (!isOpen()) throw platform::Error("Export drop not opened");
    const auto container = _container.lock();
    auto& g = _popUpOverlaySprite->graphics();
    // Clearing first lets a resize replace the old rectangle instead of drawing over it.
    g.clear();
    if (container) {
        // Opacity 0 keeps the overlay unseen while it still has an area to click.
        g.beginFill(OVERLAY_COLOR, 0);
        // Inset by half a pixel on each side: a container 900 wide gets a rectangle from 0.5 to
        // 899.5.
        g.drawRect(0.5, 0.5, container->width() - 1, container->height() - 1);
        g.endFill();
    }
    if (_stage) {
        // Measured in stage coordinates because the menu is a child of the stage. A button at y
        // 100 with height 30 puts the menu's top at 130.
        const auto bounds = _button->getBounds(_stage);
        setX(bounds.x);
        setY(bounds.y + bounds.height);
    }
    // On the stage, outside the scaled scene.
    const double ratio = common::ui::Shell::ratio();
    setScaleX(ratio);
    setScaleY(ratio);
}

void FileDialogExportDrop::close() {
    if (!isOpen()) throw platform::Error("Export drop not opened");
    // Listeners come off while the overlay and stage are still known; both pointers are cleared
    // only at the end.
    _popUpOverlaySprite->removeEventListener(platform::MouseEvent::CLICK,
                                             platform::listener(this, &FileDialogExportDrop::popUpOverlayClickHandler));
    if (_stage)
        _stage->removeEventListener(platform::Event::RESIZE, platform::listener(this, &FileDialogExportDrop::resizeHandler));
    unfocus();
    if (auto* parent = this->parent()) parent->removeChild(sharedAs<FileDialogExportDrop>());
    if (auto* parent = _popUpOverlaySprite->parent()) parent->removeChild(_popUpOverlaySprite);
    _popUpOverlaySprite = nullptr;
    _stage = nullptr;
}

void FileDialogExportDrop::dispose() {
    // Closing first takes the resize listener off the stage and the overlay out of the container,
    // which would otherwise outlast the menu.
    if (isOpen()) close();
    _button->removeEventListener(platform::MouseEvent::CLICK, platform::listener(this, &FileDialogExportDrop::buttonClickHandler));
    removeEventListener(common::ui::events::MenuButtonEvent::CLICK,
                        platform::listener(this, &FileDialogExportDrop::menuButtonClickHandler));
    ExportDrop::dispose();
}

// A key or a programmatic click can reach the button while the drop is open.
void FileDialogExportDrop::buttonClickHandler() {
    if (!isOpen()) open();
}

void FileDialogExportDrop::menuButtonClickHandler() {
    if (isOpen()) close();
}

// Needs no isOpen() check: its listener exists only between open() and close(), as does the one
// for resizing.
void FileDialogExportDrop::popUpOverlayClickHandler() { close(); }

void FileDialogExportDrop::resizeHandler() { update(); }

void FileDialogExportDrop::keyDownHandler(int keyCode) {
    // The state is checked as well as the key, since close() throws when the menu is already shut.
    if (keyCode == constants::KeyboardCodes::KEYBOARD_ESCAPE && isOpen()) close();
}

} // namespace popups::fileDialog
