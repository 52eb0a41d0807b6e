/*
 * Checks the records that describe pitch objects: their starting values, access to fields by name,
 * and the tests that sort type names into players and equipment. No canvas or application is
 * involved. Values are written through setField and read back from the members, which shows that
 * both reach the same data.
 */
#include "editor/editor/data/EquipmentData.h"
#include "editor/editor/data/PlayerData.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace editor::editor::data;

TEST(ObjectData, StartsWithTheDocumentedValuesAndEveryLooseValueAbsent) {
    const GoalKeeperData r;  // the deepest record starts exactly like the base
    EXPECT_EQ(r.type, "");
    EXPECT_EQ(r.id, 0);
    EXPECT_EQ(r.childIndex, -1);
    EXPECT_FALSE(r.isLocked || r.selected);
    EXPECT_EQ(r.xPos, 0);
    EXPECT_EQ(r.yPos, 0);
    EXPECT_EQ(r.alpha, 1);
    // The starting scale lies above the starting maxScale of 2, so the limits are not applied to
    // the default.
    EXPECT_EQ(r.scale, 2.62);
    EXPECT_EQ(r.angle, 0);
    EXPECT_EQ(r.color, 0);
    EXPECT_EQ(r.minScale, 0.4);
    EXPECT_EQ(r.maxScale, 2);
    // These fields start with no value at all, which isNull tells apart from zero, false or an
    // empty string.
    for (const char* loose : {"shirtCol", "shortsCol", "socksCol", "stripesColor", "stripes", "skinTone", "currAction",
                              "gender", "currentSwitch", "name", "shadow", "playerName"})
        EXPECT_TRUE(drill::isNull(r.getField(loose))) << loose;
}

TEST(ObjectData, UniqueIdsAreThirtyTwoDigitsOrCapitalsDrawnIndependently) {
    const ObjectData a, b;
    for (const auto* r : {&a, &b}) {
        EXPECT_EQ(r->uniqueId.size(), 32u);
        EXPECT_TRUE(std::ranges::all_of(r->uniqueId, [](char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z'); }));
    }
    EXPECT_NE(a.uniqueId, b.uniqueId);
}

TEST(ObjectData, EveryRecordAnswersTheSameTwentySixNames) {
    const ObjectData base;
    const GoalKeeperData keeper;
    const EquipmentData equipment;
    EXPECT_EQ(base.getRttiFields().size(), 26u);
    EXPECT_EQ(keeper.getRttiFields().size(), 26u);
    EXPECT_EQ(equipment.getRttiFields().size(), 26u);
    EXPECT_FALSE(keeper.hasField("shirtColor")) << "the defaults' key is not the record's name";

    PlayerData p;
    EXPECT_TRUE(p.setField("skinTone", 0x9C663E));
    EXPECT_TRUE(p.setField("name", true));
    EXPECT_TRUE(p.setField("scale", 1));  // an integer becomes a real
    EXPECT_EQ(p.skinTone, 0x9C663E);
    EXPECT_EQ(p.name, true);
    EXPECT_EQ(p.scale, 1.0);
    // A default-constructed Value stands for no value, and setField accepts it and returns true.
    EXPECT_TRUE(p.setField("skinTone", drill::Value()));
    EXPECT_FALSE(p.skinTone) << "a loose value can be made absent again";
}

TEST(ObjectData, KindsAreToldApartByExactType) {
    struct Case {
        const char* type;
        bool player, equipment;
    };
    // The whole name has to match, case included: "cone" is equipment but "Cone" is neither kind.
    // Tool types and the empty type also fall outside both groups.
    for (const Case& c : {Case{"player", true, false}, {"goalkeeper", true, false}, {"subPlayer", true, false},
                          {"cone", false, true}, {"goal_3d", false, true}, {"Cone", false, false},
                          {"tools.oval_shape", false, false}, {"", false, false}}) {
        EXPECT_EQ(PlayerData::isPlayer(c.type), c.player) << c.type;
        EXPECT_EQ(EquipmentData::isEquipment(c.type), c.equipment) << c.type;
    }
}
