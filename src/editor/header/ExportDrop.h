#pragma once

#include "common/ui/DropContainer.h"
#include "common/ui/ImageLabelButton.h"

#include <memory>
#include <string>

namespace editor::header {

// The export drop-down: "Save to PDF" and, unless left out, "Save Image". A choice is dispatched on the drop-down
// itself as "menu_button_click" whose id is `saveToPDF` or `saveImage`, ids made once per run. It neither shows
// nor hides itself. A subclass overrides `dispose`, cleans up first and calls this one last.
class ExportDrop : public common::ui::DropContainer {
    PLATFORM_CLASS(ExportDrop)
public:
    static constexpr double ENTRY_WIDTH = 150;
    static constexpr double ENTRY_HEIGHT = 50;
    static constexpr std::uint32_t HOVER_COLOR = 0x545354;
    static constexpr double ICON_GAP = 8;

    static const std::string saveToPDF;
    static const std::string saveImage;

    static std::shared_ptr<ExportDrop> create(bool includeImage = true);
    virtual void dispose();

    const std::shared_ptr<common::ui::ImageLabelButton>& saveToPDFLabel() const { return _saveToPDFLabel; }
    const std::shared_ptr<common::ui::ImageLabelButton>& saveImageLabel() const { return _saveImageLabel; }

protected:
    ExportDrop() = default;
    void init(bool includeImage);
    void addEventListeners();
    void removeEventListeners();

private:
    void saveToPDFEventHandler();
    void saveToLabelEventHandler();

    std::shared_ptr<common::ui::ImageLabelButton> _saveToPDFLabel;
    std::shared_ptr<common::ui::ImageLabelButton> _saveImageLabel;
};

} // namespace editor::header
