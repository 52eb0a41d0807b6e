#pragma once

#include "platform/Bitmap.h"
#include "platform/BitmapData.h"
#include "platform/MouseEvent.h"
#include "popups/Popup.h"
#include "popups/PopupEvent.h"
#include "popups/account/CroppingPopupInterface.h"

#include <memory>
#include <string>

namespace popups::account {

// The frame both crop dialogs share: 500 × 500 with a close box, "Cancel" and "Crop and Save", the picture shown
// unsmoothed, the stage's mouse moves and releases while on the stage. "Crop and Save" asks the subclass for the
// result; the dialog then closes itself and sends "complete". The picture passed in is never changed.
class CropPopupBase : public Popup, public CroppingPopupInterface {
    PLATFORM_CLASS(CropPopupBase)

    static constexpr unsigned POPUP_WIDTH = 500;
    static constexpr unsigned POPUP_HEIGHT = 500;
    static constexpr const char* CANCEL_ACTION = "custom_cancel";
    static constexpr const char* CROP_ACTION = "cropandsave";

    std::shared_ptr<const platform::BitmapData> get_croppedScaledBitmapData() const override { return _result; }
    const std::vector<std::uint8_t>& get_croppedScaledBitmapDataByteArray() const override { return _resultPng; }
    bool answered() const override { return _answered; }
    const std::shared_ptr<platform::Bitmap>& bitmap() const { return _bitmap; }
    void dispose() override;

protected:
    CropPopupBase() = default;
    void init(const std::string& title, std::shared_ptr<platform::BitmapData> picture);

    // The result, or null to stay open (having told the coach why).
    virtual std::shared_ptr<platform::BitmapData> cropAndSave() = 0;
    virtual void onStageMouseMove(platform::MouseEvent& event) = 0;
    virtual void onStageMouseUp(platform::MouseEvent& event) = 0;

    const platform::BitmapData& picture() const { return *_picture; }
    // The pointer in the picture's own pixels.
    platform::Point pointerInPicture(const platform::MouseEvent& event) const;

private:
    void onPopupDialogAction(PopupEvent& event);
    void end(const char* eventType);
    void shownHandler();
    void stopStageListening();

    std::shared_ptr<platform::BitmapData> _picture;
    std::shared_ptr<platform::Bitmap> _bitmap;
    std::shared_ptr<platform::BitmapData> _result;
    std::vector<std::uint8_t> _resultPng;
    std::weak_ptr<platform::DisplayObject> _stage;
    bool _answered = false;
};

} // namespace popups::account
