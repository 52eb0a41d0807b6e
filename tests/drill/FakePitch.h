/*
 * Stands in for the pitch side in node tests: each fake object holds a FakeRecord, the loosely
 * typed data a node exchanges by field name, beside plain members behind the getters and setters
 * of the target interfaces. pitchObjectData() hands out that record by reference, so a node's
 * writes land in the fake itself, and a test can preset or inspect both halves directly. The two
 * halves are not kept in step: set_angle(), for example, leaves the record's angle alone.
 */
#pragma once

#include "drill/Fielded.h"
#include "drill/PitchTarget.h"

#include <algorithm>
#include <map>
#include <string>

namespace drill_test {

// A data record whose fields live in a map, declared by name the way the real records declare theirs.
class FakeRecord : public drill::Fielded {
public:
    static const drill::ClassDescription& rtti() {
        // Built on the first call and kept for the whole run, so the returned reference stays
        // valid.
        static const drill::ClassDescription d("test.FakeRecord", typeid(FakeRecord), fields());
        return d;
    }
    const drill::ClassDescription& classDescription() const override { return rtti(); }

    // A missing field and one stored as an empty Value look the same here, so a test that must
    // tell them apart presets the field with something else first.
    drill::Value at(const std::string& name) const {
        const auto it = values.find(name);
        return it == values.end() ? drill::Value() : it->second;
    }

    std::map<std::string, drill::Value> values;

private:
    // Each accessor pair works on the same map under its own name. The name is a pointer to a
    // string literal, so the copy in each lambda stays valid after the loop. The casts hold only
    // for a FakeRecord, so these accessors must not be given another Fielded.
    static std::vector<drill::ClassField> fields() {
        std::vector<drill::ClassField> list;
        for (const char* name : {"type", "xPos", "yPos", "alpha", "scale", "angle", "color", "childIndex", "isLocked",
                                 "name", "gender", "currAction", "currentSwitch", "shirtCol", "shortsCol", "socksCol",
                                 "skinTone", "stripes", "stripesColor", "lineStroke", "arrowStroke", "isDashed",
                                 "points", "pointsArray", "pointsBezier", "wiggleCount", "wiggleAmplitude",
                                 "lineAlpha", "fillAlpha", "lineColor", "fillColor", "text", "textSize", "textAlign",
                                 "textIsBold", "textIsItalic", "textIsUnderline"})
            list.push_back({name, drill::DeclaredType::other("any"),
                            [name](const drill::Fielded& o) { return static_cast<const FakeRecord&>(o).at(name); },
                            [name](drill::Fielded& o, const drill::Value& v) {
                                static_cast<FakeRecord&>(o).values[name] = v;
                            }});
        return list;
    }
};

// What a pitch object keeps, for every kind.
template <class Interface> class FakePitchObject : public Interface {
public:
    drill::Fielded& pitchObjectData() override { return record; }
    double get_transparency() const override { return transparency; }
    // An alpha of 1.7 ends as 1 here, while the record may still hold 1.7.
    void set_transparency(double v) override { transparency = std::clamp(v, 0.0, 1.0); }
    double get_scale() const override { return scale; }
    void set_scale(double v) override { scale = v; }
    // Stored as given, so 405 stays 405 and a test sees exactly what the node sent.
    void set_angle(double v) override { angle = v; }
    double currPosX() const override { return posX; }
    double currPosY() const override { return posY; }
    void setCurrPos(double px, double py) override { posX = px, posY = py; }
    std::optional<std::int32_t> childIndexInParent() const override { return childIndex; }

    FakeRecord record;
    double transparency = 1;
    double scale = 1;
    double angle = 0;
    double posX = 0;
    double posY = 0;
    std::optional<std::int32_t> childIndex;
};

class FakePlayer : public FakePitchObject<drill::PlayerTarget> {
public:
    std::optional<double> get_currAngle() const override { return currAngle; }
    void set_currAngle(double v) override { currAngle = v; }
    std::optional<std::int32_t> get_currAction() const override { return currAction; }
    std::optional<std::int32_t> get_currentSwitch() const override { return currentSwitch; }
    std::optional<std::int32_t> get_gender() const override { return gender; }
    std::optional<std::string> get_playerName() const override { return playerName; }
    void set_playerName(const std::string& v) override { playerName = v; }
    std::optional<std::int32_t> get_shirt() const override { return shirt; }
    std::optional<std::int32_t> get_shorts() const override { return shorts; }
    std::optional<std::int32_t> get_socks() const override { return socks; }
    std::optional<std::int32_t> get_skinTone() const override { return skinTone; }
    std::optional<std::int32_t> get_stripes() const override { return stripes; }
    std::optional<std::int32_t> get_stripesColor() const override { return stripesColor; }

    // Empty means the figure has no such value, which a node must cope with when it is filled from
    // the figure.
    std::optional<double> currAngle;
    std::optional<std::int32_t> currAction, currentSwitch, gender, shirt, shorts, socks, skinTone, stripes,
        stripesColor;
    std::optional<std::string> playerName;
};

class FakeEquipment : public FakePitchObject<drill::EquipmentTarget> {};

// The values behind x() and y() are preset apart from posX and posY, so setCurrPos() does not move
// them.
class FakeTool : public FakePitchObject<drill::ToolTarget> {
public:
    double x() const override { return displayX; }
    double y() const override { return displayY; }

    double displayX = 0;
    double displayY = 0;
};

} // namespace drill_test
