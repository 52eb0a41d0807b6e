#pragma once

#include "popups/Popup.h"

#include <memory>
#include <optional>
#include <string>

namespace popups::export_::exportpdf {

class ExportPDFContainer;

// The drill "Save to PDF" dialog: 800 × 650, no close box, no footer; its content is the export's container,
// which closes it (CANCEL, Escape, or a drill that cannot be read).
class ExportPDFPopup : public Popup {
    PLATFORM_CLASS(ExportPDFPopup)

    static constexpr unsigned PANEL_WIDTH = 800;
    static constexpr unsigned PANEL_HEIGHT = 650;

    // A path in the drills store, or none for the drill open in the editor. The caller shows the dialog.
    static std::shared_ptr<ExportPDFPopup> create(const std::optional<std::string>& path = std::nullopt);

    const std::shared_ptr<ExportPDFContainer>& container() const { return _container; }

protected:
    ExportPDFPopup() = default;
    void init(const std::string& path);

private:
    std::shared_ptr<ExportPDFContainer> _container;
};

} // namespace popups::export_::exportpdf
