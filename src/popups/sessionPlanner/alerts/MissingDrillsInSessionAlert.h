#pragma once

#include "popups/alerts/StopAlert.h"
#include "popups/sessionPlanner/alerts/MissingDrillsList.h"

#include <string>
#include <vector>

namespace popups::sessionPlanner::alerts {

// Asks whether to go on loading a session whose drills are partly missing, listing them. Yes or No (or Return and
// Escape) raise a MissingDrillsEvent on the alert and then close it; the close box closes without an answer.
class MissingDrillsInSessionAlert : public popups::alerts::StopAlert {
    PLATFORM_CLASS(MissingDrillsInSessionAlert)

    static constexpr const char* yesAction = "yes";
    static constexpr const char* noAction = "no";
    static constexpr unsigned WIDTH = 800;
    static constexpr unsigned HEIGHT = 600;
    static constexpr double CONTENT_WIDTH = 750;
    static constexpr double BAND_HEIGHT = 200;
    static constexpr double GAP = 40;
    static constexpr double MESSAGE_HEIGHT = 40;
    static constexpr std::size_t MIN_ROWS = 4;

    static std::shared_ptr<MissingDrillsInSessionAlert> create(std::vector<std::string> nonexistentDrills);

    double getContentWidth() const { return CONTENT_WIDTH; }
    static void setupMissingDrillsList(MissingDrillsList& list, const std::vector<std::string>& drills);
    const std::shared_ptr<MissingDrillsList>& missingDrillsList() const { return _list; }

protected:
    MissingDrillsInSessionAlert() = default;
    void init(std::vector<std::string> nonexistentDrills);

    std::string getCancelAction() const override { return noAction; }
    std::string getOKAction() const override { return yesAction; }
    std::optional<std::vector<PopupButtonDescriptor>> getButtons() const override;
    void createContents(const std::string& title, const std::string& message) override;
    unsigned getWidth() const override { return WIDTH; }
    unsigned getHeight() const override { return HEIGHT; }
    void onPopupDialogAction(PopupEvent& event) override;

private:
    std::vector<std::string> m_nonexistentDrills;
    std::shared_ptr<MissingDrillsList> _list;
};

} // namespace popups::sessionPlanner::alerts
