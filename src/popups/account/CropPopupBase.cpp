/*
 * Builds the frame of a crop dialog and carries its answer from the footer buttons to the caller.
 * The stage's mouse listeners are added when the dialog reaches the stage, so a drag goes on after
 * the pointer leaves the picture. A crop press fetches the subclass's bitmap, stores it with its
 * PNG bytes, closes the dialog and then sends the event.
 */
#include "popups/account/CropPopupBase.h"

#include "common/ui/components/RoundedButton.h"
#include "language/LanguageManager.h"
#include "managers/PopupManager.h"
#include "platform/Cursor.h"
#include "platform/Stage.h"

#include <algorithm>
#include <cmath>

namespace popups::account {

using language::LanguageManager;

namespace {

constexpr int kButtonWidth = 100;
constexpr int kCaptionRoom = 24;

// A long translation widens its button instead of running out of it.
int fittedWidth(const std::string& caption) {
    // Builds a throwaway button just to read its width. A measured 130.2 rounds up to 131 and
    // gives 155 with the room added, while 60 gives 84 and so the minimum of 100.
    const double text = common::ui::components::RoundedButton::create(caption, 0)->width();
    return std::max(kButtonWidth, int(std::ceil(text)) + kCaptionRoom);
}

} // namespace

void CropPopupBase::init(const std::string& title, std::shared_ptr<platform::BitmapData> picture) {
    Options options;
    options.title = title;
    const auto cancel = LanguageManager::t("Cancel", "73");
    const auto crop = LanguageManager::t("Crop and Save", "9864");
    options.footers = std::vector<PopupButtonDescriptor>{
        {cancel, CANCEL_ACTION, common::ui::components::RoundedButton::OUTLINE, fittedWidth(cancel)},
        {crop, CROP_ACTION, {}, fittedWidth(crop)}};
    Popup::init(POPUP_WIDTH, POPUP_HEIGHT, std::move(options));
    _picture = std::move(picture);
    _bitmap = platform::Bitmap::create(_picture, "auto", false);
    addEventListener(PopupEvent::ACTION, platform::listener(this, &CropPopupBase::onPopupDialogAction));
    addEventListener(platform::Event::ADDED_TO_STAGE, platform::listener(this, &CropPopupBase::shownHandler));
}

void CropPopupBase::shownHandler() {
    auto* stage = this->stage();
    // _stage doubles as the mark that the listeners are in place, so being added again does not
    // register them twice.
    if (!stage || !_stage.expired()) return;
    _stage = stage->sharedAs<platform::DisplayObject>();
    stage->addEventListener(platform::MouseEvent::MOUSE_MOVE, platform::listener(this, &CropPopupBase::onStageMouseMove));
    stage->addEventListener(platform::MouseEvent::MOUSE_UP, platform::listener(this, &CropPopupBase::onStageMouseUp));
}

void CropPopupBase::stopStageListening() {
    // Goes by the remembered stage, since stage() may be null once the dialog has been taken off.
    if (const auto stage = _stage.lock()) {
        stage->removeEventListener(platform::MouseEvent::MOUSE_MOVE,
                                   platform::listener(this, &CropPopupBase::onStageMouseMove));
        stage->removeEventListener(platform::MouseEvent::MOUSE_UP,
                                   platform::listener(this, &CropPopupBase::onStageMouseUp));
    }
    _stage.reset();
}

platform::Point CropPopupBase::pointerInPicture(const platform::MouseEvent& event) const {
    return _bitmap->globalToLocal({event.stageX, event.stageY});
}

void CropPopupBase::onPopupDialogAction(PopupEvent& event) {
    if (event.action == CANCEL_ACTION) return end(platform::Event::CANCEL);
    if (event.action != CROP_ACTION) return;
    // A null result returns before any field is touched. Otherwise both forms are stored before
    // end, because a listener of the event may read them at once.
    auto result = cropAndSave();
    if (!result) return;
    _resultPng = result->encode(result->rect(), platform::PngOptions{});
    _result = std::move(result);
    end(platform::Event::COMPLETE);
}

void CropPopupBase::end(const char* eventType) {
    _answered = true;
    // This reference keeps the dialog alive until the event is sent, even if closing drops the
    // others.
    const auto self = std::static_pointer_cast<Popup>(shared_from_this());
    // By identity: an alert may stand above this dialog by now.
    managers::PopupManager::get_instance()->closePopup(self);
    dispatchEvent(platform::Event(eventType));
}

void CropPopupBase::dispose() {
    removeEventListener(PopupEvent::ACTION, platform::listener(this, &CropPopupBase::onPopupDialogAction));
    removeEventListener(platform::Event::ADDED_TO_STAGE, platform::listener(this, &CropPopupBase::shownHandler));
    stopStageListening();
    // A dialog closed under the pointer may get no mouse-out to restore the cursor.
    platform::Cursor::set("auto");
    Popup::dispose();
}

} // namespace popups::account
