/*
 * Checks the sprite trees that AssetLibrary builds and the way SpriteCollection and
 * SpriteDefinition load clips on demand. The fixture registers symbols as factories made in code,
 * and each factory counts its own runs, so a test can tell a fresh lookup from a cached answer.
 * The tree test reads definitions and requests no sprite. The later tests request sprites and look
 * at their placement, reuse and error messages.
 */
#include "constants/AssetLibrary.h"
#include "data/sprites/SpriteCollection.h"
#include "platform/Assets.h"
#include "platform/Error.h"
#include "platform/MovieClip.h"
#include "support/ScopedHook.h"

#include <gtest/gtest.h>

#include <map>

using constants::AssetLibrary;
using data::sprites::SpriteCollection;
using data::sprites::SpriteDefinition;
using platform::Assets;
using platform::MovieClip;

namespace {

// Symbols made in code, counting how often each id is asked for.
class SpriteTreeTest : public ::testing::Test {
protected:
    // The factories made by symbol() capture this fixture and write to its members, so they must
    // not run after the test has ended. Holding the scope as a member makes it last for the whole
    // test.
    testsupport::ScopedHook assets = testsupport::scopedAssets();

    // The count rises when the factory runs, not when it is registered, so registering a symbol
    // leaves lookups empty. The centre is shared with the caller, who can still inspect it after
    // the load.
    void symbol(const std::string& id, std::shared_ptr<platform::DisplayObject> centre = nullptr) {
        Assets::registerFactory(id, [this, id, centre] {
            ++lookups[id];
            auto clip = MovieClip::create();
            if (centre) {
                centre->setName("centerPoint");
                clip->addChild(centre);
            }
            return clip;
        });
    }
    static std::shared_ptr<MovieClip> marker(double x, double y) {
        auto m = MovieClip::create();
        m->setX(x);
        m->setY(y);
        return m;
    }

    std::map<std::string, int> lookups;
};

} // namespace

// Walks each tree by three keys: figure, then direction, then pose. Symbol, offset and scale are
// read from the definition, so no clip has to exist for this test.
TEST_F(SpriteTreeTest, FigureTreesHaveTheirShapeAndSymbols) {
    const auto player = AssetLibrary::getPlayerSpriteCollection();
    const auto keeper = AssetLibrary::getGoalKeeperSpriteCollection();
    struct Case {
        std::shared_ptr<SpriteCollection> tree;
        int figure, direction, pose;
        const char* symbol;
        platform::Point offset;
    };
    // Direction 8 is the overhead view. The player holds the same symbol under both of its poses
    // there, while the keeper has pose 0 only, which the loops further down rely on.
    const Case cases[] = {
        {player, 0, 0, 0, "players:southFront", {-19, -84}},
        {player, 1, 0, 1, "players:fsouthFrontSwitch", {-19, -84}},
        {player, 0, 7, 1, "players:southWestSwitch", {-32.8, -80.95}},
        {player, 1, 8, 0, "players:overHead2", {0, 0}},
        {player, 1, 8, 1, "players:overHead2", {0, 0}},
        {keeper, 0, 7, 0, "players:gk_angle_8_south_west", {3.15, -155.7}},
        {keeper, 1, 1, 1, "players:gkf_angle_2_south_east_switch", {-52.25, -153.15}},
        {keeper, 1, 8, 0, "players:gOverHead", {-35.75, -15.2}},
    };
    for (const Case& c : cases) {
        const auto poses = c.tree->getCollection(c.figure)->getCollection(c.direction);
        // A null here must stop the test, because the next line calls through the pointer.
        ASSERT_TRUE(poses);
        const auto definition = poses->getDefinition(c.pose);
        ASSERT_TRUE(definition) << c.symbol;
        EXPECT_EQ(definition->symbolName(), c.symbol);
        EXPECT_EQ(definition->position(), c.offset) << c.symbol;
        EXPECT_EQ(definition->scale(), 1.0);
    }
    for (int figure : {0, 1}) {
        for (int direction = 0; direction < 9; ++direction) {
            EXPECT_TRUE(player->getCollection(figure)->getCollection(direction)->getDefinition(1));
            // The keeper's expected answer flips at the overhead view: for direction 7 both sides
            // are true, for direction 8 both are false.
            EXPECT_EQ(keeper->getCollection(figure)->getCollection(direction)->getDefinition(1) != nullptr,
                      direction != 8);
        }
        // Directions run from 0 to 8, so 9 is the first unused key. An unknown key gives null
        // here, whereas getSprite throws for one.
        EXPECT_EQ(player->getCollection(figure)->getCollection(9), nullptr);
    }
    EXPECT_EQ(player->getCollection(2), nullptr);
    // Nothing was loaded while building; two builds share nothing.
    EXPECT_TRUE(lookups.empty());
    EXPECT_NE(AssetLibrary::getPlayerSpriteCollection()->getCollection(0), player->getCollection(0));

    const auto single = AssetLibrary::getSpriteCollectionFor("players:rotator");
    const auto definition = single->getCollection(0)->getDefinition(0);
    ASSERT_TRUE(definition);
    EXPECT_EQ(definition->symbolName(), "players:rotator");
    EXPECT_EQ(definition->position(), (platform::Point{0, 0}));
    // A single symbol is wrapped as figure 0, pose 0, so callers can walk it like the larger
    // trees, but it has no second pose.
    EXPECT_EQ(single->getCollection(0)->getDefinition(1), nullptr);
    EXPECT_EQ(AssetLibrary::getGoalSpriteCollection()->getCollection(0)->getDefinition(0)->symbolName(),
              "assets:goal");
}

TEST_F(SpriteTreeTest, SpritesLoadOnceOnFirstRequest) {
    symbol("players:southFront");
    // Registered although it should stay unused: if it were loaded by mistake, that would show up
    // as a count.
    symbol("players:fsouthFront");
    const auto tree = AssetLibrary::getPlayerSpriteCollection();
    const auto male = tree->getCollection(0)->getCollection(0);
    const auto clip = male->getSprite(0);
    EXPECT_EQ(male->getSprite(0), clip);
    EXPECT_EQ(lookups["players:southFront"], 1);
    // Uses count() because operator[] would insert the key with a zero and spoil the same check at
    // the end of the test.
    EXPECT_EQ(lookups.count("players:fsouthFront"), 0u);
    EXPECT_EQ(clip->x(), -19);
    EXPECT_EQ(clip->y(), -84);
    EXPECT_EQ(clip->currentFrame(), 1);
    EXPECT_FALSE(clip->isPlaying());
    // Replacing a loaded key's definition keeps the clip already handed out.
    male->addSpriteDefinition(0, std::make_shared<SpriteDefinition>("players:fsouthFront"));
    // Key 0 now has another definition, yet the clip loaded earlier is returned and the new symbol
    // is not looked up.
    EXPECT_EQ(male->getSprite(0), clip);
    EXPECT_EQ(lookups.count("players:fsouthFront"), 0u);
}

// The centre wins over the offset given to the definition. With the centre at (10, 20) and scale
// 2, the clip goes to (-10 * 2, -20 * 2) = (-20, -40), and (-19, -84) plays no part.
TEST_F(SpriteTreeTest, CentrePointPlacesTheClipAndIsHidden) {
    const auto centre = marker(10, 20);
    symbol("t:centred", centre);
    symbol("t:plain");
    SpriteDefinition centred("t:centred", platform::Point{-19, -84}, 2.0);
    const auto clip = centred.sprite();
    EXPECT_EQ(clip->x(), -20);
    EXPECT_EQ(clip->y(), -40);
    EXPECT_EQ(clip->scaleX(), 2);
    EXPECT_EQ(clip->scaleY(), 2);
    EXPECT_FALSE(centre->visible());
    SpriteDefinition plain("t:plain");
    EXPECT_EQ(plain.sprite()->x(), 0);
    EXPECT_EQ(plain.sprite()->scaleX(), 1);
}

TEST_F(SpriteTreeTest, FailuresNameWhatIsMissingAndCacheNothing) {
    // A plain Sprite rather than a MovieClip: as a centre, it makes the load fail with an error
    // naming the symbol.
    auto shape = platform::Sprite::create();
    symbol("t:badCentre", shape);
    SpriteCollection collection;
    collection.addSpriteDefinition(0, std::make_shared<SpriteDefinition>("t:absent"));
    collection.addSpriteDefinition(1, std::make_shared<SpriteDefinition>("t:badCentre"));
    const auto message = [&](int key) {
        try {
            collection.getSprite(key);
        } catch (const platform::Error& e) {
            return std::string(e.what());
        }
        // Reached when nothing was thrown. The text contains none of the names searched for, so a
        // missing error fails the expectation.
        return std::string("no error");
    };
    EXPECT_NE(message(0).find("t:absent"), std::string::npos);
    EXPECT_NE(message(1).find("t:badCentre"), std::string::npos);
    // Key 2 was never added, so there is no symbol to name and the message gives the key instead.
    EXPECT_NE(message(2).find("key 2"), std::string::npos);
    // Made available later, the symbol loads: the failure was not kept.
    symbol("t:absent");
    EXPECT_TRUE(collection.getSprite(0));
}
