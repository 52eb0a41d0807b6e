/*
 * Shared base for the right-menu cases: it sets up a stage, loads the symbol libraries from the
 * build folder and turns events reaching the panel into a list. A fixture derives from it, adds
 * its section to panel, acts through clickOn or input, and reads received in order of arrival.
 * Cases clear received themselves when they want to count from a certain point.
 */
#pragma once

#include "common/UiStage.h"
#include "common/ui/Shell.h"
#include "events/RightPanelEvent.h"
#include "platform/Assets.h"
#include "platform/EventLog.h"
#include "support/ScopedHook.h"

#include <any>
#include <filesystem>
#include <string>
#include <vector>

namespace rightmenu_test {

// A tall headless stage with the program's symbol libraries (registered for the rest of the program), and a holder
// above the sections that stands in for the right panel: it records every right-panel event that reaches it.
struct RightMenuStage : uitest::UiStage {
    // Data is held by value, but target is a plain pointer that owns nothing, so it may be used
    // only while that dispatcher is alive.
    struct Received {
        std::string type;
        std::any data;
        platform::EventDispatcher* target;
    };

    std::shared_ptr<platform::Sprite> panel = show(platform::Sprite::create());
    std::shared_ptr<platform::Sprite> overlay = show(platform::Sprite::create());
    platform::EventLog log;
    std::vector<Received> received;
    // Declared after overlay, and therefore destroyed before it, because the lambda hands out this
    // stage's overlay.
    const testsupport::ScopedHook overlayLayer{common::ui::Shell::contentAlignedOverlay, [this] { return overlay; }};

    // Only the types listed here are recorded. An event of a new type has to be added, or an
    // expectation that received is empty says nothing about it.
    static constexpr const char* kTypes[] = {
        events::RightPanelEvent::CHANGE_PLAYER_STRIPES,
        events::RightPanelEvent::CHANGE_PLAYER_GENDER,
        events::RightPanelEvent::CHANGE_OBJECT_COLOR,
        events::RightPanelEvent::ADD_OBJECT_TO_PITCH,
        events::RightPanelEvent::SHOW_HIDE_PLAYER_NAME,
        events::RightPanelEvent::SHOW_HIDE_PLAYER_SHADOW,
        events::RightPanelEvent::CHANGE_PLAYER_NAME,
        events::RightPanelEvent::PLAYER_TEXT_FIELD_FOCUS_IN,
        events::RightPanelEvent::PLAYER_TEXT_FIELD_FOCUS_OUT,
        events::RightPanelEvent::CHANGE_PEN_LINE_STROKE,
        events::RightPanelEvent::CHANGE_PEN_ARROW_STROKE,
        events::RightPanelEvent::CHANGE_TEXT_SIZE,
        events::RightPanelEvent::CHANGE_TEXT_ALIGN,
        events::RightPanelEvent::CHANGE_TEXT_BOLD_STYLE,
        events::RightPanelEvent::CHANGE_TEXT_ITALIC_STYLE,
        events::RightPanelEvent::CHANGE_TEXT_UNDERLINE_STYLE,
        events::RightPanelEvent::DRAW_LINE,
        events::RightPanelEvent::DRAW_FORMATION,
    };

    RightMenuStage() {
        input.resize(600, 900);
        for (const char* library : {"assets", "items", "tools", "players"})
            platform::Assets::registerLibrary(library,
                                              (std::filesystem::path(VELLORA_BUILD_DIR) / "lib" / library).string());
        panel->setName("panel");
        std::vector<std::string> types(std::begin(kTypes), std::end(kTypes));
        log.attach(*panel, types, false);
        for (const auto& type : types)
            panel->addEventListener(type, [this](platform::Event& e) {
                // A cast to a reference throws if an event with one of these types is not a
                // RightPanelEvent, so a wrong class is not recorded silently.
                const auto& event = dynamic_cast<events::RightPanelEvent&>(e);
                received.push_back({event.type(), event.data, event.target()});
            });
    }

    // A click in the middle of a display object.
    void clickOn(const platform::DisplayObject& object) {
        // Bounds are in stage coordinates, as the input expects; an object at x 10 and 40 wide is
        // clicked at x 30.
        const auto bounds = object.getBounds(&stage);
        input.click(bounds.x + bounds.width / 2, bounds.y + bounds.height / 2);
    }
};

} // namespace rightmenu_test
