/*
 * Lays out the logo, drill name, top menu and profile button, and rebuilds that row when the
 * sign-in, photo, name or language changes. Triggers go through issueUpdateHeader, which decides
 * between no photo, the stored one and a fetched one, and end in updateHeader, which unhooks the
 * old row and calls createHeader. The logo, menu and export drop are made once and reused by each
 * new row. After dispose, late callbacks find _disposed set and do nothing.
 */
#include "editor/header/Header.h"

#include "api/API.h"
#include "common/ui/Box.h"
#include "language/LanguageManager.h"
#include "managers/PopupManager.h"
#include "managers/ScreenFactory.h"
#include "managers/ToolTipManager.h"
#include "notifications/Notifications.h"
#include "platform/Assets.h"
#include "platform/Listener.h"
#include "platform/MouseEvent.h"
#include "popups/Popup.h"
#include "store/Store.h"
#include "store/StoreEvent.h"
#include "utils/Base64.h"

#include <cmath>

namespace editor::header {

namespace {

// A function set in Services takes the place of the API client; the offline check and the photo
// request follow the same rule.
bool clientLoggedIn() { return Header::Services::loggedIn ? Header::Services::loggedIn() : api::API::get_loggedIn(); }
bool clientOffline() { return Header::Services::offline ? Header::Services::offline() : api::API::get_offline(); }

void fetchMyPhoto(Header::Services::Reply onSuccess, std::function<void()> onError) {
    if (Header::Services::fetchPhoto) return Header::Services::fetchPhoto(std::move(onSuccess), std::move(onError));
    api::API::account.getMyPhoto.get()
        ->success([onSuccess](const platform::Json& result) {
            // A reply that is not text becomes an empty optional, which onPhotoReply treats as
            // having no photo.
            onSuccess(result.is_string() ? std::optional<std::string>(result.get<std::string>()) : std::nullopt);
        })
        ->error([onError](const platform::Json&) { onError(); });
}

} // namespace

std::shared_ptr<Header> Header::create() {
    auto header = std::shared_ptr<Header>(new Header());
    header->init();
    return header;
}

// Looks only at the first character and does not decode: an empty text or one starting with a
// quotation mark is refused.
bool Header::isEncodedImageValid(const std::string& text) { return !text.empty() && text.front() != '"'; }

// The name gives up what the button gains: a button 20 wider than MIN_WIDTH leaves a name 20
// narrower. The fraction is cut off, so 180.7 gives 180.
int Header::documentNameWidth(double profileButtonWidth) {
    return static_cast<int>(std::trunc(NAME_BASE - (profileButtonWidth - ProfileButton::MIN_WIDTH) - NAME_ROOM));
}

void Header::init() {
    _logo = platform::Bitmap::create(platform::Assets::getBitmapData("assets/img/logo.png"));
    _exportDrop = ExportDrop::create();
    _topMenu = topmenu::TopMenu::create();
    _logo->setSmoothing(true);
    _logo->setWidth(LOGO_SIZE);
    _logo->setHeight(LOGO_SIZE);
    // Needs the logo, export drop and menu made above, and must come before the registrations
    // below, since a rebuild starts by taking down an existing row.
    createHeader(nullptr);
    store::Store::get_instance()->addEventListener(store::StoreEvent::MUTATION,
                                                   platform::listener(this, &Header::onStoreMutation));
    _languageId = language::LanguageManager::instanceId();
    std::weak_ptr<Header> weak = std::static_pointer_cast<Header>(shared_from_this());
    language::LanguageManager::ll(
        [weak] {
            if (const auto header = weak.lock()) header->issueUpdateHeader();
        },
        true, _languageId);
}

void Header::createHeader(const std::shared_ptr<platform::BitmapData>& photo) {
    // The button comes first because its width decides how much is left for the name.
    _profileButton = ProfileButton::create(photo);
    _documentName = DocumentName::create(documentNameWidth(_profileButton->computeWidth()));
    auto logoTile = common::ui::Box::create(_logo, LOGO_TILE, LOGO_TILE, LOGO_TILE_COLOR);
    const common::ui::Ordered::Items left{logoTile, _documentName, _topMenu};
    auto leftGroup = common::ui::Row::create(&left);
    auto accountBox = common::ui::Box::create(_profileButton, {}, HEIGHT, 0, 1, 0, 0, "right");
    const common::ui::Ordered::Items items{leftGroup, accountBox};
    _row = common::ui::Row::create(&items, WIDTH, HEIGHT, ROW_COLOR);
    _row->mainAxisAlign = "spaceBetween";
    _row->set_horizontalAlignment("left");
    addChild(_row);
    _profileButton->addEventListener(platform::MouseEvent::CLICK, platform::listener(this, &Header::profileButtonClick));
    managers::ToolTipManager::getInstance()->add(
        _profileButton, ProfileButton::isSignedIn() ? language::LanguageManager::t("Open Profile Popup", "9932")
                                                    : language::LanguageManager::t("Login / Register Now", "9931"));
    // Comes last, as it sizes the new row and places the export drop under the menu's export
    // button.
    resize(WIDTH, HEIGHT);
}

void Header::updateHeader(const std::shared_ptr<platform::BitmapData>& photo) {
    if (_disposed) return;
    // The old button and name must be unhooked before createHeader overwrites the members;
    // afterwards nothing here could reach their tooltip, language callback or drill listener.
    _profileButton->removeEventListener(platform::MouseEvent::CLICK,
                                        platform::listener(this, &Header::profileButtonClick));
    managers::ToolTipManager::getInstance()->remove(_profileButton);
    _documentName->destroy();
    removeChild(_row);
    createHeader(photo);
}

// Signed out, the photo is dropped at once. Signed in, the stored photo is used only when the
// client is logged out or offline; otherwise a fresh one is requested and the row stays until the
// reply.
void Header::issueUpdateHeader() {
    if (_disposed) return;
    if (!ProfileButton::isSignedIn()) return updateHeader(nullptr);
    const auto cached = store::Store::get_instance()->get(KEY_PHOTO);
    const bool unreachable = !clientLoggedIn() || clientOffline();
    if (cached.is_string() && isEncodedImageValid(cached.get<std::string>()) && unreachable)
        return updateHeader(utils::Base64::decodeToBitmapData(cached.get<std::string>()));
    // With no usable stored photo and no way to fetch one, the present row is kept.
    if (unreachable) return;
    requestPhoto();
}

void Header::requestPhoto() {
    // The reply may come after the header is gone, so the callbacks hold it weakly.
    std::weak_ptr<Header> weak = std::static_pointer_cast<Header>(shared_from_this());
    fetchMyPhoto(
        [weak](const std::optional<std::string>& text) {
            if (const auto header = weak.lock()) header->onPhotoReply(text);
        },
        [weak] {
            if (const auto header = weak.lock()) header->onPhotoError();
        });
}

void Header::onPhotoReply(const std::optional<std::string>& text) {
    if (_disposed) return;
    if (!text || text->empty()) return updateHeader(nullptr);
    // Storing the photo is itself a mutation of KEY_PHOTO. The flag makes onStoreMutation skip it;
    // otherwise each reply would start another request, whose reply would be stored in turn.
    _storingPhoto = true;
    store::Store::get_instance()->put(KEY_PHOTO, *text);
    _storingPhoto = false;
    updateHeader(utils::Base64::decodeToBitmapData(*text));
}

void Header::onPhotoError() {
    if (_disposed) return;
    updateHeader(nullptr);
    notifications::Notifications::addAlert("Profile Button", "An error occurred retrieving profile photo.");
}

void Header::onStoreMutation(platform::Event& event) {
    const auto& mutation = static_cast<store::StoreEvent&>(event).mutation;
    // Mutations without a text key are ignored, which also keeps the conversion below from
    // throwing.
    if (!mutation.is_object() || !mutation.contains("key") || !mutation["key"].is_string()) return;
    const auto key = mutation["key"].get<std::string>();
    if (key == KEY_PHOTO && _storingPhoto) return;
    if (key == KEY_LOGGED_IN || key == KEY_PHOTO || key == KEY_NAME) issueUpdateHeader();
}

void Header::profileButtonClick() {
    const auto screen =
        managers::ScreenFactory::make(ProfileButton::isSignedIn() ? PROFILE_POPUP : SIGN_IN_CHOICE_POPUP);
    // The factory's result is shown only if it is a popup; a null or any other screen is passed
    // over.
    if (const auto popup = std::dynamic_pointer_cast<popups::Popup>(screen))
        managers::PopupManager::get_instance()->showPopup(popup);
}

void Header::resize(std::optional<double> width, std::optional<double> height) {
    Resizable::resize(width, height);
    _row->resize(width, height);
    // The underlay needs both sizes, so a call with one missing keeps the old rectangle. Clearing
    // first stops rectangles from piling up.
    if (width && height) {
        graphics().clear();
        graphics().beginFill(UNDERLAY_COLOR, 1);
        graphics().drawRect(0, 0, *width, *height);
        graphics().endFill();
    }
    placeExportDrop();
}

void Header::placeExportDrop() {
    // The bounds are taken in the parent's coordinates when there is a parent, else in the
    // header's own.
    const auto bounds = _topMenu->exportButton()->getBounds(parent() ? parent() : this);
    // Centres the drop under the button: for a button at 400 that is 50 wide and a drop 150 wide,
    // x is 400 - (150 - 50) * 0.5 = 350, and both centres lie at 425.
    _exportDrop->setX(bounds.x - (_exportDrop->width() - bounds.width) * 0.5);
    _exportDrop->setY(bounds.bottom());
}

void Header::dispose() {
    if (_disposed) return;
    // Set before the teardown, so a second call returns early and any callback arriving from here
    // on leaves the row alone.
    _disposed = true;
    store::Store::get_instance()->removeEventListener(store::StoreEvent::MUTATION,
                                                      platform::listener(this, &Header::onStoreMutation));
    language::LanguageManager::remove_ll(_languageId);
    _profileButton->removeEventListener(platform::MouseEvent::CLICK,
                                        platform::listener(this, &Header::profileButtonClick));
    managers::ToolTipManager::getInstance()->remove(_profileButton);
    _documentName->destroy();
    _topMenu->dispose();
    _exportDrop->dispose();
}

} // namespace editor::header
