#pragma once

#include "common/ui/components/RoundedButton.h"
#include "platform/Listener.h"
#include "popups/Popup.h"

#include <memory>
#include <string>

namespace popups::sessionPlanner {

// Tells the coach that the session was written and offers three ways on, each raised as "popup_action" with its
// id for the planner: open it in the editor (the popup stays for the planner to close), save it to PDF, or go to
// the saved sessions (both close the popup). The close box closes it and raises nothing.
class SessionSavedPopup : public Popup {
    PLATFORM_CLASS(SessionSavedPopup)

    static constexpr unsigned WIDTH = 900, HEIGHT = 600;
    static constexpr double TICK_SCALE = 1.85, TICK_HEIGHT = 46;
    // Made once per run.
    static const std::string& openSession();
    static const std::string& saveToPDF();
    static const std::string& gotoSavedSessions();

    static std::shared_ptr<SessionSavedPopup> create(const std::string& title, const std::string& message);
    // Closes this popup.
    void close();
    void dispose() override;

    std::shared_ptr<common::ui::components::RoundedButton> openSessionButton, savePDFButton, savedSessionsButton;

protected:
    SessionSavedPopup() = default;
    void build(const std::string& title, const std::string& message);

private:
    void raise(const std::string& action);

    platform::ListenerId openListener_, pdfListener_, savedListener_;
    bool disposed_ = false;
};

} // namespace popups::sessionPlanner
