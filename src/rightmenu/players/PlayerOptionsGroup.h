#pragma once

#include "common/ui/components/Component.h"
#include "common/ui/components/form/ColorPickerFormControl.h"
#include "common/ui/layout/LayoutGroup.h"
#include "components/editor/DefaultsRecord.h"
#include "components/editor/base/PitchObject.h"
#include "components/editor/players/PlayerBase.h"
#include "platform/TextField.h"
#include "rightmenu/components/AssetSprite.h"
#include "rightmenu/components/ImageToggleSwitch.h"
#include "rightmenu/components/ToggleSwitch.h"

#include <any>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace rightmenu::players {

// The look editor of one kind of player ("player", "goalkeeper" or "subPlayer"): skin, kit and stripe colours,
// stripe style, name field, show-name and shadow switches and a preview figure that adds a player when clicked.
// With no pitch player of its kind followed it shows and writes that kind's defaults record; with one followed it
// shows that player, and its changes reach the pitch only through the bubbling RightPanelEvents it raises.
class PlayerOptionsGroup : public ::common::ui::components::Component {
    PLATFORM_CLASS(PlayerOptionsGroup)

    static constexpr const char* RIGHT_MENU_PLAYERS_NAME_DEFAULT = "name";
    static constexpr double LEFT_SIDE_CONTROLS_SPACE = 20;
    static constexpr double PADDING_LEFT_RIGHT = 25;
    static constexpr double GROUP_HEIGHT = 130;
    static constexpr int NAME_MAX_CHARS = 14;
    static constexpr std::uint32_t NAME_BORDER_COLOR = 0x6BA2D2;

    static std::shared_ptr<PlayerOptionsGroup> create(double width, const std::string& playerAsset,
                                                      bool isTypeGoalKeeper = false, bool isTypeSubPlayer = false);

    ::components::editor::DefaultsRecordPtr getDefaults() const;
    void setDefaults(const ::components::editor::DefaultsRecordPtr& record);
    std::string getOptionsPlayerType() const;
    // The colour key of "shirt", "shorts", "skin", "socks" or "stripes"; empty for any other part.
    std::string getColorPickerType(const std::string& part) const;

    bool get_showPlayerName() const { return _showPlayerNameToggleSwitch->get_selected(); }
    // Sets the switch silently, then the name field's editability.
    bool set_showPlayerName(bool value);
    bool get_playerNameEnabled() const { return _showPlayerNameToggleSwitch->get_selected(); }
    bool set_playerNameEnabled(bool value);
    bool get_playerShadowEnabled() const { return _showPlayerShadowToggleSwitch->get_selected(); }
    bool set_playerShadowEnabled(bool value);

    // A pitch player of this group's kind to follow; anything else returns to the defaults.
    void onPitchObjectSelection(const std::shared_ptr<::components::editor::base::PitchObject>& pitchObject);
    void updateValuesOnSelection(const std::shared_ptr<::components::editor::players::PlayerBase>& player);
    // Shows the gender's figure and applies the kit, from the defaults or from the player.
    void updatePlayerLookouts(std::optional<std::int32_t> gender,
                              const std::shared_ptr<::components::editor::players::PlayerBase>& player,
                              bool fromDefaults = true);
    void toggleStripeControls(std::int32_t stripes);
    void changeShirtColor(std::uint32_t color, bool saveToDefaults = true);
    void changeShortsColor(std::uint32_t color, bool saveToDefaults = true);
    void changeSocksColor(std::uint32_t color, bool saveToDefaults = true);
    void changeSkinColor(std::uint32_t color, bool saveToDefaults = true);
    void changeStripesColor(std::uint32_t color, bool saveToDefaults = true);
    void showHideStripes(std::int32_t stripes, bool saveToDefaults = true);
    void changeStripes(std::int32_t stripes);
    void changePlayerShadow(bool visible, bool saveToDefaults = true);
    void changeNameTag(bool visible, bool saveToDefaults = true);
    void resize(Size width, Size height) override;
    void dispose();

    // For the panel and its tests: the controls.
    const std::shared_ptr<platform::TextField>& nameTextField() const { return _nameTextField; }
    const std::shared_ptr<components::ToggleSwitch>& nameSwitch() const { return _showPlayerNameToggleSwitch; }
    const std::shared_ptr<components::ToggleSwitch>& shadowSwitch() const { return _showPlayerShadowToggleSwitch; }
    // The no-stripes, vertical and horizontal toggles.
    const std::shared_ptr<components::ImageToggleSwitch>& stripeToggle(std::int32_t stripes) const;
    // The dot of "shirt", "shorts", "socks", "skin" or "stripes".
    ::common::ui::components::form::ColorPickerFormControl& dot(const std::string& part) const;
    const std::shared_ptr<components::AssetSprite>& preview() const { return _playerAssetSprite; }
    const std::shared_ptr<platform::DisplayObject>& currentFigure() const { return _currentPlayerInstance; }

protected:
    PlayerOptionsGroup(double width) : Component(width, GROUP_HEIGHT) {}
    void init(const std::string& playerAsset);

private:
    using Dot = std::shared_ptr<::common::ui::components::form::ColorPickerFormControl>;

    Dot makeDot(const std::string& part, double height, const char* key,
                std::optional<::common::ui::ColorPickerSelector::Palette> palette = std::nullopt);
    void buildNameField();
    std::shared_ptr<::common::ui::layout::LayoutGroup> buildRows();
    void tint(const char* partName, std::uint32_t color);
    void saveDefault(const char* key, drill::Value value, bool saveToDefaults);
    void raise(const char* eventType, std::any data = {});
    std::string placeholder() const;
    void onAddedToStage();
    void onPlayerColorChange(platform::Event& e);
    void onToggleSwitchChanged();
    void onShadowToggleChanged();
    void onStripeToggle(std::int32_t stripes);
    void onNameTextFieldFocusIn();
    void onNameTextFieldFocusOut();
    void onNameTextFieldChange(platform::Event& e);
    void onNameTextFieldKey(platform::Event& e);

    Dot _skinColorDot, _shirtColorDot, _shortsColorDot, _socksColorDot, _stripesColor;
    std::shared_ptr<platform::TextField> _nameTextField;
    std::string _languageId;
    std::shared_ptr<components::ToggleSwitch> _showPlayerNameToggleSwitch;
    std::shared_ptr<components::ToggleSwitch> _showPlayerShadowToggleSwitch;
    std::shared_ptr<::common::ui::layout::LayoutGroup> _contentGroup, _nameRow, _playerRow, _colorsGroup,
        _stripesAndShadowToggle, _stripesHGroup, _stripeStyleRow;
    std::string _playerAsset;
    std::shared_ptr<components::AssetSprite> _playerAssetSprite;
    std::shared_ptr<components::ImageToggleSwitch> _noStripesToggleSwitch, _verticalStripesToggleSwitch,
        _horizontalStripesToggleSwitch;
    std::shared_ptr<platform::DisplayObject> _playerMale, _playerFemale, _currentPlayerInstance;
    std::shared_ptr<platform::DisplayObject> _playerShadow;
    std::shared_ptr<::components::editor::players::PlayerBase> _selectedPitchPlayer;
    bool isTypeGoalKeeper = false;
    bool isTypeSubPlayer = false;
};

} // namespace rightmenu::players
