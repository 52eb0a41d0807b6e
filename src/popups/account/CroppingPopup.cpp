/*
 * Lets the user move and resize a selection over a picture that stays still. Mouse-down on the
 * move area or on a handle starts a gesture, stage moves pass it to _geometry, and redraw then
 * brings the handles, outline and move area into line with the selection. At most one of _moveFrom
 * and _draggingDot is set, and mouse-up clears both. Selection and handles are in preview pixels;
 * they become image pixels when cropAndSave asks for the source rectangle.
 */
#include "popups/account/CroppingPopup.h"

#include "language/LanguageManager.h"
#include "managers/PopupManager.h"
#include "platform/Cursor.h"
#include "popups/alerts/Alert.h"

namespace popups::account {

using platform::MouseEvent;

namespace {
// Shared by init and dispose, so that what is added is also what is removed.
constexpr const char* kPointerEvents[] = {MouseEvent::MOUSE_DOWN, MouseEvent::MOUSE_OVER, MouseEvent::MOUSE_OUT};
constexpr int kAlertButtonWidth = 100;
} // namespace

std::shared_ptr<CroppingPopup> CroppingPopup::create(std::shared_ptr<platform::BitmapData> picture) {
    std::shared_ptr<CroppingPopup> popup(new CroppingPopup(picture));
    popup->init(std::move(picture));
    return popup;
}

std::shared_ptr<platform::Sprite> CroppingPopup::createResizeDot(platform::Point at) {
    auto dot = platform::Sprite::create();
    dot->graphics().beginFill(SELECTION_COLOR, 1);
    // Drawn around the sprite's own origin, from -2.5 to 2.5, so setting x and y puts the dot's
    // centre on the handle point.
    dot->graphics().drawRect(-HANDLE_SIDE / 2, -HANDLE_SIDE / 2, HANDLE_SIDE, HANDLE_SIDE);
    dot->graphics().endFill();
    dot->setX(at.x);
    dot->setY(at.y);
    return dot;
}

void CroppingPopup::init(std::shared_ptr<platform::BitmapData> picture) {
    // The logo's own title, as its alerts carry.
    CropPopupBase::init(language::LanguageManager::t("Upload Brand Logo", "9865"), std::move(picture));
    _container = platform::Sprite::create();
    bitmap()->setScaleX(_geometry.scale());
    bitmap()->setScaleY(_geometry.scale());
    _outline = platform::Shape::create();
    _fill = platform::Sprite::create();
    for (const char* type : kPointerEvents)
        _fill->addEventListener(type, platform::listener(this, &CroppingPopup::onRectangleMouseEvent));
    _container->addChild(bitmap());
    _container->addChild(_outline);
    for (const auto which : FreeCrop::HANDLES) {
        auto dot = createResizeDot(_geometry.handlePosition(which));
        for (const char* type : kPointerEvents)
            dot->addEventListener(type, platform::listener(this, &CroppingPopup::onHandleMouseEvent));
        _container->addChild(dot);
        // The slot is the handle's enum value, which redraw, handle() and the mouse listener rely
        // on.
        _handles[index(which)] = std::move(dot);
    }
    get_contentBox()->set_content(_container);
    drawCroppingRectangle();
    drawCroppingRectangleFill();
    // Comes last and so lies above the handles; the inset of its rectangle is what leaves them
    // within reach.
    _container->addChild(_fill);
}

void CroppingPopup::drawCroppingRectangle() {
    const auto& r = _geometry.selection();
    auto& g = _outline->graphics();
    g.clear();
    g.lineStyle(1, SELECTION_COLOR, 1);
    // The outline shape stays at the container's origin and is drawn at the selection's
    // coordinates, whereas the move area's sprite is itself moved there and drawn from its own
    // corner.
    g.drawRect(r.x, r.y, r.width, r.height);
}

void CroppingPopup::drawCroppingRectangleFill() {
    const auto& r = _geometry.selection();
    _fill->setX(r.x);
    _fill->setY(r.y);
    auto& g = _fill->graphics();
    g.clear();
    // Leaving after the clear gives a sprite with nothing to hit. This also covers a selection
    // turned inside out, as a width of -20 is not above the minimum. A 105 × 55 selection gets a
    // 100 × 50 move area, and the minimum equals the handle side, so the sizes below stay
    // positive.
    if (!_geometry.hasMoveArea()) return;
    // Invisible but hit, and clear of the handles.
    g.beginFill(SELECTION_COLOR, 0);
    g.drawRect(HANDLE_SIDE / 2, HANDLE_SIDE / 2, r.width - HANDLE_SIDE, r.height - HANDLE_SIDE);
    g.endFill();
}

void CroppingPopup::redraw() {
    for (const auto which : FreeCrop::HANDLES) {
        const auto at = _geometry.handlePosition(which);
        _handles[index(which)]->setX(at.x);
        _handles[index(which)]->setY(at.y);
    }
    drawCroppingRectangle();
    drawCroppingRectangleFill();
}

void CroppingPopup::onRectangleMouseEvent(MouseEvent& event) {
    if (event.type() == MouseEvent::MOUSE_DOWN) {
        _draggingDot.reset();
        _moveFrom = pointerInPicture(event);
        // Kept as a copy, because _geometry's selection changes with every step of the move.
        _moveStart = _geometry.selection();
    } else if (event.type() == MouseEvent::MOUSE_OVER) {
        platform::Cursor::set("hand");
    } else if (event.type() == MouseEvent::MOUSE_OUT) {
        platform::Cursor::set("auto");
    }
}

void CroppingPopup::onHandleMouseEvent(MouseEvent& event) {
    const auto* target = event.currentTarget();
    std::optional<FreeCrop::Handle> which;
    // One listener serves all eight dots, so the handle is found by comparing the sprite it was
    // called for.
    for (const auto h : FreeCrop::HANDLES)
        if (_handles[index(h)].get() == target) which = h;
    if (!which) return;
    if (event.type() == MouseEvent::MOUSE_DOWN) {
        _moveFrom.reset();
        _draggingDot = which;
    } else if (event.type() == MouseEvent::MOUSE_OVER) {
        platform::Cursor::set(FreeCrop::cursorFor(*which));
    } else if (event.type() == MouseEvent::MOUSE_OUT) {
        platform::Cursor::set("auto");
    }
}

void CroppingPopup::onStageMouseMove(MouseEvent& event) {
    if (_moveFrom) {
        const auto now = pointerInPicture(event);
        // The offset counts from mouse-down and is applied to the starting selection, so steps do
        // not add up and a pointer that overshoots the edge and returns finds the selection in its
        // place. pointerInPicture gives image pixels while moveFrom wants preview pixels: at scale
        // 0.4, 50 image pixels are a move of 20.
        _geometry.moveFrom(_moveStart, (now.x - _moveFrom->x) * _geometry.scale(),
                           (now.y - _moveFrom->y) * _geometry.scale());
    } else if (_draggingDot) {
        // Read in the container rather than the scaled bitmap, so the point is already in the
        // selection's units.
        _geometry.dragHandle(*_draggingDot, _container->globalToLocal({event.stageX, event.stageY}));
    } else {
        return;
    }
    redraw();
}

void CroppingPopup::onStageMouseUp(MouseEvent&) {
    _draggingDot.reset();
    _moveFrom.reset();
}

std::shared_ptr<platform::BitmapData> CroppingPopup::cropAndSave() {
    const auto source = _geometry.sourceRect();
    if (!source) {
        popups::alerts::Alert::show(language::LanguageManager::t("Cropping"),
                                    language::LanguageManager::t("Cropped region too small."), nullptr, std::nullopt,
                                    kAlertButtonWidth);
        // Null makes the base leave the dialog open, with the selection as it was for another try.
        return nullptr;
    }
    // A 512 × 256 source gives 1024 × 512, keeping its proportions apart from the cut to whole
    // pixels.
    const auto [width, height] = FreeCrop::outputSize(*source);
    return renderCrop(picture(), *source, width, height, 0x00000000);
}

void CroppingPopup::dispose() {
    for (const char* type : kPointerEvents) {
        _fill->removeEventListener(type, platform::listener(this, &CroppingPopup::onRectangleMouseEvent));
        for (const auto& dot : _handles)
            dot->removeEventListener(type, platform::listener(this, &CroppingPopup::onHandleMouseEvent));
    }
    // Ends a gesture still under way before the base lets go of the stage.
    _draggingDot.reset();
    _moveFrom.reset();
    CropPopupBase::dispose();
}

} // namespace popups::account
