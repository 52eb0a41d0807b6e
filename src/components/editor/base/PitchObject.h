#pragma once

#include "drill/PitchTarget.h"
#include "editor/commands/Command.h"
#include "editor/editor/data/ObjectData.h"
#include "editor/pitch/PitchViewTable.h"
#include "platform/Geometry.h"
#include "platform/MovieClip.h"
#include "platform/Sprite.h"
#include "platform/TextField.h"
#include "platform/Timer.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace platform {
class MouseEvent;
}

namespace components::editor::base {

// Everything that stands on the pitch. Figure mode (players, equipment): a figure whose key frames are its views,
// in a holder, with the size, angle and lock controls. Tool mode (drawings): no figure, the lock icon alone.
// User steps leave the object as bubbling command events; deselection is driven from outside.
class PitchObject : public platform::Sprite, public virtual drill::PitchTarget {
    PLATFORM_CLASS(PitchObject)

    using ObjectData = ::editor::editor::data::ObjectData;
    static constexpr double ROW_OFFSET = 20;
    static constexpr double SCALE_RATIO = 0.05;
    // The canvas's line pen is shown: presses on objects neither select nor stop (set by the canvas).
    static std::function<bool()> drawingLineModeOn;

    static std::shared_ptr<PitchObject> create(std::shared_ptr<ObjectData> data,
                                               std::shared_ptr<platform::MovieClip> component,
                                               bool interactive = true, bool toolMode = false);
    ~PitchObject() override;

    const std::string& get_type() const { return pitchObjectData_->type; }
    ObjectData& data() const { return *pitchObjectData_; }
    const std::shared_ptr<ObjectData>& dataPtr() const { return pitchObjectData_; }

    double get_scale() const override { return scale_; }
    void set_scale(double value) override;
    double get_transparency() const override { return transparency_; }
    void set_transparency(double value) override;
    virtual double get_angle() const { return angle; }
    void set_angle(double value) override;
    std::optional<platform::Point> get_position() const { return position_; }
    void set_position(const platform::Point& p);
    std::int32_t get_color() const { return color_; }
    virtual void set_color(std::int32_t value);
    bool get_isSelected() const { return isSelected_; }
    virtual void set_isSelected(bool value);
    bool get_locked() const { return locked_; }
    void set_locked(bool value);
    virtual std::shared_ptr<platform::DisplayObject> get_baseMc() const { return pitchObject; }
    bool isToolObject() const { return isToolObject_; }
    double minScale() const { return minScale_; }
    double maxScale() const { return maxScale_; }

    // Moves the object to its record's xPos, yPos.
    void redraw();
    void increasePitchObjectSize(platform::MouseEvent& e);
    void reducePitchObjectSize(platform::MouseEvent& e);
    // Starts growing (true) or shrinking without an event; a drawing stays unchanged.
    void scalePitchObjectSize(bool grow);
    // Ends a size change and reports it as one scale command; later calls of the same press do nothing.
    void stopPitchObjectSize(platform::Event* e = nullptr);
    virtual void scalePitchObject();
    virtual void resizePitchObject();
    // Report a step to the previous or next key frame as an angle command; a drawing stays unchanged.
    virtual void prevAngle(platform::Event& e);
    virtual void nextAngle(platform::Event& e);
    virtual void switchPitchObject() {}
    // Follows a change of the pitch view (id 1 to 49 and its table entry); only figures care.
    virtual void setPerspective(int /*fieldId*/, const ::editor::pitch::PitchViewEntry& /*entry*/) {}
    // The named part at path ("shirt/base") below root, or null.
    static std::shared_ptr<platform::DisplayObject> partOf(const std::shared_ptr<platform::DisplayObject>& root,
                                                           const std::string& path);
    // A new base object over the same record and figure.
    std::shared_ptr<PitchObject> clone() const;
    // Removes listeners, stops the size timer and unregisters the labels.
    virtual void dispose();

    // drill::PitchTarget
    drill::Fielded& pitchObjectData() override { return *pitchObjectData_; }
    double currPosX() const override { return currPos.x; }
    double currPosY() const override { return currPos.y; }
    void setCurrPos(double x, double y) override { currPos = {x, y}; }
    std::optional<std::int32_t> childIndexInParent() const override;

    std::shared_ptr<platform::MovieClip> pitchObject;
    std::shared_ptr<platform::Sprite> pitchObjectHolder;
    std::shared_ptr<platform::MovieClip> btnSizePlus, btnSizeMinus, btnPrevAction, btnNextAction;
    std::shared_ptr<platform::TextField> textSize, textAction;
    std::shared_ptr<platform::Sprite> controlsHolder;
    std::shared_ptr<platform::MovieClip> iconLock;
    std::shared_ptr<platform::DisplayObject> switchControl;
    std::unique_ptr<platform::Timer> sizeTimer;
    double BUTTONS_SCALE = 1;
    bool isZooming = false;
    double angle = 0;
    platform::Point currPos;
    double originalTransparency = 0;
    std::optional<platform::Point> originalPosition;
    std::optional<platform::Point> initialPointForDrag;
    double originalScale = 0;

protected:
    PitchObject() = default;
    void init(std::shared_ptr<ObjectData> data, std::shared_ptr<platform::MovieClip> component, bool interactive,
              bool toolMode);
    void drawPitchObject(const std::shared_ptr<platform::MovieClip>& figure, bool interactive);
    void calculateMinMaxScale();
    // Builds the control panel; lockOnly draws the lock icon alone.
    virtual void drawControls(bool lockOnly = false);
    void drawLockIcon();
    void addSwitchControl();
    void selectPitchObject(platform::MouseEvent& e);
    void onSizeRelease(platform::Event& e) { stopPitchObjectSize(&e); }
    void startSizing(bool grow);
    // The layer whose opacity is the transparency: the figure, or a drawing's layer.
    virtual std::shared_ptr<platform::DisplayObject> transparencyLayer() const { return pitchObject; }
    // Whether the control panel shows while selected (set once per selection, so it never flips on the way).
    virtual bool controlsShowWhenSelected() const { return true; }
    // Dispatches one command event from this object.
    void dispatchCommand(std::shared_ptr<::editor::commands::Command> command);
    void applySelectedGlow(bool selected);
    // A label with the panel's look.
    static std::shared_ptr<platform::TextField> makeLabel();
    // The symbol, or an empty clip when the library lacks it.
    static std::shared_ptr<platform::MovieClip> symbol(const std::string& id);
    // Sprite 0 of collection 0 of the symbol's sprite collection, or an empty clip when it cannot be made.
    static std::shared_ptr<platform::MovieClip> firstSprite(const std::string& id);

    std::shared_ptr<ObjectData> pitchObjectData_;
    std::shared_ptr<platform::MovieClip> component_;
    std::optional<platform::Point> position_;
    std::string labelsId_;
    std::shared_ptr<platform::TextField> switchLabel_;
    double scale_ = 1;
    double transparency_ = 1;
    double minScale_ = 0.2;
    double maxScale_ = 4.05;
    std::int32_t color_ = 0;
    bool isSelected_ = false;
    bool locked_ = false;
    bool isInteractive_ = true;
    bool isToolObject_ = false;
};

} // namespace components::editor::base
