/*
 * Builds the right-hand panel on a scene sprite and checks its logo, section widths, name
 * switches, labels and clean-up. Hooks replace the logo source: the panel's callbacks are kept in
 * a map, and sendLogo plays the source by calling them with an image or with null. Tests call
 * build first, since the panel does not exist before it, and run frames after opening or closing a
 * section so that its tween can finish. Layout expectations are worked out from the panel's width
 * and height.
 */
#include "BarsStage.h"

#include "RightPanel.h"
#include "rightmenu/common/SlideInHeader.h"
#include "support/ScopedHook.h"

#include <gtest/gtest.h>

namespace {

using rightmenu::common::SlideIn;

// The hooks write to logoCallbacks through this. The map is declared before them, so it is built
// first and destroyed after them.
struct RightPanelTest : bars_test::BarsStage {
    static constexpr double kWidth = 292, kHeight = 630; // a 670 scene under the 40-high header
    std::map<std::string, RightPanel::LogoSource::Callback> logoCallbacks;
    // Puts the panel's parent flush with the right edge of the scene and 40 down, below the
    // header.
    std::shared_ptr<platform::Sprite> scene = show(platform::Sprite::create(), kSceneWidth - kWidth, 40);
    std::shared_ptr<RightPanel> panel;

    // Stands in for registering with the logo source. Callbacks are keyed by id, so a second
    // registration under the same id replaces the first, and the map's size tells how many ids are
    // registered.
    const testsupport::ScopedHook logoAdd{RightPanel::LogoSource::add,
                                          [this](const std::string& id, RightPanel::LogoSource::Callback callback) {
                                              logoCallbacks[id] = std::move(callback);
                                          }};
    const testsupport::ScopedHook logoRemove{RightPanel::LogoSource::remove,
                                             [this](const std::string& id) { logoCallbacks.erase(id); }};
    // The height is a parameter so that a test can make the panel too short for an open section
    // and force scrolling.
    void build(double height = kHeight) {
        panel = RightPanel::create(kWidth, height, 0x4A494A);
        scene->addChild(panel);
        app->runFrames(30); // the sections' collapse at start
    }
    // A width of 0 sends a null image, which stands for a coach without a logo. With no callback
    // registered this does nothing, so tests check the map's size first.
    void sendLogo(int w, int h) {
        auto image = w ? std::make_shared<platform::BitmapData>(w, h, false, 0xFFFFFFFF) : nullptr;
        for (auto& [id, callback] : logoCallbacks) callback(image);
    }
    // Returns the label of the first header among the section's children, or "?" when there is
    // none, so a missing header shows up as a mismatch in the label comparison.
    static std::string labelOf(const SlideIn& section) {
        for (int i = 0; i < section.numChildren(); ++i)
            if (auto header = std::dynamic_pointer_cast<rightmenu::common::SlideInHeader>(section.getChildAt(i)))
                return header->get_label();
        return "?";
    }
    // The order matters: the label test compares its results position by position.
    std::vector<std::shared_ptr<SlideIn>> sections() const {
        return {panel->playersSlideIn(), panel->equipmentSlideIn(), panel->toolsSlideIn(), panel->sessionSlideIn(),
                panel->formationsSlideIn()};
    }
};

} // namespace

TEST_F(RightPanelTest, LogoIsFittedByItsAspectRatio) {
    build();
    ASSERT_EQ(logoCallbacks.size(), 1u);
    // The image is scaled by the smaller of 230 / w and 140 / h, and small images grow. For 50x200
    // the factors are 4.6 and 0.7, so 0.7 gives 35x140; for 460x100 they are 0.5 and 1.4, so 0.5
    // gives 230x50.
    const struct {
        int w, h;
        double shownW, shownH;
    } cases[] = {{100, 100, 140, 140}, {460, 100, 230, 50}, {230, 140, 230, 140}, {50, 200, 35, 140},
                 {2300, 1400, 230, 140}};
    for (const auto& c : cases) {
        sendLogo(c.w, c.h);
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        const auto& logo = panel->logo();
        ASSERT_TRUE(logo);
        EXPECT_NEAR(logo->width(), c.shownW, 1e-9);
        EXPECT_NEAR(logo->height(), c.shownH, 1e-9);
        // Centred across the panel: a logo 230 wide starts at (292 - 230) / 2 = 31.
        EXPECT_NEAR(logo->x(), (kWidth - c.shownW) / 2, 1e-9);
        // Anchored by its bottom edge, so a flatter logo sits lower while the padding beneath it
        // stays the same.
        EXPECT_NEAR(logo->y(), kHeight - c.shownH - RightPanel::LOGO_PADDING, 1e-9);
        EXPECT_EQ(logo->parent()->numChildren(), 1) << "a new logo replaces the old one";
    }
    // No logo of the coach's own: the program's logo takes its place.
    sendLogo(0, 0);
    ASSERT_TRUE(panel->logo());
    EXPECT_NEAR(panel->logo()->height() <= RightPanel::LOGO_HEIGHT ? 1 : 0, 1, 0);
    EXPECT_NEAR(panel->logo()->alpha(), RightPanel::LOGO_ALPHA, 1e-9);
}

TEST_F(RightPanelTest, LogoShowsOnlyWhileEverySectionIsCollapsed) {
    build();
    sendLogo(100, 100);
    EXPECT_TRUE(panel->logo()->visible());
    panel->playersSlideIn()->set_minimized(false);
    // Two frames are enough: the logo has to go as soon as a section starts to open, not when the
    // tween ends.
    app->runFrames(2);
    EXPECT_FALSE(panel->logo()->visible());
    // Lets the opening finish before the section is closed again.
    app->runFrames(30);
    panel->playersSlideIn()->set_minimized(true);
    app->runFrames(30); // past the end of the tween
    EXPECT_TRUE(panel->logo()->visible());
}

TEST_F(RightPanelTest, SectionsNarrowWhileTheScrollBarShows) {
    build(400);
    panel->resize(kWidth, 400);
    EXPECT_FALSE(panel->scrollContainer()->scrollEnabled);
    // The scroll container is 13 wider than the sections in both states: 292 and 305 without the
    // bar, 282 and 295 with it.
    for (const auto& section : sections()) EXPECT_DOUBLE_EQ(section->width(), kWidth);
    EXPECT_DOUBLE_EQ(panel->scrollContainer()->width(), kWidth + 13);
    EXPECT_DOUBLE_EQ(panel->width(), kWidth) << "the box width, not the wider scroll container";

    // One open section is more than a height of 400 can hold, which switches scrolling on.
    panel->equipmentSlideIn()->set_minimized(false);
    app->runFrames(30);
    ASSERT_TRUE(panel->scrollContainer()->scrollEnabled);
    for (const auto& section : sections()) EXPECT_DOUBLE_EQ(section->width(), kWidth - 10);
    EXPECT_DOUBLE_EQ(panel->scrollContainer()->width(), kWidth + 3);
    frame("rightpanel-scrolling");
}

TEST_F(RightPanelTest, ShowNameSwitchesReachTheirOwnGroups) {
    build();
    using Group = std::shared_ptr<rightmenu::players::PlayerOptionsGroup>;
    // Pairs each setter and getter with the options group it must reach, as member pointers, so
    // one loop can test the three switches against each other.
    const struct {
        const char* name;
        bool (RightPanel::*set)(bool);
        bool (RightPanel::*get)() const;
        Group group;
    } cases[] = {
        {"outfield", &RightPanel::set_showPlayerName, &RightPanel::get_showPlayerName,
         panel->playersSlideIn()->playerOptionsGroup},
        {"goalkeeper", &RightPanel::set_showGoalkeeperName, &RightPanel::get_showGoalkeeperName,
         panel->playersSlideIn()->goalkeeperOptionsGroup},
        {"substitutes", &RightPanel::set_showSubPlayerName, &RightPanel::get_showSubPlayerName,
         panel->formationsSlideIn()->_playerOptionsGroup},
    };
    for (bool value : {true, false}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            // Puts all the switches, including the one under test, on the opposite value first. A
            // setter wired to the wrong group then leaves its own group unchanged and is caught
            // below.
            for (const auto& other : cases) (panel.get()->*other.set)(!value);
            EXPECT_EQ((panel.get()->*c.set)(value), value);
            EXPECT_EQ((panel.get()->*c.get)(), value);
            // Only the group under test may hold the new value. The rows are told apart by
            // address, which works because both loops bind references to the same array.
            for (const auto& other : cases)
                EXPECT_EQ(other.group->get_showPlayerName(), &other == &c ? value : !value) << other.name;
        }
    }
}

TEST_F(RightPanelTest, LabelsFollowTheLanguage) {
    uitest::Translations english("en", {});
    build();
    std::vector<std::string> labels;
    for (const auto& section : sections()) labels.push_back(labelOf(*section));
    // Headers show their labels in upper case, though the tables hold mixed case.
    EXPECT_EQ(labels, (std::vector<std::string>{"PLAYERS", "EQUIPMENT", "TOOLS", "SESSIONS", "FORMATIONS"}));
    frame("rightpanel-en");
    // The panel is not rebuilt, so the new labels must come from its reaction to the language
    // change. "Ausrüstung" becoming "AUSRÜSTUNG" also needs upper-casing beyond ASCII.
    switchTo("de", {{"160", "Spieler"}, {"61", "Ausrüstung"}, {"62", "Werkzeuge"}, {"64", "Trainingseinheiten"},
                    {"65", "Formationen"}});
    labels.clear();
    for (const auto& section : sections()) labels.push_back(labelOf(*section));
    EXPECT_EQ(labels, (std::vector<std::string>{"SPIELER", "AUSRÜSTUNG", "WERKZEUGE", "TRAININGSEINHEITEN",
                                                "FORMATIONEN"}));
    panel->toolsSlideIn()->set_minimized(false);
    app->runFrames(30);
    frame("rightpanel-de-tools");
}

TEST_F(RightPanelTest, LeavingTheStageReleasesTheLogoAndLanguageCallbacks) {
    uitest::Translations english("en", {});
    build();
    ASSERT_EQ(logoCallbacks.size(), 1u);
    // The weak pointer watches the panel's lifetime without extending it.
    std::weak_ptr<RightPanel> weak = panel;
    scene->removeChild(panel);
    EXPECT_TRUE(logoCallbacks.empty());
    // Gives up the fixture's own reference. With the scene's gone too, the panel can only expire
    // if no callback or listener still owns it.
    panel.reset();
    EXPECT_TRUE(weak.expired());
    switchTo("de", {{"160", "Spieler"}}); // reaches no freed panel

    // Without a logo source the panel shows the program's logo at once.
    const testsupport::ScopedHook noLogoSource(RightPanel::LogoSource::add, nullptr);
    // No sendLogo follows, so the logo checked below has to come from the panel itself.
    build();
    ASSERT_TRUE(panel->logo());
    EXPECT_TRUE(panel->logo()->visible());
    frame("rightpanel-logo");
}
