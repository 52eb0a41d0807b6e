#include "popups/alerts/StopAlert.h"

#include "constants/AssetLibrary.h"
#include "constants/KeyboardCodes.h"
#include "constants/Typography.h"
#include "platform/MovieClip.h"

namespace popups::alerts {
namespace {

constexpr const char* kStopSign = "assets:StopSign";

} // namespace

std::shared_ptr<StopAlert> StopAlert::create(const std::string& title, const std::string& message) {
    std::shared_ptr<StopAlert> alert(new StopAlert());
    alert->init(title, message);
    return alert;
}

void StopAlert::init(const std::string& title, const std::string& message) {
    Options options;
    options.title = title;
    options.footers = getButtons();
    Popup::init(getWidth(), getHeight(), std::move(options));
    createContents(title, message);
    addEventListener(PopupEvent::ACTION, platform::listener(this, &StopAlert::onPopupDialogAction));
    createFocusManager();
    bindActionKey(getOKAction(), constants::KeyboardCodes::KEYBOARD_RETURN);
    bindActionKey(getCancelAction(), constants::KeyboardCodes::KEYBOARD_ESCAPE);
}

void StopAlert::createContents(const std::string&, const std::string& message) {
    auto holder = platform::Sprite::create();
    auto sign = constants::AssetLibrary::getMovieClip(kStopSign);
    sign->setScaleX(SIGN_SCALE);
    sign->setScaleY(SIGN_SCALE);
    sign->setX(sign->width() * 0.5);
    sign->setY(sign->height() * 0.5 + SIGN_DROP);
    holder->addChild(sign);
    auto signBox = common::ui::Box::create(holder, CONTENT_WIDTH, SIGN_BOX_HEIGHT, 0, 1, 0, 0, "center", "middle");
    auto text = common::ui::Label::create(message, constants::Typography::getLightAlertMessage(), CONTENT_WIDTH,
                                          MESSAGE_HEIGHT, 0xFFFFFF, 1, 0, true);
    const common::ui::Ordered::Items items{signBox, text};
    auto column = common::ui::Col::create(&items, CONTENT_WIDTH, CONTENT_HEIGHT);
    auto contents = common::ui::Box::create(column, CONTENT_WIDTH, CONTENT_HEIGHT, 0, 1, 0, 0, "center", "middle");
    // Taller than the content area, it reaches over the header: it must not take the close box's clicks.
    contents->setMouseEnabled(false);
    contents->setMouseChildren(false);
    get_contentBox()->set_content(contents);
}

void StopAlert::dispose() {
    removeEventListener(PopupEvent::ACTION, platform::listener(this, &StopAlert::onPopupDialogAction));
    Popup::dispose();
}

} // namespace popups::alerts
