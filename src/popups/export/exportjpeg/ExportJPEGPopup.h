#pragma once

#include "popups/Popup.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace popups::export_::exportjpeg {

class ExportJPEGContainer;

// The "Save to JPEG" dialog: 800 × 450 on grey, no close box and no footer; its content is the export's
// container, which closes it (Cancel, Escape, Save, Enter, or a drill that cannot be read).
class ExportJPEGPopup : public Popup {
    PLATFORM_CLASS(ExportJPEGPopup)

    static constexpr unsigned PANEL_WIDTH = 800;
    static constexpr unsigned PANEL_HEIGHT = 450;
    static constexpr int CONTENT_HEIGHT = 405;
    static constexpr std::uint32_t BACKGROUND = 0x717171;

    // A path in the drills store, or none for the drill open in the editor. The caller shows the dialog.
    static std::shared_ptr<ExportJPEGPopup> create(const std::optional<std::string>& path = std::nullopt);

    std::uint32_t getBGColor() const override { return BACKGROUND; }
    const std::shared_ptr<ExportJPEGContainer>& container() const { return _container; }

protected:
    ExportJPEGPopup() = default;
    void init(const std::string& path);

private:
    std::shared_ptr<ExportJPEGContainer> _container;
};

} // namespace popups::export_::exportjpeg
