/*
 * Builds the account button as a row of icon tile, gap, label and trailing space, and makes that
 * row the content of the box. The signed-in state and name are read from the store while init
 * runs, and nothing in the button listens for later changes. The icon is chosen in the same pass:
 * the photo first, then the default clip when no photo icon results.
 */
#include "editor/header/ProfileButton.h"

#include "common/ui/Row.h"
#include "common/ui/Spacer.h"
#include "constants/AssetLibrary.h"
#include "platform/MovieClip.h"
#include "constants/Typography.h"
#include "language/LanguageManager.h"
#include "store/Store.h"
#include "utils/ProfileIcon.h"

#include <algorithm>

namespace editor::header {

namespace {
// These add up to 40 + 5 + 20 = 65, the LABEL_EXTRA that computeWidth adds to the label, so a
// change to one of them needs a matching change there.
constexpr double kIconTile = 40;
constexpr double kGap = 5;
constexpr double kTrailing = 20;
} // namespace

std::shared_ptr<ProfileButton> ProfileButton::create(const std::shared_ptr<platform::BitmapData>& photo) {
    auto button = std::shared_ptr<ProfileButton>(new ProfileButton());
    button->init(photo);
    return button;
}

// Only a stored boolean true counts; a number or a text such as "true" reads as signed out.
bool ProfileButton::isSignedIn() {
    const auto value = store::Store::get_instance()->get("isLoggedIn");
    return value.is_boolean() && value.get<bool>();
}

std::string ProfileButton::getDefaultText() { return language::LanguageManager::t("Login / Register", "9931"); }

std::string ProfileButton::getLabelCaption() {
    if (!isSignedIn()) return getDefaultText();
    const auto name = store::Store::get_instance()->get("profileButton.name");
    return name.is_string() ? name.get<std::string>() : getDefaultText();
}

std::shared_ptr<platform::DisplayObject> ProfileButton::getDefaultProfileIcon() {
    auto icon = constants::AssetLibrary::getMovieClip("profile:profile_icon.svg");
    if (icon) {
        icon->setWidth(ICON_SIZE);
        icon->setHeight(ICON_SIZE);
    }
    return icon;
}

platform::TextFormat ProfileButton::getTextFormat() { return constants::Typography::getProfileButton(); }

// A label 100 wide gives 165, which is raised to 175; one 150 wide gives 215. It reads _label, so
// init has to create the label before calling it.
double ProfileButton::computeWidth() const { return std::max(_label->width() + LABEL_EXTRA, MIN_WIDTH); }

void ProfileButton::init(const std::shared_ptr<platform::BitmapData>& photo) {
    _label = common::ui::Label::create(getLabelCaption(), getTextFormat(), {}, HEIGHT, 0, 1, 0, false, "left", "middle");
    std::shared_ptr<platform::DisplayObject> icon;
    if (photo) icon = utils::ProfileIcon::getProfileIcon(*photo, ICON_SIZE);
    _showsPhoto = icon != nullptr;
    if (!icon) icon = getDefaultProfileIcon();
    auto tile = common::ui::Box::create(icon, kIconTile, kIconTile);
    const common::ui::Ordered::Items items{tile, common::ui::Spacer::create(kGap, HEIGHT), _label,
                                           common::ui::Spacer::create(kTrailing, HEIGHT)};
    auto row = common::ui::Row::create(&items);
    Box::init(row, computeWidth(), HEIGHT, BACKGROUND, 1, 0, 0, std::nullopt, std::nullopt);
    setButtonMode(true);
    setUseHandCursor(true);
    setMouseChildren(false);
}

} // namespace editor::header
