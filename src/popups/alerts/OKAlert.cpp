#include "popups/alerts/OKAlert.h"

#include "constants/AssetLibrary.h"
#include "constants/Typography.h"
#include "platform/MovieClip.h"

namespace popups::alerts {
namespace {

constexpr const char* kCheckMark = "assets:iconmonstr_check_mark_5";
constexpr double kIconX = 250, kIconY = 125;

} // namespace

std::shared_ptr<OKAlert> OKAlert::create(const std::string& title, const std::string& message) {
    std::shared_ptr<OKAlert> alert(new OKAlert());
    alert->init(title, message);
    return alert;
}

void OKAlert::init(const std::string& title, const std::string& message) {
    Options options;
    options.title = title;
    options.footers = getButtons();
    Popup::init(WIDTH, HEIGHT, std::move(options));
    auto icon = constants::AssetLibrary::getMovieClip(kCheckMark);
    icon->setScaleX(ICON_SCALE);
    icon->setScaleY(ICON_SCALE);
    auto iconBox = common::ui::Box::create(icon, double(WIDTH), ICON_BOX_HEIGHT, 0, 1, 0, 0, "center", "middle");
    auto text = common::ui::Label::create(message, constants::Typography::getLightAlertMessage(), double(WIDTH),
                                          MESSAGE_HEIGHT);
    const common::ui::Ordered::Items items{iconBox, text};
    auto column = common::ui::Col::create(&items, double(WIDTH), CONTENT_HEIGHT);
    auto contents = common::ui::Box::create(column, double(WIDTH), CONTENT_HEIGHT, 0, 1, 0, 0, "center", "middle");
    // Decoration only: it never takes a click meant for the frame.
    contents->setMouseEnabled(false);
    contents->setMouseChildren(false);
    get_contentBox()->set_content(contents);
    // The mark stands on (250, 125) of its box, centred, whatever the artwork's own origin.
    const auto bounds = icon->getBounds(icon->parent());
    icon->setX(icon->x() + kIconX - (bounds.x + bounds.width / 2));
    icon->setY(icon->y() + kIconY - (bounds.y + bounds.height));
    addEventListener(PopupEvent::ACTION, platform::listener(this, &OKAlert::onPopupDialogAction));
}

void OKAlert::onPopupDialogAction(PopupEvent&) {
    removeEventListener(PopupEvent::ACTION, platform::listener(this, &OKAlert::onPopupDialogAction));
}

} // namespace popups::alerts
