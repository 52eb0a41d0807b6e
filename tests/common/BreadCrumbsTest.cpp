/*
 * Checks the breadcrumb bar, which splits a folder path into clickable crumbs after a "Library"
 * root. The fixture reads the shown texts from the label container and the click areas from the
 * sprite around it, and collects the path carried by each click event. Tests set a path, click a
 * crumb by its text and compare the path that arrives. They also cover collapsing when space runs
 * out and the highlight under the mouse.
 */
#include "UiStage.h"

#include "common/ui/BreadCrumbs.h"
#include "common/ui/BreadCrumbsEvent.h"
#include "platform/TextField.h"

using common::ui::BreadCrumbs;
using common::ui::BreadCrumbsEvent;

namespace {

struct BreadCrumbsTest : uitest::UiStage {
    std::shared_ptr<BreadCrumbs> bar = show(BreadCrumbs::create(380), 10, 10);
    std::vector<std::string> clicked;

    BreadCrumbsTest() {
        // The cast relies on CLICK events of the bar being BreadCrumbsEvent objects, which carry
        // the path.
        bar->addEventListener(BreadCrumbsEvent::CLICK,
                              [this](platform::Event& e) { clicked.push_back(static_cast<BreadCrumbsEvent&>(e).filePath); });
    }
    // The texts shown, in order, and the paths of the click areas, bottom first (the root last).
    std::vector<std::string> texts() const {
        std::vector<std::string> out;
        // Labels that are not text fields are skipped, so only the words of the path are returned.
        for (const auto& child : bar->_labels->children())
            if (auto* field = dynamic_cast<platform::TextField*>(child.get())) out.push_back(field->text());
        return out;
    }
    std::vector<std::string> areas() const {
        // The areas share their parent with the label container, which is left out by comparing
        // pointers. Each area's name is its path, and the root's is empty.
        std::vector<std::string> out;
        for (const auto& child : bar->_contentSprite->children())
            if (child != bar->_labels) out.push_back(child->name());
        return out;
    }
    void clickText(const std::string& text) {
        for (const auto& child : bar->_labels->children())
            if (auto* field = dynamic_cast<platform::TextField*>(child.get()); field && field->text() == text) {
                // Clicks the middle of the first field with this text, in stage coordinates,
                // because the field's own are relative to its parents.
                const auto at = field->localToGlobal({field->width() / 2, field->height() / 2});
                input.click(at.x, at.y);
                return;
            }
        FAIL() << "no crumb " << text;
    }
};

} // namespace

TEST_F(BreadCrumbsTest, PlainVirtualAndEmptyPaths) {
    bar->updatePath("", std::nullopt);
    EXPECT_EQ(texts(), std::vector<std::string>{"Library"});
    clickText("Library");
    EXPECT_EQ(clicked, std::vector<std::string>{""});

    bar->updatePath("Drills/U12/Warm-ups", 2);
    EXPECT_EQ(texts(), (std::vector<std::string>{"Library", "Drills", "U12", "Warm-ups"}));
    EXPECT_EQ(areas(), (std::vector<std::string>{"Drills/U12/Warm-ups", "Drills/U12", "Drills", ""}));
    clickText("U12");
    EXPECT_EQ(clicked.back(), "Drills/U12");

    // The leading colon marks a path but is not shown as a crumb. It stays in the path a click
    // reports, so ":Packs/Set" comes back whole.
    bar->updatePath(":Packs/Set", std::nullopt);
    EXPECT_EQ(texts(), (std::vector<std::string>{"Library", "Packs", "Set"}));
    clickText("Set");
    EXPECT_EQ(clicked.back(), ":Packs/Set");
    EXPECT_EQ(BreadCrumbs::splitPath(":Packs/Set"), (std::vector<std::string>{"Packs", "Set"}));
}

TEST_F(BreadCrumbsTest, TooLongPathsCollapse) {
    bar->updatePath("Season 2026/Under twelve squad/Technical sessions/Passing drills", std::nullopt);
    const auto shown = texts();
    ASSERT_GE(shown.size(), 3u);
    EXPECT_EQ(shown[0], "Library");
    EXPECT_EQ(shown[1], "...");
    EXPECT_EQ(shown.back(), "Passing drills");
    // The "..." crumb stands for hidden folders yet still leads somewhere: its path begins with
    // "Season 2026/", so it lies below the first folder.
    clickText("...");
    EXPECT_FALSE(clicked.back().empty());
    EXPECT_EQ(clicked.back().find("Season 2026/"), 0u);

    // At a width of 120 even the last folder gives way to "...", while the root stays.
    auto narrow = show(BreadCrumbs::create(120), 10, 100);
    narrow->updatePath("A very long folder name indeed", std::nullopt);
    std::vector<std::string> narrowTexts;
    for (const auto& child : narrow->_labels->children())
        if (auto* field = dynamic_cast<platform::TextField*>(child.get())) narrowTexts.push_back(field->text());
    EXPECT_EQ(narrowTexts, (std::vector<std::string>{"Library", "..."}));
}

TEST_F(BreadCrumbsTest, HoverShowsTheAreaAndTheSamePathKeepsIt) {
    bar->updatePath("Drills", std::nullopt);
    clickText("Drills"); // the pointer now rests on the crumb
    const auto image = frame("breadcrumbs-hover");
    const auto area = bar->_contentSprite->getChildAt(0);
    EXPECT_EQ(area->name(), "Drills");
    EXPECT_DOUBLE_EQ(area->alpha(), 1);
    // The same path with another second argument must not drop the highlight while the mouse rests
    // on the crumb, and no mouse move comes to restore it.
    bar->updatePath("Drills", 3);
    EXPECT_DOUBLE_EQ(bar->_contentSprite->getChildAt(0)->alpha(), 1);
    input.mouseMove(390, 290);
    EXPECT_DOUBLE_EQ(area->alpha(), 0);
}
