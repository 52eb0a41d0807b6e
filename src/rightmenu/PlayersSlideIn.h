#pragma once

#include "common/ui/components/Line.h"
#include "rightmenu/common/SlideIn.h"
#include "rightmenu/players/PlayerOptionsGroup.h"
#include "rightmenu/players/PlayersHeader.h"

#include <memory>

namespace rightmenu {

// The players section: the gender bar over the look editors of outfield players and goalkeepers. A gender pick
// reaches both editors first, then bubbles on to the editor for the selected players.
class PlayersSlideIn : public common::SlideIn {
    PLATFORM_CLASS(PlayersSlideIn)

    static constexpr double HEADER_HEIGHT_GENDER = 32;
    static constexpr double SIDE_MARGIN = 20;
    static constexpr double GROUP_GAP = 40;
    static constexpr std::uint32_t LINE_COLOR = 0x2F2F2F;

    static std::shared_ptr<PlayersSlideIn> create(double width, double height);

    void resize(Size width, Size height) override;
    const std::shared_ptr<players::PlayersHeader>& playersHeader() const { return _playersHeader; }

    std::shared_ptr<players::PlayerOptionsGroup> playerOptionsGroup;
    std::shared_ptr<players::PlayerOptionsGroup> goalkeeperOptionsGroup;

protected:
    PlayersSlideIn(double width, double height) : SlideIn(width, height) {}
    void init();

private:
    void onRightPanelGenderChange(platform::Event& e);

    std::shared_ptr<players::PlayersHeader> _playersHeader;
    std::shared_ptr<::common::ui::components::Line> _hline;
};

} // namespace rightmenu
