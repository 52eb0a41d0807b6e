/*
 * Exercises the player and goalkeeper figures: defaults, direction, perspective, kit colours,
 * actions, the rotator, name editing and language switches. A figure keeps a heading in degrees,
 * and setPerspective turns that heading and the view's face into one of eight directions, or into
 * a top-down token. Turning and action steps are reported as commands that the canvas collects, so
 * tests commit them before reading the result. The mode switch acts at once without a command, and
 * a typed name leaves the figure as an event.
 */
#include "PitchStage.h"

#include "components/editor/players/Goalkeeper.h"
#include "components/editor/players/Player.h"
#include "components/editor/players/PlayerSettingDefaults.h"
#include "editor/commands/SetPitchObjectAngleCommand.h"
#include "editor/commands/SetPlayerActionCommand.h"
#include "editor/editor/data/PlayerData.h"
#include "events/RightPanelEvent.h"
#include "platform/Image.h"
#include "platform/KeyboardEvent.h"
#include "platform/MouseEvent.h"
#include "platform/Stage.h"

#include <SDL2/SDL_keycode.h>

using namespace components::editor;
using namespace components::editor::players;
using editor::commands::SetPitchObjectAngleCommand;
using editor::commands::SetPlayerActionCommand;
using editor::editor::data::PlayerData;
using editor::pitch::PitchViewEntry;
using pitch_test::PitchStage;

namespace {

// Fixes the scale at 1 and leaves the other fields at the record's own defaults; the type string
// decides which kind of figure is made.
std::shared_ptr<PlayerData> playerRecord(const char* type = "player") {
    auto r = std::make_shared<PlayerData>();
    r->type = type;
    r->scale = 1;
    return r;
}

// The sprite of the figure that shows (male or female half).
std::shared_ptr<platform::DisplayObject> shown(const PlayerBase& p) {
    // Returns the first visible child, or null when both halves are hidden, so callers that use
    // the sprite check it first.
    for (const auto& c : p.combinedPlayer->children())
        if (c->visible()) return c;
    return nullptr;
}

} // namespace

class Players : public PitchStage {};

TEST_F(Players, DefaultsMakeEachKindAndLaterReplacementsOnlyAffectNewFigures) {
    auto& d = PlayerSettingDefaults::getInstance();
    EXPECT_EQ(&d, &PlayerSettingDefaults::getInstance());
    auto keeper = Goalkeeper::create();
    // A reference into the keeper's own record, so the checks below read the figure's state and
    // not the defaults it came from.
    const auto& r = keeper->data();
    EXPECT_EQ(r.type, "goalkeeper");
    EXPECT_EQ(r.xPos, 50.42);
    EXPECT_EQ(r.yPos, 95.35);
    EXPECT_EQ(r.scale, 0.65);
    EXPECT_EQ(r.shirtCol, 0xFFFF02);
    EXPECT_EQ(r.shortsCol, 0x000000);
    EXPECT_EQ(r.skinTone, 0xFF9966);
    EXPECT_EQ(r.currentSwitch, 1);
    EXPECT_EQ(r.name, false);
    EXPECT_FALSE(r.gender) << "left to the figure's fallback";
    EXPECT_EQ(keeper->get_gender(), 1);
    EXPECT_NE(dynamic_cast<const editor::editor::data::GoalKeeperData*>(&r), nullptr);

    const auto saved = d.goalkeeperDefaults;
    // Works on a copy and installs it as a whole. Writing into the saved record would leave
    // nothing unchanged to restore.
    auto green = std::make_shared<DefaultsRecord>(*saved);
    (*green)["shirtColor"] = 0x00FF00;
    d.updateGoalkeeperDefaults(green);
    auto later = Goalkeeper::create();
    // Put back as soon as the new keeper exists, since the singleton is shared with the other
    // tests.
    d.updateGoalkeeperDefaults(saved);
    EXPECT_EQ(later->data().shirtCol, 0x00FF00);
    EXPECT_EQ(keeper->get_shirt(), 0xFFFF02);
    EXPECT_EQ((*d.playerDefaults)["shirtColor"], drill::Value(0x0000FF)) << "the other records stay";

    // Without a record the flags lead to a substitute. The same flags with a "player" record, a
    // few lines below, still give a player.
    auto sub = Player::create(nullptr, true, true);
    EXPECT_EQ(sub->get_type(), "subPlayer");
    EXPECT_NE(d.subPlayerDefaults, d.playerDefaults) << "separate records";
    auto outfield = Player::create(playerRecord("player"), true, true);
    EXPECT_EQ(outfield->get_type(), "player") << "a record decides the kind";
}

// Directions 1 to 7 each cover 40 degrees and include their lower bound: 50 up to 90 is 1, 90 up
// to 130 is 2, and so on to 290 up to 330 for 7. Direction 0 takes the remaining 80 degrees, from
// 330 through 360 and on to 50.
TEST_F(Players, DirectionFollowsTheHeadingAcrossEverySectorBoundary) {
    auto p = place(Player::create(playerRecord()));
    struct Case {
        double heading;
        int direction;
    };
    for (const Case& c : {Case{0, 0}, {49.9, 0}, {50, 1}, {89.9, 1}, {90, 2}, {130, 3}, {170, 4}, {210, 5},
                          {250, 6}, {290, 7}, {329.9, 7}, {330, 0}, {360, 0}}) {
        // The heading is set first, because setPerspective then derives the direction from it. The
        // "front" face leaves the heading as it is.
        p->set_currAngle(c.heading);
        p->setPerspective(1, PitchViewEntry{1, "front"});
        EXPECT_EQ(p->get_angle(), c.direction) << c.heading;
        EXPECT_EQ(p->data().angle, c.direction);
        // Each direction symbol stands at its own registration offset.
        static const double offsets[8][2] = {{-19, -84},      {-18.55, -82.65}, {-28, -77.65},   {-18, -83.75},
                                             {-16.65, -85.4}, {-25.95, -82.6},  {-18.8, -76.95}, {-32.8, -80.95}};
        // Looked up again on each pass, because the visible sprite may differ from one direction
        // to the next.
        const auto sprite = shown(*p);
        ASSERT_TRUE(sprite);
        EXPECT_NEAR(sprite->x(), offsets[c.direction][0], 1e-9);
        EXPECT_NEAR(sprite->y(), offsets[c.direction][1], 1e-9);
    }
}

TEST_F(Players, FacesTurnThePitchHeadingIntoAScreenHeadingAndTopDownViewsShowTheToken) {
    auto p = place(Player::create(playerRecord()));
    struct Case {
        int fieldId;
        const char* face;
        double pitchHeading;
        double angle;
        bool token;
    };
    // On "horizRight" a pitch heading of 180 gives direction 2, the sector that starts at 90. On
    // "horizLeft" a heading of 60 gives 0. Token views report 8, a value outside the eight
    // directions, whatever the heading. Field 50 shows the token even with the "front" face.
    for (const Case& c : {Case{1, "front", 90, 2, false}, {1, "horizRight", 180, 2, false},
                          {1, "horizLeft", 60, 0, false}, {36, "front", 90, 2, false}, {37, "overheadFront", 90, 8, true},
                          {49, "overheadFront", 0, 8, true}, {50, "front", 0, 8, true}}) {
        p->set_currAngle(c.pitchHeading);
        p->setPerspective(c.fieldId, PitchViewEntry{c.fieldId, c.face});
        EXPECT_EQ(p->get_angle(), c.angle) << c.fieldId << " " << c.face;
        EXPECT_EQ(p->isOverHead(), c.token);
        // The token is recognised by its part named "base"; the upright sprites have no such part
        // at this level.
        EXPECT_EQ(base::PitchObject::partOf(p->combinedPlayer->getChildAt(0), "base") != nullptr, c.token);
    }
}

// The substitute gets a heading and a top-down view that would make a player a token, and is then
// selected, which would show a player's controls.
TEST_F(Players, SubstitutesAreNeverTurnedTokenisedOrGivenControls) {
    auto sub = place(Player::create(playerRecord("subPlayer")));
    sub->set_currAngle(200);
    sub->setPerspective(40, PitchViewEntry{40, "overheadFront"});
    EXPECT_EQ(base::PitchObject::partOf(shown(*sub), "base"), nullptr) << "no token";
    EXPECT_EQ(sub->combinedPlayer->rotation(), 0);
    EXPECT_TRUE(commands.empty());
    sub->set_isSelected(true);
    EXPECT_FALSE(sub->playerRotater->visible());
    EXPECT_FALSE(sub->controlsHolder->visible());
}

TEST_F(Players, KitStripesAndSkinAreTintedOnTheNamedPartsAndReachThePixels) {
    auto record = playerRecord();
    record->shirtCol = 0x0000FF;
    // The value 2 selects the vertical stripes, so the horizontal ones must be hidden.
    record->stripes = 2;
    record->stripesColor = 0xFF0000;
    record->shortsCol = 0x00FF00;
    record->skinTone = 0x9C663E;
    record->gender = 2;
    // Drawn at double size so that small parts, such as the skin, still cover enough pixels for
    // the colour count below.
    record->scale = 2;
    auto p = place(Player::create(record), 240, 220);
    const auto sprite = shown(*p);
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite, p->combinedPlayer->getChildAt(1)) << "the female half";
    EXPECT_EQ(base::PitchObject::partOf(sprite, "shirt/base")->colorTransform().color(), 0x0000FFu);
    EXPECT_TRUE(base::PitchObject::partOf(sprite, "shirt/vstripes")->visible());
    EXPECT_FALSE(base::PitchObject::partOf(sprite, "shirt/hstripes")->visible());
    EXPECT_EQ(base::PitchObject::partOf(sprite, "skin_1")->colorTransform().color(), 0x9C663Eu);

    const auto image = app->renderFrame();
    // Checks the rendered picture too, since a tint set on a part that is covered or hidden would
    // pass the checks above. The colours carry an opaque alpha byte; 6 is the tolerance per
    // comparison.
    for (uint32_t colour : {0xFF0000FFu, 0xFFFF0000u, 0xFF00FF00u, 0xFF9C663Eu})
        EXPECT_GT(platform::countPixels(image, colour, 6), 4) << std::hex << colour;
}

TEST_F(Players, ActionsStepWithinEachKindsRange) {
    auto player = place(Player::create(playerRecord()));
    auto keeper = place(Goalkeeper::create());
    platform::MouseEvent click(platform::MouseEvent::CLICK);
    struct Case {
        std::shared_ptr<PlayerBase> who;
        int from;
        bool next;
        int expected;
    };
    // Players have 8 actions and keepers 10. Stepping wraps from the last to 1 and from 1 back to
    // the last. Action 0 stands outside that cycle: forward gives 1, but backward gives -1 without
    // wrapping.
    for (const Case& c : {Case{player, 1, false, 8}, {player, 8, true, 1}, {player, 0, false, -1}, {player, 0, true, 1},
                          {keeper, 10, true, 1}, {keeper, 8, true, 9}, {keeper, 1, false, 10}}) {
        c.who->set_currAction(c.from);
        commands.clear();
        // For figures the angle buttons step the action, so the command raised is an action
        // command and not an angle command.
        c.next ? c.who->nextAngle(click) : c.who->prevAngle(click);
        ASSERT_EQ(commands.size(), 1u);
        auto& command = dynamic_cast<SetPlayerActionCommand&>(*commands[0]);
        EXPECT_EQ(command.action, c.expected);
        command.commit();
        EXPECT_EQ(c.who->get_currAction(), c.expected);
        command.rollback();
        EXPECT_EQ(c.who->get_currAction(), c.from);
    }
}

TEST_F(Players, TheSwitchTogglesTheModeWithoutACommand) {
    auto p = place(Player::create(playerRecord()));
    p->set_isSelected(true);
    int canvasPresses = 0;
    canvas->addEventListener(platform::MouseEvent::MOUSE_DOWN, [&] { ++canvasPresses; });
    // Kept as a pointer, so that after switching there and back the test can tell the same sprite
    // from a rebuilt one.
    const auto normal = shown(*p);
    press(*p->switchControl);
    EXPECT_EQ(p->get_currentSwitch(), 2);
    EXPECT_NE(shown(*p), normal);
    press(*p->switchControl);
    EXPECT_EQ(p->get_currentSwitch(), 1);
    EXPECT_EQ(shown(*p), normal) << "the clips are kept between compositions";
    EXPECT_TRUE(commands.empty());
    // The switch keeps its presses to itself; they do not travel on to the canvas.
    EXPECT_EQ(canvasPresses, 0);
}

TEST_F(Players, TheRotatorTurnsTheFigureAndRecordsEveryDirectionChange) {
    auto p = place(Player::create(playerRecord()), 200, 200);
    // The ring's right side, clear of the figure.
    const auto grip = [&] {
        // Aims at a point 24 units to the right in the rotator's own coordinates. The fixture's
        // press() would hit the centre, where the figure is.
        const auto ring = p->playerRotater->localToGlobal({24, 0});
        app->input().mouseDown(ring.x, ring.y);
    };
    grip();
    EXPECT_TRUE(commands.empty()) << "an unselected figure ignores the rotator";
    p->set_isSelected(true);
    const auto origin = at(*p);
    struct Case {
        double dx, dy, heading;
        int direction;
    };
    grip();
    // The heading is 0 straight down and grows anticlockwise on screen: right is 90, up is 180,
    // left is 270. Straight down is reported as 360, which still falls into direction 0.
    for (const Case& c : {Case{0, 60, 360, 0}, {60, 0, 90, 2}, {0, -60, 180, 4}, {-60, 0, 270, 6}}) {
        app->input().mouseMove(origin.x + c.dx, origin.y + c.dy);
        EXPECT_NEAR(*p->get_currAngle(), c.heading, 1e-9);
        // The heading follows the pointer at once, but the direction changes through a command, so
        // the commands are committed before get_angle is read.
        commitAll();
        EXPECT_EQ(p->get_angle(), c.direction);
    }
    app->input().mouseUp(origin.x - 60, origin.y);
    EXPECT_FALSE(p->isRotating);
    app->input().mouseMove(origin.x + 60, origin.y);
    EXPECT_NEAR(*p->get_currAngle(), 270, 1e-9) << "released";

    // Disposal during a drag leaves nothing bound to the stage.
    grip();
    // Fatal if the drag did not start, because the disposal check below would then prove nothing.
    ASSERT_TRUE(p->isRotating);
    p->dispose();
    canvas->removeChild(p);
    // The canvas has let go already, so once the local pointer is reset, a listener left on the
    // stage would be what keeps the figure alive.
    std::weak_ptr<PlayerBase> weak = p;
    p.reset();
    // Drops commands left from the drag, so that the final check counts only what the moves after
    // disposal raise.
    commands.clear();
    app->input().mouseMove(origin.x + 60, origin.y);
    app->input().mouseUp(origin.x + 60, origin.y);
    EXPECT_TRUE(weak.expired());
    EXPECT_TRUE(commands.empty());
}

TEST_F(Players, NameEditingSendsOneOneLineEventAndEnterEndsIt) {
    auto p = place(Player::create(playerRecord()));
    std::vector<std::string> names;
    canvas->addEventListener(events::RightPanelEvent::CHANGE_PLAYER_NAME, [&](platform::Event& e) {
        const auto& data = static_cast<events::RightPanelEvent&>(e).data;
        // any_cast needs the exact type stored, so the event must carry a pointer to the base
        // record; a pointer to a player record would throw.
        const auto record = std::any_cast<std::shared_ptr<editor::editor::data::ObjectData>>(data);
        EXPECT_EQ(record->type, "player");
        names.push_back(*record->playerName);
    });
    app->stage().setFocus(p->textName);
    p->textName->setText("Ana\r\nB\nC");  // pasted lines
    // Moves the caret to the end so that the typed character is appended. setText sends no event
    // itself, and the typed character triggers the single one.
    p->textName->setSelection(p->textName->length(), p->textName->length());
    app->input().typeText("!");
    ASSERT_EQ(names.size(), 1u);
    // A carriage return with line feed becomes one space, not two, and a lone line feed becomes
    // one space as well.
    EXPECT_EQ(names.back(), "Ana B C!");
    EXPECT_EQ(p->textName->text(), "Ana B C!");
    EXPECT_EQ(p->get_playerName(), "") << "the figure's name changes through the editor's command";
    app->input().keyDown(SDLK_RETURN);
    EXPECT_EQ(app->stage().focus(), nullptr);
}

TEST_F(Players, LabelsFollowLanguageSwitchesAndDisposedObjectsAreNeverReached) {
    // Installed before the figures are made, because they register their label callbacks on
    // creation and would otherwise miss this catalogue.
    pitch_test::FakeLanguage language;
    auto a = place(Player::create(playerRecord()));
    auto b = place(Goalkeeper::create());
    auto gone = place(Player::create(playerRecord()));
    // Disposal has to remove its two callbacks. If they stayed, the switch below would translate
    // this label too, and the count at the end would be 6.
    gone->dispose();
    language.switchTo({{"10072", "Größe"}, {"9951", "Aktion"}});
    for (const std::shared_ptr<PlayerBase>& p : {std::shared_ptr<PlayerBase>(a), std::shared_ptr<PlayerBase>(b)}) {
        EXPECT_EQ(p->textSize->text(), "Größe");
        EXPECT_EQ(p->textAction->text(), "Aktion");
    }
    EXPECT_EQ(gone->textSize->text(), "Size");
    EXPECT_EQ(language.callbacks.size(), 4u) << "two registrations per live figure";
}
