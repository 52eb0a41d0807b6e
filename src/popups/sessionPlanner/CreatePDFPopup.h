/*
 * Declares a wait popup that adds only a factory to its base, tying the base's waiting to a
 * session model and a transfer limit.
 */
#pragma once

#include "popups/PDFWaitPopup.h"

#include <memory>
#include <string>

namespace popups::sessionPlanner {

// A forward declaration is enough, since the model is only passed on through a shared_ptr.
class SessionModel;

// The wait dialog over a session's PDF request.
class CreatePDFPopup : public PDFWaitPopup {
    PLATFORM_CLASS(CreatePDFPopup)

    static std::shared_ptr<CreatePDFPopup> create(const std::string& title, const std::string& message,
                                                  std::shared_ptr<SessionModel> model,
                                                  std::int64_t transferLimitMs = utils::CreatePDF::TRANSFER_LIMIT_MS);

protected:
    CreatePDFPopup() = default;
};

} // namespace popups::sessionPlanner
