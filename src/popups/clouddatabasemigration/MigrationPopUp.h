#pragma once

#include "common/ui/Label.h"
#include "popups/Popup.h"
#include "popups/clouddatabasemigration/MigrationRun.h"

#include <memory>
#include <string>

namespace popups::clouddatabasemigration {

// The dialog that stands over the editor while the journals are converted: one line of progress, no buttons and no
// close box. It owns the conversion run, follows its messages each frame, closes when the run ends, and after a
// failure shows an alert naming the journal (the program carries on without that root's sync). Nothing is shown once
// the application is exiting.
class MigrationPopUp : public Popup {
    PLATFORM_CLASS(MigrationPopUp)

    static constexpr unsigned WIDTH = 600;
    static constexpr unsigned HEIGHT = 200;
    static constexpr double LABEL_HEIGHT = 240;
    static constexpr double COLUMN_HEIGHT = 160;

    // Starts the conversion thread.
    static std::shared_ptr<MigrationPopUp> create(const std::string& title, const std::string& message);

    std::string get_message() const { return _messageLabel->get_caption(); }
    const MigrationRun& get_run() const { return *_run; }
    void dispose() override;

protected:
    MigrationPopUp() = default;
    void init(const std::string& title, const std::string& message);

private:
    void frameHandler();
    void stopFollowing();

    std::shared_ptr<common::ui::Label> _messageLabel;
    std::unique_ptr<MigrationRun> _run;
};

} // namespace popups::clouddatabasemigration
