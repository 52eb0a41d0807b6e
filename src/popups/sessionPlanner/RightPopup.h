#pragma once

#include "popups/Popup.h"
#include "popups/sessionPlanner/LogoData.h"
#include "popups/sessionPlanner/SessionPDFPreview.h"
#include "api/CustomImages.h"

#include <memory>
#include <optional>

namespace popups::sessionPlanner {

class SessionModel;

// The planner's page preview: four side tabs, one column of pages per layout ("1" to "4" drills a page). Only the
// column of the model's layout is rebuilt on an update; the logo and the coach block reach all four.
class RightPopup : public Popup {
    PLATFORM_CLASS(RightPopup)

    static std::shared_ptr<RightPopup> create(unsigned width, unsigned height);

    Orientation getOrientation() const override { return Orientation::Vertical; }
    TabButtonFactory getPopupTabButtonClass() const override;
    void dispose() override;

    std::shared_ptr<SessionPDFPreview> setTabContent(int layoutNum);
    void updateFromModel(const std::shared_ptr<SessionModel>& model);
    void onLogoLoaded(std::shared_ptr<const platform::BitmapData> bitmap);
    void onProfileDataLoaded(const std::optional<utils::CoachDetailsData>& data);

    std::shared_ptr<SessionPDFPreview> sessionPDFPreview1, sessionPDFPreview2, sessionPDFPreview3, sessionPDFPreview4;
    std::shared_ptr<SessionModel> _sessionModel;
    std::optional<LogoData> logo;
    std::optional<CoachDetailsRecord> coachDetails;

protected:
    RightPopup() = default;
    void build(unsigned width, unsigned height);

private:
    std::shared_ptr<SessionPDFPreview> previewOf(const std::string& id) const;
};

} // namespace popups::sessionPlanner
