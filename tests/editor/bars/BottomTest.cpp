/*
 * Drives the editor's bottom bar with simulated mouse input on the shared test stage. The bar
 * calls its owner, here RecordingScene, which logs each call and hangs the requested drop on the
 * overlay; the drop's slider events are then heard on that overlay, and button clicks on the bar
 * itself. Tests compare the owner's log with the fixture's event list, both kept in order of
 * arrival. A bar has to be disposed before it is dropped, and the fixture's destructor does this
 * for the last one.
 */
#include "BarsStage.h"

#include "common/ui/events/MenuButtonEvent.h"
#include "common/ui/events/SliderEvent.h"
#include "editor/bottom/Bottom.h"
#include "language/LanguageManager.h"

#include <gtest/gtest.h>

using common::ui::events::MenuButtonEvent;
using common::ui::events::SliderEvent;
using editor::bottom::Bottom;
using editor::bottom::PitchSettings;
using editor::bottom::Zoom;

namespace {

// Stands in for the scene: records what the bar asks and shows the drops on the overlay, as the scene does.
struct RecordingScene : editor::bottom::BottomOwner {
    std::vector<std::string> calls;
    std::shared_ptr<platform::Sprite> overlay;
    // Kept from the last showDropZoom, because removeDropZoom is called without saying which drop
    // is meant.
    std::shared_ptr<Zoom> shownZoom;
    void showDropZoom(const std::shared_ptr<Zoom>& zoom) override {
        calls.push_back("showDropZoom");
        shownZoom = zoom;
        overlay->addChild(zoom);
    }
    void removeDropZoom() override {
        calls.push_back("removeDropZoom");
        // shownZoom is not cleared, so the parent check is what allows repeated removal: a second
        // call finds no parent and only adds to the log.
        if (shownZoom && shownZoom->parent()) overlay->removeChild(shownZoom);
    }
    void allowPanning() override { calls.push_back("allowPanning"); }
    void showDropPitch(const std::shared_ptr<PitchSettings>& drop) override {
        calls.push_back("showDropPitch");
        // The settings drop is not remembered, as this owner has no call that takes it off again.
        overlay->addChild(drop);
    }
};

// Members are initialised in order of declaration, so the owner and the scene layer exist before
// the constructor body creates the bar.
struct BottomTest : bars_test::BarsStage {
    static constexpr double kBarWidth = 788; // the scene less the right panel
    std::shared_ptr<RecordingScene> scene = std::make_shared<RecordingScene>();
    std::shared_ptr<platform::Sprite> sceneLayer = show(platform::Sprite::create());
    std::shared_ptr<Bottom> bar;
    std::vector<std::string> events;

    BottomTest() {
        // The owner needs the overlay before the first click, since both show calls add to it
        // without a null check.
        scene->overlay = overlay;
        // The scene layer has just been added to the stage. Moving the overlay to the last child
        // index puts the drops in front of the bar, where they are seen and receive the clicks.
        stage.setChildIndex(overlay, stage.numChildren() - 1);
        bar = Bottom::create(scene);
        bar->setY(kSceneHeight - Bottom::HEIGHT);
        sceneLayer->addChild(bar);
        bar->resize(kBarWidth, Bottom::HEIGHT);
        // A click is logged as the button's id, with " on" added when the event says the button is
        // now toggled.
        bar->addEventListener(MenuButtonEvent::CLICK, [this](platform::Event& e) {
            auto& m = static_cast<MenuButtonEvent&>(e);
            events.push_back(m.buttonID + (m.toggled ? " on" : ""));
        });
        for (const char* type : {SliderEvent::ZOOM_CHANGE, SliderEvent::SLIDER_ACCEPT, SliderEvent::SLIDER_REJECT})
            overlay->addEventListener(type, [this](platform::Event& e) {
                // The knob is read at the moment the event arrives, so a line also tells what had
                // already happened: "slider_reject 0 knob 0" means the knob was back before the
                // event. The lambda goes through the bar member and therefore follows a rebuilt
                // bar.
                std::ostringstream line;
                line << e.type() << " " << static_cast<SliderEvent&>(e).sliderValue << " knob "
                     << bar->zoom()->getSliderValue();
                events.push_back(line.str());
            });
    }
    ~BottomTest() override { bar->dispose(); }

    // Replaces the bar by a new one at the same place and size. The click listener was attached to
    // the first bar and is not added again, so button clicks on a rebuilt bar do not appear in
    // events.
    void rebuild() {
        bar->dispose();
        sceneLayer->removeChild(bar);
        bar = Bottom::create(scene);
        bar->setY(kSceneHeight - Bottom::HEIGHT);
        sceneLayer->addChild(bar);
        bar->resize(kBarWidth, Bottom::HEIGHT);
    }

    std::vector<std::string> enabledButtons() const {
        // Ids come out in the order of this list with "transparency" last, and the tests compare
        // whole vectors, so expectations must keep that order. Buttons not listed, such as
        // "prevAction", are not examined.
        std::vector<std::string> ids;
        for (const char* id : {"multigroup", "bringForward", "sendBack", "copy", "paste", "undo", "delete", "lock",
                               "unlock", "switch"})
            if (!bar->button(id)->get_disabled()) ids.push_back(id);
        if (!bar->transparencySlider()->get_disabled()) ids.push_back("transparency");
        return ids;
    }
    std::string rowShown() const {
        // Goes by which content the stack holds: rightMenuPlayer counts as the "pitch" row and
        // rightMenuPitch as the "object" row, crosswise to the accessor names.
        const auto& content = bar->rightStack()->get_content();
        return content == bar->rightMenuPlayer() ? "pitch" : content == bar->rightMenuPitch() ? "object" : "?";
    }
    // Drags the zoom knob to a slider value through the mouse.
    void dragZoomKnobTo(double value) {
        const auto& slider = bar->zoom()->slider;
        // A slider value times the track width gives the x in the slider's own space: 0.5 is half
        // of SLIDER_WIDTH. localToGlobal turns it into the position the mouse input expects, so
        // the drop has to be open for the press to hit the knob.
        const auto from = slider->localToGlobal({slider->get_value() * Zoom::SLIDER_WIDTH, 0});
        const auto to = slider->localToGlobal({value * Zoom::SLIDER_WIDTH, 0});
        input.mouseDown(from.x, from.y);
        input.mouseMove(to.x, to.y);
        input.mouseUp(to.x, to.y);
    }
};

} // namespace

TEST_F(BottomTest, SelectionsDecideTheEnabledButtonsAndTheRightRow) {
    // The state of a new bar, before any selection has been reported: "switch" is still enabled
    // here.
    EXPECT_EQ(enabledButtons(), (std::vector<std::string>{"multigroup", "switch"}));
    EXPECT_EQ(rowShown(), "pitch");
    EXPECT_DOUBLE_EQ(bar->transparencySlider()->get_value(), 1);

    // What the scene's selection routing calls for each selection.
    struct Case {
        const char* selection;
        bool selected, allPlayers, drawing;
        std::vector<std::string> enabled;
        const char* row;
    };
    const std::vector<std::string> withSelection{"multigroup", "bringForward", "sendBack", "copy", "delete",
                                                 "lock",       "unlock",       "transparency"};
    // Index 7 is the place just before "transparency", which puts "switch" after "unlock" as
    // enabledButtons lists it. The vector is taken by value, so withSelection stays as it is for
    // the other cases.
    auto plus = [](std::vector<std::string> ids, const std::string& id) {
        ids.insert(ids.begin() + 7, id);
        return ids;
    };
    // A drawing in the selection keeps the pitch row although the buttons are enabled, and
    // "switch" is expected only when the selection is all players. "nothing" comes last because
    // the clicks after the loop need "copy" disabled.
    const Case cases[] = {
        {"players only", true, true, false, plus(withSelection, "switch"), "object"},
        {"a player and a cone", true, false, false, withSelection, "object"},
        {"a player and a drawing", true, false, true, withSelection, "pitch"},
        {"nothing", false, false, false, {"multigroup"}, "pitch"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.selection);
        bar->onPitchObjectSelection(c.selected);
        if (c.selected)
            bar->setToRightPlayerMenu(c.allPlayers, c.drawing);
        else
            bar->setToRightPitchMenu();
        app->runFrames(1);
        EXPECT_EQ(rowShown(), c.row);
        auto enabled = enabledButtons();
        if (!c.selected) std::erase(enabled, std::string("switch")); // the object row is not shown
        EXPECT_EQ(enabled, c.enabled);
    }
    // Changes only the look of the button; the event list is still empty because nothing in this
    // test has been clicked so far.
    bar->onMultiSelectByDrag(true);
    EXPECT_TRUE(bar->button("multigroup")->get_toggled());
    EXPECT_TRUE(events.empty()) << "the multi-group look raises nothing";

    // A disabled button raises nothing; an enabled one its id.
    clickOn(*bar->button("copy"));
    // The button was already toggled by the drag call above, so this click switches it off and the
    // logged id has no " on".
    clickOn(*bar->button("multigroup"));
    EXPECT_EQ(events, (std::vector<std::string>{"multigroup"}));
}

TEST_F(BottomTest, TheDropsOpenAboveTheirButtonsAfterAResize) {
    for (double width : {788.0, 740.0}) {
        SCOPED_TRACE(width);
        bar->resize(width, Bottom::HEIGHT);
        // Measured in the scene layer's space, because the drops hang on the overlay and not
        // inside the bar; their own x and y are compared as scene positions. The zoom drop is
        // shifted left of its button by a fixed offset, the settings drop is centred on its
        // button, and both end where the button begins.
        const auto zoomButton = bar->zoomButton()->getBounds(sceneLayer.get());
        EXPECT_DOUBLE_EQ(bar->zoom()->x(), zoomButton.x - Bottom::ZOOM_DROP_OFFSET);
        EXPECT_DOUBLE_EQ(bar->zoom()->y() + bar->zoom()->height(), zoomButton.y);
        const auto settings = bar->pitchSettingsButton()->getBounds(sceneLayer.get());
        EXPECT_DOUBLE_EQ(bar->pitchSettings()->x() + bar->pitchSettings()->width() / 2,
                         settings.x + settings.width / 2);
        EXPECT_DOUBLE_EQ(bar->pitchSettings()->y() + bar->pitchSettings()->height(), settings.y);
        // The right row stays inside the bar.
        EXPECT_LE(bar->rightStack()->getBounds(sceneLayer.get()).right(), width);
    }
    // One click shows in both records: the owner is asked for the drop, and the bar raises the id
    // "settings".
    clickOn(*bar->pitchSettingsButton());
    EXPECT_EQ(scene->calls, (std::vector<std::string>{"showDropPitch"}));
    EXPECT_EQ(events, (std::vector<std::string>{"settings"}));
}

TEST_F(BottomTest, ZoomDropAcceptRejectAndASecondClick) {
    // Open, drag to the right end, reject: the knob is back before the reject is heard.
    clickOn(*bar->zoomButton()->button());
    EXPECT_EQ(scene->calls, (std::vector<std::string>{"allowPanning", "showDropZoom"}));
    EXPECT_TRUE(bar->shownZoomDrop());
    // The slider runs from 0 to 1 over zoom factors 1 to 3, so the right end gives factor 3 and
    // "300%", and the middle used further down gives "200%".
    dragZoomKnobTo(1);
    EXPECT_EQ(bar->zoomButton()->label()->get_caption(), "300%");
    EXPECT_EQ(events.back(), "slider_zoom_change 3 knob 1");
    clickOn(*bar->zoom()->rejectButton());
    // Reject returns to the value saved before the drag, here 0, and the caption on the button
    // follows it back to "100%".
    EXPECT_EQ(events.back(), "slider_reject 0 knob 0");
    EXPECT_EQ(bar->zoomButton()->label()->get_caption(), "100%");
    EXPECT_FALSE(bar->shownZoomDrop());

    // Open, drag to the middle, accept: the zoom stays; accept carries 0.
    scene->removeDropZoom();
    clickOn(*bar->zoomButton()->button());
    dragZoomKnobTo(0.5);
    clickOn(*bar->zoom()->acceptButton());
    EXPECT_EQ(events.back(), "slider_accept 0 knob 0.5");
    EXPECT_EQ(bar->zoomButton()->label()->get_caption(), "200%");
    EXPECT_FALSE(bar->shownZoomDrop());

    // Open again and close with the zoom button: no accept, the drop's later events no longer reach the bar.
    scene->removeDropZoom();
    // Cleared after the manual removal, so the log compared below holds only what the bar itself
    // asked for.
    scene->calls.clear();
    clickOn(*bar->zoomButton()->button());
    clickOn(*bar->zoomButton()->button());
    EXPECT_EQ(scene->calls, (std::vector<std::string>{"allowPanning", "showDropZoom", "removeDropZoom"}));
    EXPECT_FALSE(bar->shownZoomDrop());
    // The last event is the button's own click and not a "slider_accept", and the saved value is
    // still the 0.5 accepted earlier.
    EXPECT_EQ(events.back(), "zoom");
    EXPECT_DOUBLE_EQ(bar->zoom()->savedSliderValue(), 0.5);
}

TEST_F(BottomTest, ZoomFactorsShowRoundedDown) {
    // The slider value is (factor - 1) / 2, held at 1: 1.256 gives 0.128, while 3.5 leaves the
    // knob at the right end although the label says "350%". The factor 1.15 guards the rounding:
    // in floating point 1.15 * 100 lies just below 115, and simply cutting it off would show
    // "114%".
    const struct {
        double factor;
        const char* label;
        double slider;
    } cases[] = {{1, "100%", 0}, {1.256, "125%", 0.128}, {1.999, "199%", 0.4995}, {3, "300%", 1}, {3.5, "350%", 1},
                 {1.15, "115%", 0.075}};
    for (const auto& c : cases) {
        bar->setZoom(c.factor);
        EXPECT_EQ(bar->zoomButton()->label()->get_caption(), c.label);
        EXPECT_NEAR(bar->zoom()->getSliderValue(), c.slider, 1e-9);
        EXPECT_NEAR(bar->zoom()->savedSliderValue(), c.slider, 1e-9);
    }
    bar->setZoom(1.5);
    clickOn(*bar->zoomButton()->button());
    const auto& knob = bar->zoom()->slider->knob;
    const auto at = knob->getBounds(&stage);
    // The press is at the knob's centre with no movement, so the value stays at 1.5. The read-out
    // is checked while the button is held down, and shows the percentage without a sign.
    input.mouseDown(at.x + at.width / 2, at.y + at.height / 2);
    EXPECT_EQ(bar->zoom()->slider->m_floatingReadOut->getTextField()->text(), "150");
    input.mouseUp(at.x + at.width / 2, at.y + at.height / 2);
}

TEST_F(BottomTest, TooltipsFollowTheLanguageExceptFourThatStayEnglish) {
    uitest::Translations english("en", {});
    rebuild(); // on the manager the catalogue made
    switchTo("de", {{"38", "Mehrfachgruppe"}, {"207", "Transparenz"}, {"580", "Zoom"}, {"599", "Sperren"},
                    {"603", "Vorherige Aktion"}, {"608", "Nächstes Feld"}});
    // Brings up the object row, so that its buttons are on the stage for the hover below.
    bar->setToRightPlayerMenu(true, false);
    app->runFrames(1);
    // The catalogue holds "Nächstes Feld" under 608, yet nextAction is still expected in English.
    // "Copy" is English as well, and none of the six German texts given above is one for it.
    const struct {
        const char* id;
        const char* text;
    } cases[] = {{"multigroup", "Mehrfachgruppe"}, {"lock", "Sperren"},       {"prevAction", "Vorherige Aktion"},
                 {"scaleDown", "Scale Down"},      {"scaleUp", "Scale Up"},   {"nextAction", "Next Action"},
                 {"switch", "Switch"},             {"copy", "Copy"}};
    for (const auto& c : cases) EXPECT_EQ(tooltipOver(*bar->button(c.id)), c.text) << c.id;
    EXPECT_EQ(tooltipOver(*bar->transparencySlider()), "Transparenz");
    EXPECT_EQ(bar->transparencySlider()->caption()->get_caption(), "Transparenz");
}

TEST_F(BottomTest, DisposedBarReleasesItsTooltipsAndLanguageListener) {
    auto& tips = *managers::ToolTipManager::getInstance();
    // Makes sure the button was registered to begin with; otherwise the checks after dispose would
    // pass without proving anything.
    ASSERT_TRUE(tips.isRegistered(bar->button("undo").get()));
    bar->dispose();
    EXPECT_FALSE(tips.isRegistered(bar->button("undo").get()));
    language::LanguageManager::getInstance()->dispatchEvent(platform::Event(language::LanguageManager::CHANGE));
    EXPECT_FALSE(tips.isRegistered(bar->button("undo").get())) << "a switch after dispose registers nothing";
    // Once the bar is off the layer and the fixture's pointer is reset, an expired weak pointer
    // shows that no listener or tooltip entry still owns it. The language event is then sent again
    // with the bar destroyed, where a leftover listener would be called on a dead object.
    std::weak_ptr<Bottom> weak = bar;
    sceneLayer->removeChild(bar);
    bar.reset();
    EXPECT_TRUE(weak.expired());
    language::LanguageManager::getInstance()->dispatchEvent(platform::Event(language::LanguageManager::CHANGE));
    bar = Bottom::create(scene); // the fixture disposes one
}

TEST_F(BottomTest, RendersBothRows) {
    for (const char* language : {"en", "de"}) {
        // Lives for one pass of the language loop, so the German texts end with it. The bar is
        // rebuilt after the catalogue is in place, and so is created with those texts.
        std::optional<uitest::Translations> german;
        if (std::string(language) == "de") {
            german.emplace("de", std::vector<std::pair<std::string, std::string>>{{"207", "Transparenz"}});
            rebuild();
        }
        for (double width : {788.0, 740.0}) {
            bar->resize(width, Bottom::HEIGHT);
            bar->setToRightPitchMenu();
            app->runFrames(1);
            auto image = frame(std::string("bottom-pitch-row-") + language + "-" + std::to_string(int(width)));
            // The bar's dark grey runs to its right edge; the scene beyond it is untouched.
            EXPECT_EQ(rgb(image, int(width) - 2, kSceneHeight - 2), Bottom::BAR_COLOR);
            bar->onPitchObjectSelection(true);
            bar->setToRightPlayerMenu(true, false);
            app->runFrames(1);
            frame(std::string("bottom-object-row-") + language + "-" + std::to_string(int(width)));
            // Ends the selection, so that the pitch row at the next width is drawn without one.
            bar->onPitchObjectSelection(false);
        }
    }
}
