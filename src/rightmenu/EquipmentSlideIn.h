#pragma once

#include "common/ui/layout/LayoutItem.h"
#include "components/editor/base/PitchObject.h"
#include "rightmenu/common/RightMenuTwoItemRow.h"
#include "rightmenu/common/SlideIn.h"

#include <array>
#include <map>
#include <memory>
#include <string>

namespace rightmenu {

// The equipment section: ten picture tiles, two to a row. A click on a picture raises ADD_OBJECT_TO_PITCH with a
// fresh EquipmentData of that kind. The eight colour dots show and write the equipment defaults while no piece is
// followed, and show the followed piece's colour otherwise (the editor then recolours it).
class EquipmentSlideIn : public common::SlideIn {
    PLATFORM_CLASS(EquipmentSlideIn)

    static constexpr double EQUIPMENT_SCALE_FACTOR = 0.7;
    static constexpr int COLOR_DOT_HEIGHT_OFFSET = -10;

    static std::shared_ptr<EquipmentSlideIn> create(double width, double height);

    // A piece of equipment to follow, or anything else (null included) to show the defaults again.
    void onPitchObjectSelection(const std::shared_ptr<::components::editor::base::PitchObject>& pitchObject);
    void addToPitch(const std::string& type);
    void resize(Size width, Size height) override;
    // The colour dot of a kind with a dot, else null.
    common::AssetTile::Dot dotOf(const std::string& type) const;
    // The picture of a kind's tile, else null.
    std::shared_ptr<components::AssetSprite> pictureOf(const std::string& type) const;

protected:
    EquipmentSlideIn(double width, double height) : SlideIn(width, height) {}
    void init();

private:
    struct DotTile {
        const char* type;
        const char* defaultsKey;
        common::AssetTileWithDot tile;
    };

    std::shared_ptr<::common::ui::layout::LayoutItem> dotTile(std::size_t index, const char* type, const char* symbol,
                                                              const char* key, double dotOffset,
                                                              platform::Rectangle hit);
    std::shared_ptr<::common::ui::layout::LayoutItem> goalTile(const char* type, const char* symbol, double height,
                                                               platform::Rectangle hit);
    std::shared_ptr<common::RightMenuTwoItemRow> row(const std::shared_ptr<::common::ui::layout::LayoutItem>& left,
                                                     const std::shared_ptr<::common::ui::layout::LayoutItem>& right);
    void onPitchObjectColorChange(platform::Event& e);
    void showDefaults();

    std::array<DotTile, 8> _dots;
    std::map<std::string, std::shared_ptr<components::AssetSprite>> _pictures;
    std::array<std::shared_ptr<common::RightMenuTwoItemRow>, 5> _rows;
    std::shared_ptr<::components::editor::base::PitchObject> _currentPitchObjectInstance;
};

} // namespace rightmenu
