/*
 * Builds a vertical popup with one page preview per layout and feeds the previews from three
 * sources. A session model arrives through updateFromModel, which switches to the tab of the
 * model's layout and refreshes that preview. The logo and the coach's profile arrive through
 * CustomImages callbacks registered in build, are converted and kept here, and go on to all four
 * previews. Creation goes through create, because build needs a shared pointer to the popup
 * itself.
 */
#include "popups/sessionPlanner/RightPopup.h"

#include "constants/AssetLibrary.h"
#include "platform/Assets.h"
#include "popups/PopupVerticalTabButton.h"
#include "popups/sessionPlanner/SessionModel.h"
#include "utils/ProfileIcon.h"

namespace popups::sessionPlanner {

namespace {
constexpr const char* kSlot = "sessionPagePreview";
} // namespace

std::shared_ptr<RightPopup> RightPopup::create(unsigned width, unsigned height) {
    auto popup = std::shared_ptr<RightPopup>(new RightPopup());
    popup->build(width, height);
    return popup;
}

void RightPopup::build(unsigned width, unsigned height) {
    std::vector<PopupTabDescriptor> tabs;
    const char* icons[] = {"single-page-icon", "double-page-icon", "three-page-icon", "four-page-icon"};
    // Tab ids start at 1 and the icons at index 0: i = 2 gives id "3" with three-page-icon.png.
    // setTabContent and previewOf rely on these ids.
    for (int i = 0; i < 4; ++i) {
        const std::string id = std::to_string(i + 1);
        tabs.push_back({id, id, std::string("assets/img/sessionPlanner/") + icons[i] + ".png"});
    }
    Options options;
    options.closable = false;
    options.showFooter = false;
    options.tabs = std::move(tabs);
    options.showHeader = true;
    options.hasNotification = false;
    options.whiteHeader = false;
    options.shadow = false;
    init(width, height, std::move(options));
    // The tab boxes come from init, so they can be filled only after it. The previews are set
    // before the callbacks below are registered, so a callback that ran at once would find all
    // four.
    sessionPDFPreview1 = setTabContent(1);
    sessionPDFPreview2 = setTabContent(2);
    sessionPDFPreview3 = setTabContent(3);
    sessionPDFPreview4 = setTabContent(4);
    const auto self = std::static_pointer_cast<RightPopup>(shared_from_this());
    std::weak_ptr<RightPopup> weak = self;
    utils::CustomImages::addOnLogoLoaded(self, kSlot, [weak](std::shared_ptr<const platform::BitmapData> bitmap) {
        if (const auto popup = weak.lock()) popup->onLogoLoaded(std::move(bitmap));
    });
    utils::CustomImages::addOnProfileDataLoaded(self, kSlot,
                                                [weak](const std::optional<utils::CoachDetailsData>& data) {
                                                    if (const auto popup = weak.lock())
                                                        popup->onProfileDataLoaded(data);
                                                });
}

Popup::TabButtonFactory RightPopup::getPopupTabButtonClass() const {
    return [](const std::string& id, const std::string& title, const std::optional<std::string>& icon,
              const std::shared_ptr<Popup>& popup) -> std::shared_ptr<PopupTabButton> {
        return PopupVerticalTabButton::create(id, title, icon, popup);
    };
}

// The tab for layoutNum must exist already: at() throws for a number without one.
std::shared_ptr<SessionPDFPreview> RightPopup::setTabContent(int layoutNum) {
    auto preview = SessionPDFPreview::create(layoutNum, get_contentWidth(), get_contentHeight());
    const auto& box = get_tabs().at(std::to_string(layoutNum)).box;
    box->set_horizontalAlignment("left");
    box->set_verticalAlignment("top");
    box->set_content(preview);
    box->setY(box->y() + 1);
    return preview;
}

// An id outside "1" to "4" gives null, which updateFromModel takes as nothing to refresh.
std::shared_ptr<SessionPDFPreview> RightPopup::previewOf(const std::string& id) const {
    if (id == "1") return sessionPDFPreview1;
    if (id == "2") return sessionPDFPreview2;
    if (id == "3") return sessionPDFPreview3;
    if (id == "4") return sessionPDFPreview4;
    return nullptr;
}

void RightPopup::updateFromModel(const std::shared_ptr<SessionModel>& model) {
    _sessionModel = model;
    // The tab is switched first because the preview is then looked up by the active tab, not by
    // the layout itself.
    set_activeTab(model->layout);
    if (const auto preview = previewOf(get_activeTab())) preview->updateFromModel(_sessionModel);
}

// A null bitmap selects the built-in logo together with its text.
void RightPopup::onLogoLoaded(std::shared_ptr<const platform::BitmapData> bitmap) {
    // Pages only draw the logo; they never change its pixels.
    if (bitmap)
        logo = LogoData{LogoData::Custom{std::const_pointer_cast<platform::BitmapData>(std::move(bitmap))}};
    else
        logo = LogoData{LogoData::Default{platform::Assets::getBitmapData(constants::AssetLibrary::LOGO_VELLORA),
                                          constants::AssetLibrary::LOGO_VELLORA_TEXT}};
    for (const auto& preview : {sessionPDFPreview1, sessionPDFPreview2, sessionPDFPreview3, sessionPDFPreview4})
        if (preview) preview->onLogoLoaded(*logo);
}

// Empty data clears the stored details, and the previews are told so too. Otherwise a new record
// is filled, so an absent icon or profile leaves its field at the default and not at the value of
// an earlier call.
void RightPopup::onProfileDataLoaded(const std::optional<utils::CoachDetailsData>& data) {
    if (!data) {
        coachDetails.reset();
    } else {
        CoachDetailsRecord record;
        if (data->icon) record.iconBitmapData = utils::ProfileIcon::cropProfileIcon(*data->icon);
        if (data->profile) record.profile = data->profile->toJson();
        coachDetails = record;
    }
    for (const auto& preview : {sessionPDFPreview1, sessionPDFPreview2, sessionPDFPreview3, sessionPDFPreview4})
        if (preview) preview->onProfileDataLoaded(coachDetails);
}

// The registrations are removed by the same owner and slot that build used to add them.
void RightPopup::dispose() {
    Popup::dispose();
    utils::CustomImages::removeOnLogoLoaded(this, kSlot);
    utils::CustomImages::removeOnProfileDataLoaded(this, kSlot);
}

} // namespace popups::sessionPlanner
