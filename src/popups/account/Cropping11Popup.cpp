/*
 * Shows the picture behind a fixed square and turns drags and slider changes into calls on
 * _geometry, which holds the pivot and scale. After each such call the bitmap is put where
 * _geometry says, so the display keeps no position of its own. A drag lives in _grab from
 * mouse-down on the preview to mouse-up anywhere on the stage. cropAndSave renders from the same
 * _geometry, so the saved area is the one seen in the square.
 */
#include "popups/account/Cropping11Popup.h"

#include "language/LanguageManager.h"
#include "platform/Cursor.h"

namespace popups::account {

using platform::MouseEvent;

std::shared_ptr<Cropping11Popup> Cropping11Popup::create(std::shared_ptr<platform::BitmapData> picture) {
    // The constructor reads the picture's size for _geometry, so the picture must not be null, and
    // the pointer is moved away only in the next step.
    std::shared_ptr<Cropping11Popup> popup(new Cropping11Popup(picture));
    popup->init(std::move(picture));
    return popup;
}

void Cropping11Popup::init(std::shared_ptr<platform::BitmapData> picture) {
    CropPopupBase::init(language::LanguageManager::t("Crop New Profile Photo", "9863"), std::move(picture));
    _container = platform::Sprite::create();
    bitmap()->setScaleX(_geometry.scale());
    bitmap()->setScaleY(_geometry.scale());
    _container->addChild(bitmap());
    place();
    _container->setX(PREVIEW_X);
    _container->setY(PREVIEW_Y);
    // Added after the bitmap so that it lies over the picture.
    addVeil();
    _mask = platform::Shape::create();
    _mask->graphics().beginFill(0xFF0000, 1);
    _mask->graphics().drawRect(0, 0, SquareCrop::PREVIEW_WIDTH, SquareCrop::PREVIEW_HEIGHT);
    _mask->graphics().endFill();
    _container->addChild(_mask);
    _container->setMask(_mask);
    for (const char* type : {MouseEvent::MOUSE_DOWN, MouseEvent::MOUSE_OVER, MouseEvent::MOUSE_OUT})
        _container->addEventListener(type, platform::listener(this, &Cropping11Popup::onBitmapMouseEvent));
    get_contentBox()->set_horizontalAlignment("left");
    get_contentBox()->set_verticalAlignment("top");
    _containerOuter = platform::Sprite::create();
    _containerOuter->addChild(_container);
    _slider = common::ui::components::Slider::create(SLIDER_WIDTH);
    _slider->setX((POPUP_WIDTH - SLIDER_WIDTH) / 2);
    _slider->setY(SLIDER_BOTTOM - _slider->height() - SLIDER_GAP);
    _slider->set_disabled(_geometry.zoomFixed());
    _slider->addEventListener(common::ui::events::SliderEvent::CHANGE,
                              platform::listener(this, &Cropping11Popup::onSliderChange));
    _containerOuter->addChild(_slider);
    get_contentBox()->set_content(_containerOuter);
}

// The top and bottom bands take the full width and the side pieces just the square's height, so
// the half-transparent parts never overlap into darker patches. A 300 square at (80, 25) gets two
// bands of 460 × 25 and two sides of 80 × 300.
void Cropping11Popup::addVeil() {
    const auto& r = _geometry.square();
    const double w = SquareCrop::PREVIEW_WIDTH, h = SquareCrop::PREVIEW_HEIGHT;
    const platform::Rectangle parts[] = {{0, 0, w, r.top()},
                                         {0, r.bottom(), w, h - r.bottom()},
                                         {0, r.top(), r.left(), r.height},
                                         {r.right(), r.top(), w - r.right(), r.height}};
    for (const auto& part : parts) {
        auto shape = platform::Shape::create();
        shape->graphics().beginFill(0x000000, VEIL_ALPHA);
        shape->graphics().drawRect(part.x, part.y, part.width, part.height);
        shape->graphics().endFill();
        _container->addChild(shape);
    }
}

void Cropping11Popup::place() {
    const auto at = _geometry.bitmapPosition();
    bitmap()->setX(at.x);
    bitmap()->setY(at.y);
}

void Cropping11Popup::onBitmapMouseEvent(MouseEvent& event) {
    if (event.type() == MouseEvent::MOUSE_DOWN) _grab = pointerInPicture(event);
    else if (event.type() == MouseEvent::MOUSE_OVER) platform::Cursor::set("hand");
    else if (event.type() == MouseEvent::MOUSE_OUT) platform::Cursor::set("auto");
}

void Cropping11Popup::onStageMouseMove(MouseEvent& event) {
    if (!_grab) return;
    const auto now = pointerInPicture(event);
    // _grab stays as it was: place() brings the grabbed pixel back under the pointer, so the next
    // event measures new movement alone. With pixel 100 grabbed and pixel 130 now under the
    // pointer, the pivot moves by 30 and the picture follows to the right. Where the clamp holds
    // the picture back, the difference remains until the pointer returns.
    _geometry.moveBy(now.x - _grab->x, now.y - _grab->y);
    place();
}

void Cropping11Popup::onStageMouseUp(MouseEvent&) { _grab.reset(); }

void Cropping11Popup::onSliderChange(common::ui::events::SliderEvent& event) {
    // The geometry goes first, because the read-out, the bitmap's scale and its position are all
    // taken from the new state.
    _geometry.zoom(event.sliderValue);
    _slider->setNormalizedValue(_geometry.readOut());
    bitmap()->setScaleX(_geometry.scale());
    bitmap()->setScaleY(_geometry.scale());
    place();
}

std::shared_ptr<platform::BitmapData> Cropping11Popup::cropAndSave() {
    const int side = _geometry.outputSide();
    // Opaque white fills in behind transparent parts of the picture.
    return renderCrop(picture(), _geometry.sourceRect(), side, side, 0xFFFFFFFF);
}

void Cropping11Popup::dispose() {
    // Relies on init having run, since _container and _slider are used unchecked.
    for (const char* type : {MouseEvent::MOUSE_DOWN, MouseEvent::MOUSE_OVER, MouseEvent::MOUSE_OUT})
        _container->removeEventListener(type, platform::listener(this, &Cropping11Popup::onBitmapMouseEvent));
    _slider->removeEventListener(common::ui::events::SliderEvent::CHANGE,
                                 platform::listener(this, &Cropping11Popup::onSliderChange));
    _grab.reset();
    CropPopupBase::dispose();
}

} // namespace popups::account
