/*
 * Tests the top menu's buttons, tooltips and notes highlight, and the export drop with its two
 * choices. The menu sits on a header sprite and the drop on the overlay, each with its own click
 * list, which lets a test show that a drop's click stays out of the header. RecordingDrop exposes
 * the order of clean-up between a subclass and its base. Export ids belong to one run of the
 * program, so the last test starts the test binary a second time and compares the ids of both
 * runs.
 */
#include "BarsStage.h"

#include "common/ui/events/MenuButtonEvent.h"
#include "editor/header/ExportDrop.h"
#include "editor/header/topmenu/TopMenu.h"
#include "platform/Clock.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

using common::ui::events::MenuButtonEvent;
using editor::header::ExportDrop;
using editor::header::topmenu::NotesButtonHightlight;
using editor::header::topmenu::TopMenu;

namespace {

struct TopMenuTest : bars_test::BarsStage {
    std::shared_ptr<platform::Sprite> header = show(platform::Sprite::create(), 0, 0);
    std::vector<std::string> headerClicks, dropClicks;

    TopMenuTest() {
        header->addEventListener(MenuButtonEvent::CLICK, [this](platform::Event& e) {
            headerClicks.push_back(static_cast<MenuButtonEvent&>(e).buttonID);
        });
    }
    // The menu goes under the header, whose listener fills headerClicks.
    std::shared_ptr<TopMenu> makeMenu() {
        auto menu = TopMenu::create();
        header->addChild(menu);
        return menu;
    }
    // Listens on the drop itself, so dropClicks holds the ids raised by drops made here.
    std::shared_ptr<ExportDrop> makeDrop(bool includeImage = true) {
        auto drop = ExportDrop::create(includeImage);
        drop->setX(300);
        drop->setY(40);
        overlay->addChild(drop);
        drop->addEventListener(MenuButtonEvent::CLICK, [this](platform::Event& e) {
            dropClicks.push_back(static_cast<MenuButtonEvent&>(e).buttonID);
        });
        return drop;
    }
};

// Records the order of its own clean-up against the base's.
class RecordingDrop : public ExportDrop {
public:
    // Construction has two steps: init runs only once a shared_ptr owns the drop. The constructor
    // is private, which rules out make_shared. The steps vector is held by reference and must
    // outlive the drop.
    static std::shared_ptr<RecordingDrop> create(std::vector<std::string>& steps) {
        auto drop = std::shared_ptr<RecordingDrop>(new RecordingDrop(steps));
        drop->init(false);
        return drop;
    }
    // Notes whether the PDF label still has its click listener before and after the base's
    // dispose. The bool is written as 1 or 0.
    void dispose() override {
        steps_.push_back("own clean-up, listening: " +
                         std::to_string(saveToPDFLabel()->hasEventListener(platform::MouseEvent::CLICK)));
        ExportDrop::dispose();
        steps_.push_back("base done, listening: " +
                         std::to_string(saveToPDFLabel()->hasEventListener(platform::MouseEvent::CLICK)));
    }

private:
    explicit RecordingDrop(std::vector<std::string>& steps) : steps_(steps) {}
    std::vector<std::string>& steps_;
};

} // namespace

TEST_F(TopMenuTest, ButtonsRaiseTheirIdsAndTooltipsFollowTheLanguage) {
    uitest::Translations english("en", {});
    auto menu = makeMenu();
    app->runFrames(1);
    EXPECT_DOUBLE_EQ(menu->width(), 570);
    for (const auto& button : menu->buttons()) clickOn(*button);
    EXPECT_EQ(headerClicks, (std::vector<std::string>{"new", "open", "save_as", "pitch", "notes", "session_planner",
                                                      "export", "settings", "help"}))
        << "save starts disabled and raises nothing";
    // Once enabled, the same button raises its id, so the silence above came from the disabled
    // state and not from missing wiring.
    menu->saveButton()->set_disabled(false);
    clickOn(*menu->saveButton());
    EXPECT_EQ(headerClicks.back(), "save");

    EXPECT_EQ(tooltipOver(*menu->button("pitch")), "Pitch Angles - 3D / 2D");
    switchTo("de", {{"23", "Neu"}, {"32", "Feldansicht - 3D / 2D"}, {"609", "Exportoptionen"}});
    // "help" has no entry in the German table, so its tooltip stays in English.
    const struct {
        const char* id;
        const char* tip;
    } cases[] = {{"new", "Neu"}, {"pitch", "Feldansicht - 3D / 2D"}, {"export", "Exportoptionen"}, {"help", "Help"}};
    for (const auto& c : cases) EXPECT_EQ(tooltipOver(*menu->button(c.id)), c.tip) << c.id;
    frame("topmenu-de");
    menu->dispose();
    // The tooltip manager looks buttons up by raw pointer, so the menu must take its entries out
    // on dispose, before the buttons are freed.
    EXPECT_FALSE(managers::ToolTipManager::getInstance()->isRegistered(menu->button("new").get()));
}

TEST_F(TopMenuTest, HighlightPulsesOnlyWhileShown) {
    // The pulse starts at half opacity and repeats after 2000 ms. 4500 ms is two full periods plus
    // 500, so it matches the value at 500, which is 1.
    const struct {
        std::int64_t ms;
        double opacity;
    } cases[] = {{0, 0.5}, {500, 1}, {1000, 0.5}, {1500, 0}, {2000, 0.5}, {4500, 1}};
    for (const auto& c : cases) EXPECT_NEAR(NotesButtonHightlight::opacityAt(c.ms), c.opacity, 1e-9) << c.ms;

    auto menu = makeMenu();
    const auto& highlight = menu->highlight();
    EXPECT_FALSE(highlight->visible());
    // A hidden highlight has no frame listener, so it costs nothing per frame.
    EXPECT_FALSE(highlight->hasEventListener(platform::Event::ENTER_FRAME));
    EXPECT_DOUBLE_EQ(highlight->x(), menu->notesButton()->x());
    highlight->set_visible(true);
    app->runFrames(3);
    // The clock is read again after the last frame, and the tolerance leaves room for a small step
    // in between.
    EXPECT_NEAR(highlight->alpha(), NotesButtonHightlight::opacityAt(platform::Clock::msSinceStart()), 0.01);
    frame("topmenu-highlight");
    highlight->set_visible(false);
    const double kept = highlight->alpha();
    EXPECT_FALSE(highlight->hasEventListener(platform::Event::ENTER_FRAME));
    // With the frame listener gone, the opacity stays at its last value however many frames pass.
    app->runFrames(10);
    EXPECT_DOUBLE_EQ(highlight->alpha(), kept);
}

TEST_F(TopMenuTest, ExportChoicesCarryTheRunsIdsOnTheDropOnly) {
    for (const auto& [id, suffix] : {std::pair{ExportDrop::saveToPDF, ": saveToPDF"}, {ExportDrop::saveImage, ": saveImage"}}) {
        // Checks that a long prefix stands before the suffix, so an id made of little more than
        // the readable name would fail.
        ASSERT_GT(id.size(), std::string(suffix).size() + 30);
        EXPECT_TRUE(id.ends_with(suffix)) << id;
    }
    // The two choices must differ in their prefixes too, not only in the name at the end.
    EXPECT_NE(ExportDrop::saveToPDF.substr(0, 36), ExportDrop::saveImage.substr(0, 36));
    auto drop = makeDrop();
    app->runFrames(1);
    frame("exportdrop");
    clickOn(*drop->saveToPDFLabel());
    clickOn(*drop->saveImageLabel());
    EXPECT_EQ(dropClicks, (std::vector<std::string>{ExportDrop::saveToPDF, ExportDrop::saveImage}));
    // The drop hangs on the overlay, so its clicks must not reach the header's listener.
    EXPECT_TRUE(headerClicks.empty());
    // Each click leaves exactly one trace line, and the second one names the label, not the id.
    for (const char* line : {": saveToPDF: ", ": saveImageLabel: "})
        EXPECT_EQ(std::count_if(traces.begin(), traces.end(), [&](const std::string& t) { return t.ends_with(line); }), 1)
            << line;

    // Without the image entry: one entry on a panel sized for it.
    const double both = drop->height();
    // Taken off the overlay but not yet disposed, so that only the smaller drop is shown there.
    overlay->removeChild(drop);
    auto single = makeDrop(false);
    EXPECT_NEAR(both - single->height(), ExportDrop::ENTRY_HEIGHT, 1e-9);
    // The image label exists even without its entry; it is just never added to a parent.
    EXPECT_EQ(single->saveImageLabel()->parent(), nullptr);
    drop->dispose();
    single->dispose();
}

TEST_F(TopMenuTest, ASubclassCleansUpFirstAndCallsTheBaseLast) {
    std::vector<std::string> steps;
    auto drop = RecordingDrop::create(steps);
    drop->dispose();
    // The listener is still there during the subclass's own clean-up and is removed by the base
    // call that follows.
    EXPECT_EQ(steps, (std::vector<std::string>{"own clean-up, listening: 1", "base done, listening: 0"}));
}

TEST_F(TopMenuTest, ExportIdsDifferInASecondRun) {
    // The branch for the child process. It must return before popen, or each child would start
    // another one.
    if (std::getenv("VELLORA_PRINT_EXPORT_IDS")) {
        std::printf("export ids: %s|%s\n", ExportDrop::saveToPDF.c_str(), ExportDrop::saveImage.c_str());
        return;
    }
    // Names this process by its pid because /proc/self/exe would be resolved in the shell that
    // popen starts and give the shell instead. The filter limits the child to this one test.
    const std::string command = "VELLORA_PRINT_EXPORT_IDS=1 /proc/" + std::to_string(::getpid()) +
                                "/exe --gtest_filter=TopMenuTest.ExportIdsDifferInASecondRun 2>/dev/null";
    FILE* child = ::popen(command.c_str(), "r");
    ASSERT_NE(child, nullptr);
    std::string output;
    // fgets hands over at most 511 characters at a time, and appending the pieces joins longer
    // lines again.
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, child)) output += buffer;
    ::pclose(child);
    // The child also prints the test framework's own lines, so the ids are found by their marker.
    const auto at = output.find("export ids: ");
    ASSERT_NE(at, std::string::npos) << output;
    // The marker is 12 characters long; what follows it up to the line break is the two ids with a
    // bar between them.
    const auto line = output.substr(at + 12, output.find('\n', at) - at - 12);
    const auto bar = line.find('|');
    const std::string pdf = line.substr(0, bar), image = line.substr(bar + 1);
    EXPECT_TRUE(pdf.ends_with(": saveToPDF"));
    EXPECT_TRUE(image.ends_with(": saveImage"));
    // The left side comes from the child and the right side from this process.
    EXPECT_NE(pdf, ExportDrop::saveToPDF);
    EXPECT_NE(image, ExportDrop::saveImage);
}
