/*
 * Exercises the players section: its colour dots, stripe toggles, name field, gender buttons and
 * previews, for the outfield and the goalkeeper group. A change made in a group is checked in up
 * to three places: the preview figure, the shared defaults record, and the event that reaches the
 * panel. Which of them change depends on whether a player on the pitch is being followed. The
 * defaults are a process-wide singleton, so the fixture saves the three records before building
 * the section and restores them at the end.
 */
#include "RightMenuStage.h"
#include "language/LanguageManager.h"
#include "store/Store.h"

#include <nlohmann/json.hpp>

#include "common/ui/ColorPicker.h"
#include "components/editor/players/Goalkeeper.h"
#include "components/editor/players/Player.h"
#include "components/editor/players/PlayerSettingDefaults.h"
#include "editor/editor/data/PlayerData.h"
#include "platform/ColorTransform.h"
#include "platform/KeyboardEvent.h"
#include "platform/Stage.h"
#include "rightmenu/PlayersSlideIn.h"

#include <SDL2/SDL_keycode.h>

namespace {

using components::editor::players::PlayerSettingDefaults;
using editor::editor::data::ObjectData;
using editor::editor::data::PlayerData;
using events::RightPanelEvent;
using rightmenu::PlayersSlideIn;
using rightmenu::players::PlayerOptionsGroup;

// Member order matters: saved is filled before section is created, so the copies hold the records
// as they were before the section could touch them.
struct PlayersSection : rightmenu_test::RightMenuStage {
    using RecordPtr = components::editor::DefaultsRecordPtr;
    PlayerSettingDefaults& defaults = PlayerSettingDefaults::getInstance();
    std::array<RecordPtr, 3> saved = {copy(defaults.playerDefaults), copy(defaults.goalkeeperDefaults),
                                      copy(defaults.subPlayerDefaults)};
    std::shared_ptr<PlayersSlideIn> section = PlayersSlideIn::create(300, 500);

    PlayersSection() {
        panel->addChild(section);
        section->set_label("Players");
    }
    // Puts the saved records back in the singleton, so colours, stripes and gender picked in one
    // case do not become the starting kit of the next.
    ~PlayersSection() override {
        defaults.playerDefaults = saved[0];
        defaults.goalkeeperDefaults = saved[1];
        defaults.subPlayerDefaults = saved[2];
    }
    // Copies the record itself and not just the pointer; a shared pointer would show later edits
    // made in place, and the saved state would be lost.
    static RecordPtr copy(const RecordPtr& r) { return std::make_shared<components::editor::DefaultsRecord>(*r); }

    // What a colour dot does when the coach commits a colour in its panel.
    static void pick(PlayerOptionsGroup& group, const std::string& part, std::uint32_t color) {
        const auto& picker = group.dot(part).colorPicker();
        picker->set_color(color);
        picker->dispatchEvent(RightPanelEvent(RightPanelEvent::CHANGE_OBJECT_COLOR));
    }
    // An empty result means there is no figure or no child of that name. It compares unequal to
    // any colour, so a missing part fails the expectation instead of dereferencing null.
    static std::optional<std::uint32_t> tintOf(const PlayerOptionsGroup& group, const std::string& part) {
        const auto figure = std::dynamic_pointer_cast<platform::DisplayObjectContainer>(group.currentFigure());
        const auto child = figure ? figure->getChildByName(part) : nullptr;
        if (!child) return std::nullopt;
        return child->colorTransform().color();
    }
    // Gives -1 for a value that cannot be read as a number, which keeps it apart from 0, a valid
    // stripe choice and a valid colour.
    static std::int32_t keyOf(const RecordPtr& record, const char* key) {
        return drill::toInt(components::editor::valueOf(*record, key)).value_or(-1);
    }
    // How many pixels of the frame inside the object's bounds show exactly that colour.
    int pixelsOf(const platform::DisplayObject& object, std::uint32_t color) {
        const auto image = frame();
        // Bounds are taken relative to the stage so that they line up with the rendered frame. The
        // match is exact, so blended edge pixels do not count and callers compare with a modest
        // lower limit instead of a full area.
        const auto b = object.getBounds(&stage);
        int n = 0;
        for (int y = static_cast<int>(b.y); y < static_cast<int>(b.y + b.height); ++y)
            for (int x = static_cast<int>(b.x); x < static_cast<int>(b.x + b.width); ++x)
                if (rgb(image, x, y) == color) ++n;
        return n;
    }
    // Needs a last event that carries an ObjectData pointer: back() must not be called on an empty
    // list, and any_cast throws for another payload type. The result is null if the object is not
    // a PlayerData.
    std::shared_ptr<PlayerData> lastPlayerRecord() const {
        return std::dynamic_pointer_cast<PlayerData>(std::any_cast<std::shared_ptr<ObjectData>>(received.back().data));
    }
};

TEST_F(PlayersSection, KitPicksTintThePreviewAndWriteTheDefaultsOnlyWhileNoPlayerIsFollowed) {
    using components::editor::players::Player;
    auto& outfield = *section->playerOptionsGroup;
    frame("players-section");
    EXPECT_EQ(outfield.dot("shirt").colorPicker()->get_color(), 0x0000FFu);
    EXPECT_EQ(outfield.dot("skin").colorPicker()->get_color(), 0xFF9966u);
    EXPECT_EQ(outfield.dot("socks").colorPicker()->get_type(), "player.socks.color");
    pick(outfield, "shirt", 0xFF0000);
    pick(outfield, "skin", 0x8D5524);
    EXPECT_EQ(tintOf(outfield, "shirt"), 0xFF0000u);
    EXPECT_EQ(tintOf(outfield, "skin_1"), 0x8D5524u);
    // A shirt pick must stay with the shirt and not spill over to another part of the figure.
    EXPECT_NE(tintOf(outfield, "shorts"), 0xFF0000u);
    EXPECT_EQ(keyOf(defaults.playerDefaults, "shirtColor"), 0xFF0000);
    EXPECT_EQ(received.back().type, RightPanelEvent::CHANGE_OBJECT_COLOR) << "the pick goes on to the editor";
    EXPECT_EQ(Player::create()->get_shirt(), 0xFF0000) << "a new player takes the changed defaults";

    // A followed player: its kit in the dots; a pick tints the preview and leaves the defaults.
    auto followed = Player::create();
    // Green differs from the red now in the defaults, so the dot can show it only if the group
    // reads the followed player.
    followed->set_shirt(0x00FF00);
    followed->set_playerNameVisible(false);
    outfield.onPitchObjectSelection(followed);
    EXPECT_EQ(outfield.dot("shirt").colorPicker()->get_color(), 0x00FF00u);
    EXPECT_FALSE(outfield.get_showPlayerName());
    pick(outfield, "shirt", 0x123456);
    EXPECT_EQ(tintOf(outfield, "shirt"), 0x123456u);
    // Still the red picked before the selection; the 0x123456 pick reached the preview but not the
    // record.
    EXPECT_EQ(keyOf(defaults.playerDefaults, "shirtColor"), 0xFF0000);
    section->goalkeeperOptionsGroup->onPitchObjectSelection(followed);
    EXPECT_EQ(section->goalkeeperOptionsGroup->dot("shirt").colorPicker()->get_color(), 0xFFFF02u)
        << "not its kind: the goalkeeper group stays on its defaults";

    // Null means nothing is selected. The group goes back to the defaults, so red returns in dot
    // and preview, and neither the player's green nor the later 0x123456 remains.
    outfield.onPitchObjectSelection(nullptr);
    EXPECT_EQ(outfield.dot("shirt").colorPicker()->get_color(), 0xFF0000u);
    EXPECT_EQ(tintOf(outfield, "shirt"), 0xFF0000u);
    EXPECT_TRUE(outfield.get_showPlayerName());
    EXPECT_EQ(outfield.nameTextField()->text(), "name") << "the placeholder after a deselection";
}

// First opening, before any player was placed or selected: each preview wears the kit its dots show, in the
// figure the record's gender chooses, and the records are only read.
TEST_F(PlayersSection, PreviewsWearTheirDefaultsFromTheFirstOpening) {
    for (const auto& group : {section->playerOptionsGroup, section->goalkeeperOptionsGroup}) {
        SCOPED_TRACE(group->getOptionsPlayerType());
        // A copy by value, since comparing the record with itself through the pointer could not
        // reveal a write.
        const auto before = *group->getDefaults();
        for (const char* part : {"shirt", "shorts", "socks", "skin"}) {
            SCOPED_TRACE(part);
            // The figure's child for skin is named skin_1, while the dot is called skin; the other
            // three parts use one name for both.
            EXPECT_EQ(tintOf(*group, part == std::string("skin") ? "skin_1" : part),
                      group->dot(part).colorPicker()->get_color());
        }
        EXPECT_EQ(*group->getDefaults(), before);
    }
    const auto& figure = *section->playerOptionsGroup->currentFigure();
    EXPECT_GT(pixelsOf(figure, section->playerOptionsGroup->dot("shirt").colorPicker()->get_color()), 20)
        << "the shirt shows in its colour on the screen";
}

TEST_F(PlayersSection, StripeTogglesActAsAGroupExceptForGoalkeepers) {
    auto& outfield = *section->playerOptionsGroup;
    // The constant's value is 2, as the record and the defaults show below, and the toggles are
    // looked up by that same number.
    clickOn(*outfield.stripeToggle(PlayerSettingDefaults::SHIRT_V_STRIPES));
    ASSERT_FALSE(received.empty());
    EXPECT_EQ(received.back().type, RightPanelEvent::CHANGE_PLAYER_STRIPES);
    EXPECT_EQ(lastPlayerRecord()->stripes, 2);
    EXPECT_EQ(lastPlayerRecord()->type, "player");
    EXPECT_EQ(keyOf(defaults.playerDefaults, "stripes"), 2);
    for (const auto stripes : {0, 1, 2})
        EXPECT_EQ(outfield.stripeToggle(stripes)->get_selected(), stripes == 2) << stripes;
    const auto figure = std::dynamic_pointer_cast<platform::DisplayObjectContainer>(outfield.currentFigure());
    EXPECT_TRUE(figure->getChildByName("vstripes")->visible());
    EXPECT_FALSE(figure->getChildByName("hstripes")->visible());
    clickOn(*outfield.stripeToggle(PlayerSettingDefaults::SHIRT_V_STRIPES));
    EXPECT_TRUE(outfield.stripeToggle(2)->get_selected()) << "a click on the chosen one keeps it";
    // 3 matches none of the toggles 0, 1 and 2, so the whole group ends up unselected.
    outfield.toggleStripeControls(3);
    for (const auto stripes : {0, 1, 2}) EXPECT_FALSE(outfield.stripeToggle(stripes)->get_selected());

    auto& keeper = *section->goalkeeperOptionsGroup;
    // The toggles' parent is what gets hidden, which takes the whole row away for goalkeepers.
    EXPECT_FALSE(keeper.stripeToggle(2)->parent()->visible());
    EXPECT_EQ(keeper.getColorPickerType("stripes"), "goalkeeper.stripes.color");
    EXPECT_EQ(keeper.getColorPickerType("hat"), "");
    // The stripe setters are called directly because the goalkeeper has no visible control to
    // click; neither call may alter the goalkeeper record.
    const auto before = keyOf(defaults.goalkeeperDefaults, "stripesColor");
    keeper.changeStripesColor(0x00FF00);
    keeper.showHideStripes(2);
    EXPECT_EQ(keyOf(defaults.goalkeeperDefaults, "stripesColor"), before);
    EXPECT_EQ(keyOf(defaults.goalkeeperDefaults, "stripes"), 0);
}

TEST_F(PlayersSection, TheNameFieldReportsFocusWhileNamesAreShownAndReturnEndsEditing) {
    auto& outfield = *section->playerOptionsGroup;
    const auto& field = outfield.nameTextField();
    stage.setFocus(field);
    EXPECT_EQ(field->text(), "") << "the placeholder makes room";
    EXPECT_TRUE(field->border());
    EXPECT_EQ(received.back().type, RightPanelEvent::PLAYER_TEXT_FIELD_FOCUS_IN);
    // The name is reported while typing, before the field loses focus, and the last record holds
    // the complete text.
    input.typeText("Ana");
    EXPECT_EQ(received.back().type, RightPanelEvent::CHANGE_PLAYER_NAME);
    EXPECT_EQ(lastPlayerRecord()->playerName, "Ana");
    // Return clears the stage focus, and that in turn sends the focus-out event and removes the
    // border.
    input.keyDown(SDLK_RETURN);
    EXPECT_EQ(stage.focus(), nullptr);
    EXPECT_EQ(received.back().type, RightPanelEvent::PLAYER_TEXT_FIELD_FOCUS_OUT);
    EXPECT_EQ(field->text(), "Ana") << "a typed name stays";
    EXPECT_FALSE(field->border());

    // Names switched off: focus changes report nothing, the field is display-only.
    received.clear();
    clickOn(*outfield.nameSwitch());
    app->runFrames(20);
    // Counted after twenty further frames, so an extra event arriving late would be noticed too.
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].type, RightPanelEvent::SHOW_HIDE_PLAYER_NAME);
    EXPECT_EQ(lastPlayerRecord()->name, false);
    // The fallback of true makes an unreadable value fail here, so only a stored false passes.
    EXPECT_FALSE(drill::toBool(components::editor::valueOf(*defaults.playerDefaults, "name")).value_or(true));
    EXPECT_EQ(field->alpha(), 0.5);
    // The focus goes in and out once; the count must stay at the single event from the switch.
    stage.setFocus(field);
    stage.setFocus(nullptr);
    EXPECT_EQ(received.size(), 1u);
}

// The name field's placeholder takes the language chosen later, as the panel's titles do; a typed name stays.
TEST_F(PlayersSection, ThePlaceholderFollowsTheLanguageAndATypedNameStays) {
    auto& outfield = *section->playerOptionsGroup;
    auto& keeper = *section->goalkeeperOptionsGroup;
    EXPECT_EQ(outfield.nameTextField()->text(), "name");
    // The two groups cover both cases under one language change: outfield keeps its placeholder,
    // the keeper holds a name.
    keeper.nameTextField()->setText("Ana");
    {
        // Offered and switched to as the settings do it: the panel's language updates stay registered.
        const auto store = store::Store::get_instance();
        // EN has no translations of its own, so going back to it later must bring the built-in
        // placeholder; DE replaces key 59 alone.
        store->put(language::LanguageManager::LANGUAGES_KEY,
                   nlohmann::ordered_json::parse(R"([{"Id":1,"Code":"EN","Translations":[]},
                                                     {"Id":2,"Code":"DE","Translations":[{"Key":"59","Value":"Name"}]}])"));
        const auto manager = language::LanguageManager::getInstance();
        manager->loadFallback();
        manager->loadMessages("DE");
        EXPECT_EQ(outfield.nameTextField()->text(), "Name");
        EXPECT_EQ(keeper.nameTextField()->text(), "Ana");
        stage.setFocus(outfield.nameTextField());
        EXPECT_EQ(outfield.nameTextField()->text(), "") << "the new placeholder makes room as the old one did";
        // Leaving the field empty restores the current placeholder, which must now be the German
        // one.
        stage.setFocus(nullptr);
        EXPECT_EQ(outfield.nameTextField()->text(), "Name");
        manager->loadMessages("EN");
        EXPECT_EQ(outfield.nameTextField()->text(), "name");
        // The store outlives this case, so the language list is taken out again.
        store->remove(language::LanguageManager::LANGUAGES_KEY);
    }
}

TEST_F(PlayersSection, AGenderPickReachesBothGroupsBeforeTheEditor) {
    auto& outfield = *section->playerOptionsGroup;
    auto& keeper = *section->goalkeeperOptionsGroup;
    // Kept to compare with later: a gender change swaps the figure object and hides this one.
    const auto male = outfield.currentFigure();
    pick(outfield, "shirt", 0xE01010);
    EXPECT_GT(pixelsOf(*outfield.preview(), 0xE01010), 50) << "the male shirt, tinted";
    // The listener runs while the event is passing the panel, so it sees the state an editor
    // listening there would see. The figure must already have been exchanged by then.
    panel->addEventListener(RightPanelEvent::CHANGE_PLAYER_GENDER,
                            [&] { EXPECT_NE(outfield.currentFigure(), male) << "the groups changed first"; });
    clickOn(*section->playersHeader()->button(PlayerSettingDefaults::PLAYER_FEMALE_GENDER));
    EXPECT_EQ(lastPlayerRecord()->gender, 2);
    EXPECT_EQ(lastPlayerRecord()->type, "player");
    EXPECT_EQ(keyOf(defaults.playerDefaults, "gender"), 2);
    // One pick writes both records, although the event itself describes an outfield player.
    EXPECT_EQ(keyOf(defaults.goalkeeperDefaults, "gender"), 2);
    EXPECT_FALSE(male->visible());
    EXPECT_TRUE(keeper.currentFigure()->visible());
    // Button 1, the gender no longer chosen, is dimmed to half.
    EXPECT_EQ(section->playersHeader()->button(1)->alpha(), 0.5);
    frame("players-female");
    EXPECT_GT(pixelsOf(*outfield.preview(), 0xE01010), 50) << "the female figure wears the defaults' shirt";

    // Emptied so that the click on the preview can be shown to send exactly one event.
    received.clear();
    clickOn(*outfield.preview());
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].type, RightPanelEvent::ADD_OBJECT_TO_PITCH);
    EXPECT_EQ(std::any_cast<std::shared_ptr<ObjectData>>(received[0].data)->type, "player");

    section->resize(340, 500);
    // The group is 40 narrower than the section: 340 - 40 = 300.
    EXPECT_EQ(outfield.width(), 300);
    EXPECT_EQ(section->playersHeader()->height(), 32);
}

} // namespace
