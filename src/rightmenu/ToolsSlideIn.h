#pragma once

#include "common/ui/layout/LayoutGroup.h"
#include "components/editor/base/PitchObject.h"
#include "rightmenu/common/RightMenuTwoItemRow.h"
#include "rightmenu/common/SelectionGroup.h"
#include "rightmenu/common/SlideIn.h"
#include "rightmenu/tools/TextOptions.h"

#include <any>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace rightmenu {

// The tools section: two stroke rows over ten drawing tiles, the text tiles with their text options. A click on a
// picture raises DRAW_LINE (lines) or ADD_OBJECT_TO_PITCH (shapes, text) with a fresh ToolData built from the
// tool defaults. The dots and text options show and write the defaults while no drawing is followed, and the
// followed drawing's style otherwise. The stroke rows write the defaults in both cases and raise their events.
class ToolsSlideIn : public common::SlideIn {
    PLATFORM_CLASS(ToolsSlideIn)

    static std::shared_ptr<ToolsSlideIn> create(double width, double height);

    void drawLineWithoptions(const std::string& type, bool isDashed);
    void drawToolWithoptions(const std::string& type);
    // A drawing to follow, or anything else (null included) to show the defaults again. A single selection
    // also selects its strokes in the rows, which makes them the defaults and tells the editor.
    void onPitchObjectSelection(const std::shared_ptr<::components::editor::base::PitchObject>& pitchObject,
                                bool isMultipleSelection = false);
    void resize(Size width, Size height) override;

    // The dot whose picker colours `pickerType`, the picture of a tool type, the text options of "rectangle" or
    // "bubble", a stroke row: null when there is none.
    common::AssetTile::Dot dotOf(const std::string& pickerType) const;
    std::shared_ptr<components::AssetSprite> pictureOf(const std::string& toolType) const;
    const std::shared_ptr<tools::TextOptions>& textOptions(const std::string& type) const;
    const std::shared_ptr<common::SelectionGroup>& strokeRow() const { return _rowStroke; }
    const std::shared_ptr<common::SelectionGroup>& arrowRow() const { return _rowArrow; }

protected:
    ToolsSlideIn(double width, double height) : SlideIn(width, height) {}
    void init();

private:
    struct Dot {
        std::string pickerType, defaultsKey;
        common::AssetTile::Dot control;
    };

    std::shared_ptr<::common::ui::layout::LayoutItem> lineTile(const std::string& type, const char* symbol,
                                                               const char* key, bool isDashed);
    std::shared_ptr<::common::ui::layout::LayoutItem> tileItem(const common::AssetTile& tile, const std::string& type,
                                                               const char* h, const char* v);
    std::shared_ptr<common::RightMenuTwoItemRow>
    twoItemRow(const std::shared_ptr<::common::ui::layout::LayoutItem>& left,
               const std::shared_ptr<::common::ui::layout::LayoutItem>& right, double height);
    std::shared_ptr<::common::ui::layout::LayoutGroup>
    textRow(const common::AssetTile& tile, const std::shared_ptr<::common::ui::layout::LayoutItem>& tileItem,
            const std::shared_ptr<tools::TextOptions>& options, double paddingTop);
    void addDot(const common::AssetTile::Dot& control, const std::string& pickerType, const std::string& key);
    template <class Button>
    std::shared_ptr<common::SelectionGroup> strokeRow(const std::vector<double>& samples, int selected);
    void onPenLineStrokeChange();
    void onPenArrowStrokeChange();
    void onPitchObjectColorChange(platform::Event& e);
    void onPitchObjectTextOptionsChange(platform::Event& e);
    void showDefaults();
    void showTextStyle(tools::TextOptions& options, int size, std::optional<tools::TextAlign> align, bool bold,
                       bool italic, bool underline);
    void raise(const char* eventType, std::any data);

    std::shared_ptr<common::SelectionGroup> _rowStroke;
    std::shared_ptr<common::SelectionGroup> _rowArrow;
    std::vector<std::shared_ptr<common::RightMenuTwoItemRow>> _twoItemRows;
    std::vector<std::shared_ptr<::common::ui::layout::LayoutGroup>> _textRows;
    std::vector<Dot> _dots;
    std::map<std::string, std::shared_ptr<components::AssetSprite>> _pictures;
    std::shared_ptr<tools::TextOptions> _textTextOptions;
    std::shared_ptr<tools::TextOptions> _speechBubbleTextOptions;
    std::shared_ptr<::components::editor::base::PitchObject> _currentPitchObjectInstance;
};

} // namespace rightmenu
