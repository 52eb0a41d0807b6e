#pragma once

#include "popups/alerts/StopAlert.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace popups::help {

// The reset of local data behind "Restart App": sign out, delete both roots' journals and local tree caches,
// "uid" and "store.json", then quit. Documents, the Cache folder, other caches and logs stay.
class LocalDataReset {
public:
    struct Outcome {
        // Set when the reset did not run (the sign-out or closing the stores failed): nothing was deleted.
        std::optional<std::string> notRun;
        // What is still there after deleting (paths); empty when everything went.
        std::vector<std::string> left;
    };

    // Changes not yet carried to the cloud in the roots that have a cloud folder: rows waiting for upload or
    // deletion, and move marks. A journal that failed while being counted counts as one pending change.
    static std::int64_t pendingCloudChanges();
    // The steps with their trace lines; does not exit.
    static Outcome run();
    // The application ends with code 0.
    static void exit();
};

// The warning before a reset that would lose changes still waiting for the cloud. Return and Escape press Cancel;
// only "Reset anyway" runs the callback.
class PendingChangesAlert : public alerts::StopAlert {
    PLATFORM_CLASS(PendingChangesAlert)

    static constexpr const char* CANCEL_ACTION = "reset_cancel";
    static constexpr const char* RESET_ACTION = "reset_anyway";

    static std::shared_ptr<PendingChangesAlert> create(std::int64_t pending, std::function<void()> onReset);

protected:
    PendingChangesAlert() = default;
    std::string getCancelAction() const override { return CANCEL_ACTION; }
    std::string getOKAction() const override { return CANCEL_ACTION; }
    std::optional<std::vector<PopupButtonDescriptor>> getButtons() const override;
    void onPopupDialogAction(PopupEvent& event) override;

private:
    std::function<void()> onReset_;
};

} // namespace popups::help
