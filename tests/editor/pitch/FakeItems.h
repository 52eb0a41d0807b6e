/*
 * Declares a fake pitch object that is both a display sprite and a PitchItem, and the factory that
 * makes such objects. What the canvas does to an item ends up in public members, where a test can
 * read it back. State is split three ways: the target holds the record and the current position,
 * the sprite holds the place on screen, and plain members hold flags, angles and counters. Items
 * come from create, which fills in the target and the figure that many methods use without a null
 * check.
 */
#pragma once

#include "drill/FakePitch.h"
#include "editor/pitch/PitchItem.h"
#include "editor/pitch/PitchObjectFactory.h"
#include "editor/pitch/PitchViewTable.h"
#include "platform/MouseEvent.h"
#include "platform/Sprite.h"

#include <memory>
#include <set>
#include <string>

namespace pitch_test {

// A pitch object for canvas tests: a 10 × 10 square around its origin in a colour of its own, bound to a drill
// target of its kind.
class FakeItem : public platform::Sprite, public editor::pitch::PitchItem {
    PLATFORM_CLASS(FakeItem)

    static std::shared_ptr<FakeItem> create(const std::string& type, uint32_t colour = 0xFF0000,
                                            const drill::Fielded* record = nullptr);

    // Needs the item to be owned by a shared_ptr already, as one returned by create is. The
    // pointer handed out shares that ownership.
    std::shared_ptr<platform::DisplayObject> displayObject() override { 
        return std::static_pointer_cast<platform::DisplayObject>(shared_from_this());
    }
    std::shared_ptr<drill::Target> drillTarget() override { return target; }
    std::string get_type() const override { return type; }
    // The target's current position, which can differ from the sprite's x and y: set_currPos does
    // not move the sprite, whereas set_position does.
    platform::Point get_currPos() const override { return {target->currPosX(), target->currPosY()}; }
    void set_currPos(const platform::Point& p) override { target->setCurrPos(p.x, p.y); }
    void set_position(const platform::Point& p) override;
    platform::Point recordPosition() const override;
    int savedChildIndex() const override;
    void set_isSelected(bool v) override { selected = v; }
    bool get_isSelected() const override { return selected; }
    bool get_locked() const override { return locked; }
    void set_locked(bool v) override { locked = v; }
    std::shared_ptr<platform::DisplayObject> get_baseMc() override { return figure; }
    void startDrawing() override;
    void setPerspective(int pitchId, const editor::pitch::PitchViewEntry* entry) override;
    // Counts the call and releases nothing, so an item can still be examined afterwards and a
    // double disposal shows as 2.
    void dispose() override { ++disposed; }
    bool get_disposed() const override { return disposed > 0; }
    double get_angle() const override { return angle; }
    void set_angle(double v) override { angle = v; }
    double get_currAngle() const override { return currAngle; }
    void set_currAngle(double v) override { currAngle = v; }
    double get_rotatorAngle() const override { return rotatorAngle; }
    void set_rotatorAngle(double v) override { rotatorAngle = v; }
    void set_playerName(const std::string& name) override { playerName = name; }
    void set_placedOnBench(bool v) override { onBench = v; }
    void recreateTextField() override { ++textRebuilds; }

    // Refers to the record held by the target, so writes through it change the item's stored data.
    drill::Fielded& record() { return target->pitchObjectData(); }
    // As the real objects do: stops the press and raises "pitch_object_select" when not selected yet; nothing
    // while the line pen is out.
    void selectPitchObject(platform::MouseEvent& event);
    void moveDraw(platform::MouseEvent& event);
    void stopDraw(platform::MouseEvent& event);
    void startDraw(platform::MouseEvent& event);

    // The coloured square, added by create as a child of the item, so it moves with it.
    std::shared_ptr<platform::Sprite> figure;
    int drawPresses = 0;
    int drawMoves = 0;
    bool drawing = false;

    std::string type;
    // Its concrete class depends on the type given to create: player, tool or equipment. It stays
    // null until create assigns it.
    std::shared_ptr<drill::PitchTarget> target;
    bool selected = false;
    bool locked = false;
    bool onBench = false;
    int disposed = 0;
    double angle = 0;
    double currAngle = 0;
    double rotatorAngle = 0;
    int textRebuilds = 0;
    // The pitch id from the latest setPerspective call. It starts at 0, so 0 alone does not prove
    // that a call was made.
    int perspectiveId = 0;
    std::string face;
    std::string playerName;

protected:
    // Kept from outside callers because a bare item has neither target nor figure, and get_currPos
    // would dereference null.
    FakeItem() = default;
};

// Makes fake items for the kinds the canvas knows.
class FakeFactory : public editor::pitch::PitchObjectFactory {
public:
    // The fake answers with the same kind of record whatever is asked for.
    std::shared_ptr<drill::Fielded> newRecord(Record kind) override;
    std::shared_ptr<editor::pitch::PitchItem> makePlayer(const std::shared_ptr<drill::Fielded>& record, bool goalkeeper,
                                                         bool substitute) override;
    std::shared_ptr<editor::pitch::PitchItem> makeEquipment(const std::string& kind,
                                                            const std::shared_ptr<drill::Fielded>& record) override;
    std::shared_ptr<editor::pitch::PitchItem> makeTool(const std::string& type,
                                                       const std::shared_ptr<drill::Fielded>& record) override;
};

} // namespace pitch_test
