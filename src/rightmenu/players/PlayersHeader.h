#pragma once

#include "common/ui/components/Component.h"
#include "common/ui/components/RectangleShape.h"
#include "common/ui/layout/LayoutGroup.h"
#include "rightmenu/components/AssetSprite.h"

#include <cstdint>
#include <memory>

namespace rightmenu::players {

// The gender bar of the players section: a male and a female button, the chosen one at full opacity. A click
// raises CHANGE_PLAYER_GENDER with a PlayerData of type "player" and that gender, also for the chosen button.
class PlayersHeader : public ::common::ui::components::Component {
    PLATFORM_CLASS(PlayersHeader)

    static constexpr std::uint32_t BG_COLOR = 0x303030;
    static constexpr double BUTTON_SCALE = 1.05;
    static constexpr double FEMALE_TOP = 2.6;
    static constexpr double UNCHOSEN_ALPHA = 0.5;

    static std::shared_ptr<PlayersHeader> create(double width, double height = 34);

    void changePlayerGender(std::int32_t gender);
    // Takes the width only.
    void resize(Size width, Size height) override;
    const std::shared_ptr<components::AssetSprite>& button(std::int32_t gender) const;

protected:
    PlayersHeader(double width, double height) : Component(width, height) {}
    void init();

private:
    void choose(std::int32_t gender);

    std::shared_ptr<::common::ui::components::RectangleShape> _bg;
    std::shared_ptr<components::AssetSprite> _playerMaleButton;
    std::shared_ptr<components::AssetSprite> _playerFemaleButton;
    std::shared_ptr<::common::ui::layout::LayoutGroup> _contentGroup;
};

} // namespace rightmenu::players
