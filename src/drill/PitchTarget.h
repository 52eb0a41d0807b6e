#pragma once

#include "drill/Fielded.h"
#include "drill/Target.h"

#include <cstdint>
#include <optional>
#include <string>

namespace drill {

// What the document nodes read from and set on a live pitch object. The pitch objects implement it, so the
// document never includes the view layer. The object's data record is reached by field name (records declare
// field tables): the nodes address "alpha", "angle", "childIndex", "scale", "xPos", "yPos", "isLocked", "type",
// "color", the player fields "gender", "currAction", "currentSwitch", "shirtCol", "shortsCol", "socksCol",
// "skinTone", "stripes", "stripesColor", and the drawing fields listed in ToolTarget.
class PitchTarget : public Target {
public:
    virtual Fielded& pitchObjectData() = 0;
    virtual double get_transparency() const = 0;
    // Clamped to [0, 1] by the object.
    virtual void set_transparency(double value) = 0;
    virtual double get_scale() const = 0;
    virtual void set_scale(double value) = 0;
    virtual void set_angle(double value) = 0;
    // The position point, in percent of the pitch.
    virtual double currPosX() const = 0;
    virtual double currPosY() const = 0;
    virtual void setCurrPos(double x, double y) = 0;
    // Index among the parent container's children; none when the object has no parent.
    virtual std::optional<std::int32_t> childIndexInParent() const = 0;
};

// An outfield player, substitute or goalkeeper figure. Values the figure has not been given are empty.
class PlayerTarget : public virtual PitchTarget {
public:
    virtual std::optional<double> get_currAngle() const = 0;
    virtual void set_currAngle(double value) = 0;
    virtual std::optional<std::int32_t> get_currAction() const = 0;
    virtual std::optional<std::int32_t> get_currentSwitch() const = 0;
    virtual std::optional<std::int32_t> get_gender() const = 0;
    virtual std::optional<std::string> get_playerName() const = 0;
    virtual void set_playerName(const std::string& value) = 0;
    virtual std::optional<std::int32_t> get_shirt() const = 0;
    virtual std::optional<std::int32_t> get_shorts() const = 0;
    virtual std::optional<std::int32_t> get_socks() const = 0;
    virtual std::optional<std::int32_t> get_skinTone() const = 0;
    virtual std::optional<std::int32_t> get_stripes() const = 0;
    virtual std::optional<std::int32_t> get_stripesColor() const = 0;
};

// A piece of equipment; its `set_angle` normalises the angle for its kind.
class EquipmentTarget : public virtual PitchTarget {};

// A drawing. Its record's fields addressed by name: "type", "points", "pointsArray", "pointsBezier", "color",
// "lineStroke", "arrowStroke", "isDashed", "wiggleCount", "wiggleAmplitude", "lineAlpha", "fillAlpha",
// "lineColor", "fillColor", "text", "textSize", "textIsBold", "textIsItalic", "textIsUnderline" and "textAlign"
// (the alignment's name "LEFT", "CENTER" or "RIGHT", or no value).
class ToolTarget : public virtual PitchTarget {
public:
    // The drawing's position in the container that holds the pitch objects.
    virtual double x() const = 0;
    virtual double y() const = 0;
};

} // namespace drill
