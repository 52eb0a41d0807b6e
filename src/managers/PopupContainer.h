#pragma once

#include "common/Resizable.h"
#include "popups/Popup.h"

#include <memory>

namespace managers {

// A full-window layer holding one dialog, placed by its anchors or centred at every resize of the overlay. It draws
// nothing, so a click beside the dialog reaches nothing.
class PopupContainer : public common::Resizable {
    PLATFORM_CLASS(PopupContainer)

    static std::shared_ptr<PopupContainer> create(const std::shared_ptr<popups::Popup>& popup);

    const std::shared_ptr<popups::Popup>& getPopup() const { return _popup; }
    void resize(std::optional<double> width, std::optional<double> height) override;

protected:
    PopupContainer() = default;

private:
    std::shared_ptr<popups::Popup> _popup;
};

} // namespace managers
