#pragma once

#include "popups/Popup.h"
#include "popups/PopupEvent.h"

#include <memory>

namespace popups::misc {

// Tells that ready-made folders and their drills are read-only and how to get an editable copy. Close, Escape or
// Enter closes it; each occasion shows a new one.
class ReadyMadeEditPopup : public Popup {
    PLATFORM_CLASS(ReadyMadeEditPopup)

    static constexpr unsigned WIDTH = 536;
    static constexpr unsigned HEIGHT = 334;
    static constexpr const char* CLOSE_ACTION = "custom_close";

    static std::shared_ptr<ReadyMadeEditPopup> create();
    void dispose() override;

protected:
    ReadyMadeEditPopup() = default;
    void init();

private:
    void popupDialogActionHandler(PopupEvent& event);
};

} // namespace popups::misc
