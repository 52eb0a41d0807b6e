#pragma once

#include "common/ui/Col.h"
#include "common/ui/components/ScrollContainer.h"
#include "popups/sessionPlanner/LogoData.h"
#include "popups/sessionPlanner/SessionPDFPagePreview.h"

#include <memory>
#include <optional>
#include <vector>

namespace popups::sessionPlanner {

class SessionModel;

// The scrolling column of one layout's page previews. Every update draws all pages again from the session; the
// logo and the coach block it was given reach the pages it has and every page it builds later.
class SessionPDFPreview : public common::ui::Col {
    PLATFORM_CLASS(SessionPDFPreview)

    static constexpr double SPACER_HEIGHT = 20;

    static std::shared_ptr<SessionPDFPreview> create(int layoutNum, double width, double height);

    void updateFromModel(const std::shared_ptr<SessionModel>& model);
    void onLogoLoaded(const LogoData& logo);
    void onProfileDataLoaded(const std::optional<CoachDetailsRecord>& details);

    std::shared_ptr<common::ui::components::ScrollContainer> _scrollContainer;
    double containerWidth = 0, containerHeight = 0;
    std::shared_ptr<SessionModel> sessionModel;
    int layoutNum = 1;
    std::shared_ptr<common::ui::Col> pageContainer;
    std::vector<std::shared_ptr<SessionPDFPagePreview>> pages;
    std::optional<LogoData> logo;
    std::optional<CoachDetailsRecord> coachDetails;

protected:
    SessionPDFPreview() = default;

private:
    void onPageChange(platform::Event& event);
};

} // namespace popups::sessionPlanner
