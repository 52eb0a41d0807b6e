#pragma once

#include "api/CreatePDF.h"

#include <memory>

namespace popups::sessionPlanner {

class SessionModel;

// The request for a session's PDF: the session and its drills as the SessionToPDF document, pictures from the
// pitch-image cache (the stop icon for one not ready).
class SessionPDFCreator : public utils::CreatePDF {
public:
    static constexpr const char* STOP_ICON = "assets/img/icons/stop-icon.png";

    static std::shared_ptr<SessionPDFCreator> create(std::shared_ptr<SessionModel> model,
                                                     std::int64_t transferLimitMs = TRANSFER_LIMIT_MS);
    void userId(int id) override;
    // The document for the given account id.
    platform::Json document(int id) const;

    std::shared_ptr<SessionModel> _sessionModel;

protected:
    SessionPDFCreator() = default;
};

} // namespace popups::sessionPlanner
