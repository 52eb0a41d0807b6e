/*
 * Triggers a colour pick or a stroke choice in three menu sections and reads the matching default
 * from inside a listener on the panel above them. The value seen at that moment shows whether the
 * section had already stored it when the event arrived. All three kinds of defaults are shared
 * singletons, so the fixture copies them before it creates the sections and restores them
 * afterwards.
 */
#include "RightMenuStage.h"

#include "common/ui/ColorPicker.h"
#include "components/editor/equipments/EquipmentSettingDefaults.h"
#include "components/editor/players/PlayerSettingDefaults.h"
#include "components/editor/tools/ToolSettingDefaults.h"
#include "rightmenu/EquipmentSlideIn.h"
#include "rightmenu/PlayersSlideIn.h"
#include "rightmenu/ToolsSlideIn.h"

#include <functional>

namespace {

using components::editor::DefaultsRecord;
using components::editor::equipments::EquipmentSettingDefaults;
using components::editor::players::PlayerSettingDefaults;
using components::editor::tools::ToolSettingDefaults;
using events::RightPanelEvent;

// The editor hears a section's event only after the section has handled it: when a pick or a stroke reaches the
// panel, the defaults a new object takes already hold the new value.
struct EventOrder : rightmenu_test::RightMenuStage {
    // Held by value: a copied pointer would follow the changes that the cases make to the live
    // record.
    DefaultsRecord savedEquipment = *EquipmentSettingDefaults::getInstance().get_defaults();
    DefaultsRecord savedTools = *ToolSettingDefaults::getInstance().get_defaults();
    // Must stay above savedPlayers, whose initialiser reads through this reference; members are
    // initialised in the order of their declaration.
    PlayerSettingDefaults& players = PlayerSettingDefaults::getInstance();
    DefaultsRecord savedPlayers = *players.playerDefaults;

    std::shared_ptr<rightmenu::EquipmentSlideIn> equipment = rightmenu::EquipmentSlideIn::create(300, 550);
    std::shared_ptr<rightmenu::ToolsSlideIn> tools = rightmenu::ToolsSlideIn::create(300, 500);
    std::shared_ptr<rightmenu::PlayersSlideIn> playersSection = rightmenu::PlayersSlideIn::create(300, 500);

    EventOrder() {
        // The casts give the three pointers one common type, which the braced list needs.
        for (const auto& section : {std::static_pointer_cast<platform::Sprite>(equipment),
                                    std::static_pointer_cast<platform::Sprite>(tools),
                                    std::static_pointer_cast<platform::Sprite>(playersSection)})
            panel->addChild(section);
        tools->setX(300); // clicked, so it must not lie under the others
    }
    ~EventOrder() override {
        // Each saved record goes back as a new object, so the singletons hold nothing that belongs
        // to the fixture.
        EquipmentSettingDefaults::getInstance().setDefaults(std::make_shared<DefaultsRecord>(savedEquipment));
        ToolSettingDefaults::getInstance().setDefaults(std::make_shared<DefaultsRecord>(savedTools));
        players.playerDefaults = std::make_shared<DefaultsRecord>(savedPlayers);
    }

    // Sets the colour first, because the handlers of the event read it from the picker while the
    // event is being dispatched.
    static void commit(const std::shared_ptr<common::ui::ColorPicker>& picker, std::uint32_t color) {
        picker->set_color(color);
        picker->dispatchEvent(RightPanelEvent(RightPanelEvent::CHANGE_OBJECT_COLOR));
    }
};

TEST_F(EventOrder, TheSectionHandlesItsEventBeforeThePanelHearsIt) {
    // act triggers the event from within a section, and defaultNow reads the default that the
    // event should have changed. expected differs from the value before the act; for the disc that
    // is 0xFF0000 against 0x0000FF.
    struct Case {
        const char* name;
        const char* type;
        std::function<void()> act;
        std::function<drill::Value()> defaultNow;
        drill::Value expected;
    };
    // No pitch object is selected in this test, so the colour picks go into the defaults. The
    // stroke case clicks the third sample, which stands for a thickness of 3.
    const Case cases[] = {
        {"equipment colour", RightPanelEvent::CHANGE_OBJECT_COLOR,
         [&] { commit(equipment->dotOf("disc")->colorPicker(), 0x0000FF); },
         [] { return components::editor::valueOf(*EquipmentSettingDefaults::getInstance().get_defaults(), "discColor"); },
         drill::Value(0x0000FF)},
        {"player kit colour", RightPanelEvent::CHANGE_OBJECT_COLOR,
         [&] { commit(playersSection->playerOptionsGroup->dot("shirt").colorPicker(), 0x00FF00); },
         [&] { return components::editor::valueOf(*players.playerDefaults, "shirtColor"); }, drill::Value(0x00FF00)},
        {"line stroke", RightPanelEvent::CHANGE_PEN_LINE_STROKE,
         [&] { clickOn(*tools->strokeRow()->items[2]->displayObject); },
         [] { return components::editor::valueOf(*ToolSettingDefaults::getInstance().get_defaults(), "lineStroke"); },
         drill::Value(3.0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<drill::Value> seen;
        // The default is read during the event. Reading it after act() would also pass if the
        // section stored the value too late.
        const auto listener = panel->addEventListener(c.type, [&](platform::Event&) { seen.push_back(c.defaultNow()); });
        c.act();
        // The listener refers to this round's seen, and the first two cases share an event type,
        // so it has to go before the next round. It is removed ahead of the assertion, which can
        // leave the test early.
        panel->removeEventListener(c.type, listener);
        ASSERT_EQ(seen.size(), 1u) << "one event bubbles past the section to the panel";
        // Compared as numbers, so a default stored as an integer and one stored as a double are
        // equal when their values are.
        EXPECT_EQ(drill::toDouble(seen[0]), drill::toDouble(c.expected));
    }
}

} // namespace
