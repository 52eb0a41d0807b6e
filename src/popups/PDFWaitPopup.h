#pragma once

#include "popups/Popup.h"
#include "popups/PopupEvent.h"
#include "api/CreatePDF.h"

#include <memory>
#include <string>

namespace popups {

// The wait dialog over a PDF request: title, one message line and Cancel. A PDF reply closes it and offers the
// bytes in the save dialog as "Untitled.pdf" under the file-dialog mask; a failed request closes it and tells the
// coach (signed out or offline: the login-required alert). Cancel and the close box stop the request.
class PDFWaitPopup : public Popup {
    PLATFORM_CLASS(PDFWaitPopup)

    static constexpr const char* DEFAULT_FILE_NAME = "Untitled.pdf";
    static constexpr unsigned WIDTH = 600, HEIGHT = 400;

    static const std::string& cancelAction();

    void dispose() override;

    std::shared_ptr<utils::CreatePDF> _pdfCreator;

protected:
    PDFWaitPopup() = default;
    void init(const std::string& title, const std::string& message);
    // Runs the request under this dialog.
    void start(std::shared_ptr<utils::CreatePDF> creator);

private:
    void onPopupDialogAction(PopupEvent& event);
    void completeHandler(platform::Event& event);
    void ioErrorHandler(platform::Event& event);
    void onRemovedFromStage(platform::Event& event);
    void closeSelf();
};

} // namespace popups
