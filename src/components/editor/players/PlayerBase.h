#pragma once

#include "components/editor/base/PitchObject.h"
#include "data/sprites/SpriteCollection.h"
#include "drill/PitchTarget.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace platform {
class KeyboardEvent;
}

namespace components::editor::players {

class PlayerSettingDefaults;

// A person on the pitch, composed from the figure symbols (gender × direction × mode, poses as frames) with kit,
// stripe and skin tints, shadow, name label and rotator. Follows the pitch view: eight directions in angled views,
// a token turned to the heading in top-down ones. Substitutes always face the viewer.
class PlayerBase : public base::PitchObject, public drill::PlayerTarget {
    PLATFORM_CLASS(PlayerBase)

    static constexpr int START_2D_FRAMES = 36;
    static constexpr int START_EYE_LEVEL_FRAMES = 50;
    static constexpr double MC_OFFSET_X = 4.5;
    static constexpr double MC_OFFSET_Y = 8.5;

    // tree: gender half (0 male, 1 female) → direction (0–7, 8 the token) → mode (0 normal, 1 switch).
    static std::shared_ptr<PlayerBase> create(std::shared_ptr<ObjectData> data,
                                              std::shared_ptr<data::sprites::SpriteCollection> tree,
                                              bool interactive = true);

    double get_angle() const override { return angle_; }
    // The direction index (0–7, 8 the token): written to the record, then the figure is recomposed.
    void set_angle(double value) override;
    void set_isSelected(bool value) override;
    void prevAngle(platform::Event& e) override;
    void nextAngle(platform::Event& e) override;
    void switchPitchObject() override;
    void scalePitchObject() override;
    void resizePitchObject() override;
    void setPerspective(int fieldId, const ::editor::pitch::PitchViewEntry& entry) override;
    void dispose() override;

    void set_currAction(std::int32_t v) { currAction_ = v, updateProps(); }
    void set_gender(std::int32_t v) { gender_ = v, updateProps(); }
    void set_currentSwitch(std::int32_t v) { currentSwitch_ = v, updateProps(); }
    void set_stripes(std::int32_t v) { stripes_ = v, updateProps(); }
    void set_shirt(std::int32_t v) { shirt_ = v, updateProps(); }
    void set_shorts(std::int32_t v) { shorts_ = v, updateProps(); }
    void set_socks(std::int32_t v) { socks_ = v, updateProps(); }
    void set_stripesColor(std::int32_t v) { stripesColor_ = v, updateProps(); }
    void set_skinTone(std::int32_t v) { skinTone_ = v, updateProps(); }
    void set_playerName(const std::string& value) override;
    void set_playerNameVisible(bool v);
    void set_playerShadowVisible(bool v);
    bool get_playerNameVisible() const { return playerNameVisible_; }
    bool get_playerShadowVisible() const { return playerShadowVisible_; }
    double get_rotatorAngle() const;
    bool isOverHead() const { return isOverHead_; }
    const std::string& get_orientation() const { return orientation_; }

    // drill::PlayerTarget: every value is set once the figure is built.
    std::optional<double> get_currAngle() const override { return currAngle_; }
    void set_currAngle(double value) override { currAngle_ = value; }
    std::optional<std::int32_t> get_currAction() const override { return currAction_; }
    std::optional<std::int32_t> get_currentSwitch() const override { return currentSwitch_; }
    std::optional<std::int32_t> get_gender() const override { return gender_; }
    std::optional<std::string> get_playerName() const override { return playerName_; }
    std::optional<std::int32_t> get_shirt() const override { return shirt_; }
    std::optional<std::int32_t> get_shorts() const override { return shorts_; }
    std::optional<std::int32_t> get_socks() const override { return socks_; }
    std::optional<std::int32_t> get_skinTone() const override { return skinTone_; }
    std::optional<std::int32_t> get_stripes() const override { return stripes_; }
    std::optional<std::int32_t> get_stripesColor() const override { return stripesColor_; }

    // Recomposes the figure from the current direction, mode, pose, gender and colours.
    void updateProps();
    static void colorKits(const std::shared_ptr<platform::DisplayObject>& part, std::int32_t colour);
    void setNameY();
    // A fresh name label keeping the text (before rendering a drill to a bitmap).
    void recreateTextField();
    void updateRotator(std::optional<double> degrees);
    // Screen heading in degrees (0 facing the viewer, counter-clockwise) to direction; a pitch id sets the view.
    void updateRotatorAndPlayerDirection(std::optional<int> fieldId, double heading);

    std::shared_ptr<platform::MovieClip> combinedPlayer;
    std::shared_ptr<platform::MovieClip> shadow;
    std::shared_ptr<platform::MovieClip> playerRotater;
    std::shared_ptr<platform::TextField> textName;
    platform::Rectangle playerRectangle;
    double tempCurrAngle = 0;
    bool placedOnBench = false;
    bool isGoalKeeper = false;
    bool isSubPlayer = false;
    bool isRotating = false;

protected:
    // A substitute on the bench has no control panel.
    bool controlsShowWhenSelected() const override { return !isSubPlayer; }
    PlayerBase() = default;
    void init(std::shared_ptr<ObjectData> data, std::shared_ptr<data::sprites::SpriteCollection> tree,
              bool interactive);
    // The clip of the tree at that place, or null; the goalkeeper's token has one mode, which both modes show.
    std::shared_ptr<platform::MovieClip> spriteAt(int half, int direction, int mode) const;
    void addAdditionalControls();
    void makeNameLabel(const std::string& text);
    void startRotatingPlayer(platform::MouseEvent& e);
    void calculateAngle();
    void stopRotatingPlayer(platform::MouseEvent& e);
    void onSwitchControl(platform::MouseEvent& e);
    void onPlayerNameChange();
    void onPlayerNameKey(platform::KeyboardEvent& e);
    void removeDragListeners();
    bool showsToken() const { return isOverHead_ && !isSubPlayer; }
    void colourSprite(const std::shared_ptr<platform::MovieClip>& sprite) const;

    std::shared_ptr<data::sprites::SpriteCollection> tree_;
    std::shared_ptr<platform::MovieClip> male_, female_;
    std::weak_ptr<platform::EventDispatcher> dragStage_;
    std::string orientation_ = "front";
    std::string playerName_;
    double angle_ = 0;
    double currAngle_ = 0;
    std::int32_t currAction_ = 1;
    std::int32_t gender_ = 1;
    std::int32_t currentSwitch_ = 1;
    std::int32_t stripes_ = 0;
    std::int32_t shirt_ = 0, shorts_ = 0, socks_ = 0, stripesColor_ = 0, skinTone_ = 0;
    bool isOverHead_ = false;
    bool playerNameVisible_ = true;
    bool playerShadowVisible_ = true;
};

} // namespace components::editor::players
