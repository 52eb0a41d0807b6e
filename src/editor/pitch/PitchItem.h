#pragma once

#include "drill/Target.h"
#include "platform/DisplayObject.h"
#include "platform/Geometry.h"

#include <memory>
#include <string>

namespace editor::pitch {

struct PitchViewEntry;

// What the canvas needs of an object standing on the pitch (player, goalkeeper, substitute, equipment, drawing).
// The pitch objects implement it beside their display class; the player members do nothing for other kinds.
class PitchItem {
public:
    virtual ~PitchItem() = default;

    // The object as it stands in the canvas's object layer.
    virtual std::shared_ptr<platform::DisplayObject> displayObject() = 0;
    // The object as the drill nodes link to it.
    virtual std::shared_ptr<drill::Target> drillTarget() = 0;
    // "player", "goalkeeper", "subPlayer", an equipment kind, or a drawing type containing "tools.".
    virtual std::string get_type() const = 0;
    // The pitch position, in percent of the pitch.
    virtual platform::Point get_currPos() const = 0;
    virtual void set_currPos(const platform::Point& position) = 0;
    // The position in the object layer's units: kept in the data record and shown.
    virtual void set_position(const platform::Point& position) = 0;
    // The position the data record holds (xPos, yPos).
    virtual platform::Point recordPosition() const = 0;
    // The saved stacking index of the data record; -1 when none.
    virtual int savedChildIndex() const = 0;
    virtual void set_isSelected(bool selected) = 0;
    virtual bool get_isSelected() const = 0;
    virtual bool get_locked() const = 0;
    virtual void set_locked(bool locked) = 0;
    // The figure: presses on it start a drag of the selection, and it is what the selection rectangle hits.
    virtual std::shared_ptr<platform::DisplayObject> get_baseMc() = 0;
    virtual void setPerspective(int pitchId, const PitchViewEntry* entry) = 0;
    // Drops the object's own listeners and timers; safe to call twice.
    virtual void dispose() = 0;
    virtual bool get_disposed() const = 0;
    // The angle in the object's own unit (a figure frame, degrees, a goal step).
    virtual double get_angle() const = 0;
    virtual void set_angle(double angle) = 0;

    virtual void set_playerName(const std::string& /*name*/) {}
    virtual void set_placedOnBench(bool /*placed*/) {}
    // A player's heading and the turn of its rotator handle, in degrees.
    virtual double get_currAngle() const { return 0; }
    virtual void set_currAngle(double /*degrees*/) {}
    virtual double get_rotatorAngle() const { return 0; }
    virtual void set_rotatorAngle(double /*degrees*/) {}
    // Line drawings: from the next stage press on, follow the pointer until the release.
    virtual void startDrawing() {}
    // Players and text drawings rebuild their text fields.
    virtual void recreateTextField() {}
    // The control panel shown beside the object while it is selected; none for kinds without one.
    virtual std::shared_ptr<platform::DisplayObject> controlsPanel() { return nullptr; }
};

} // namespace editor::pitch
