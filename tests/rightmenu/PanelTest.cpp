/*
 * Stacks the five sections and checks that opening one pushes down just the ones below it. For
 * each variant, build creates fresh sections, titles them, adds the stack to the panel and runs
 * frames until it has collapsed. The loop then opens one section at a time, compares stack height
 * and positions, and closes it again before the next.
 */
#include "RightMenuStage.h"

#include "rightmenu/EquipmentSlideIn.h"
#include "rightmenu/FormationsSlideIn.h"
#include "rightmenu/PlayersSlideIn.h"
#include "rightmenu/SessionSlideIn.h"
#include "rightmenu/ToolsSlideIn.h"
#include "rightmenu/common/SlideInContainer.h"

namespace {

using rightmenu::common::SlideIn;
using rightmenu::common::SlideInContainer;

// The five real sections in their stack, as the right panel holds them, at a narrow and a wide panel width and
// with English and German titles; each is expanded in turn (the frames are kept with VELLORA_KEEP_IMAGES).
struct Panel : rightmenu_test::RightMenuStage {
    std::vector<std::shared_ptr<SlideIn>> sections;
    std::shared_ptr<SlideInContainer> stack;

    void build(double width, const std::vector<std::string>& titles) {
        sections = {rightmenu::PlayersSlideIn::create(width, 500), rightmenu::EquipmentSlideIn::create(width, 550),
                    rightmenu::ToolsSlideIn::create(width, 500), rightmenu::SessionSlideIn::create(width, 300),
                    rightmenu::FormationsSlideIn::create(width, 500)};
        for (std::size_t i = 0; i < sections.size(); ++i) sections[i]->set_label(titles[i]);
        stack = SlideInContainer::create(width);
        panel->addChild(stack);
        stack->addTabs(sections);
        stack->alignTabs();
        app->runFrames(12);
    }
};

TEST_F(Panel, EachSectionOpensInItsPlaceWhileTheOthersStayCollapsed) {
    struct Variant {
        double width;
        const char* language;
        std::vector<std::string> titles;
    };
    const Variant variants[] = {
        {250, "en", {"Players", "Equipment", "Tools", "Session", "Formations"}},
        {320, "de", {"Spieler", "Ausrüstung", "Werkzeuge", "Trainingseinheit", "Formationen"}},
    };
    // These repeat the heights given in build, in the same order; a change there needs the same
    // change here.
    const double heights[] = {500, 550, 500, 300, 500};
    for (const auto& v : variants) {
        SCOPED_TRACE(v.language);
        build(v.width, v.titles);
        EXPECT_TRUE(stack->allMinimized);
        EXPECT_EQ(stack->height(), 5 * SlideIn::HEADER_HEIGHT);
        frame(std::string("panel-collapsed-") + v.language);
        for (std::size_t open = 0; open < sections.size(); ++open) {
            sections[open]->set_minimized(false);
            app->runFrames(12);
            EXPECT_FALSE(stack->allMinimized);
            EXPECT_EQ(stack->height(), 4 * SlideIn::HEADER_HEIGHT + heights[open]);
            // With section 1 open, section 3 stands at 550 + 2 * 34 = 618: the open height plus
            // the headers of sections 0 and 2.
            for (std::size_t i = open + 1; i < sections.size(); ++i)
                EXPECT_EQ(sections[i]->y(), heights[open] + static_cast<double>(i - 1) * SlideIn::HEADER_HEIGHT);
            frame(std::string("panel-") + v.language + "-" + std::to_string(open));
            // Closing again and letting the transition end brings back the collapsed stack that
            // the next round's sums start from.
            sections[open]->set_minimized(true);
            app->runFrames(12);
        }
        panel->removeChild(stack);
        // Dispose is called on the formations section, which build puts last; index 4 and this
        // cast depend on that order.
        std::dynamic_pointer_cast<rightmenu::FormationsSlideIn>(sections[4])->dispose();
    }
}

} // namespace
