/*
 * Tests the export dialog's options column and its crop rectangle without the dialog around them.
 * The fixture puts a holder sprite in the overlay; tests add a part to it and drive that part with
 * pointer input in stage coordinates or with events dispatched by hand. Crop areas made through
 * area() report their changes into the shared events list, whose size the drag test follows from
 * step to step. The expected rectangles are in the area's own units, so points are converted with
 * localToGlobal before a press.
 */
#include "../PopupStage.h"

#include "language/LanguageManager.h"
#include "platform/Image.h"
#include "platform/Listener.h"
#include "platform/MouseEvent.h"
#include "popups/PopupEvent.h"
#include "popups/export/exportjpeg/ExportJPEGOptions.h"
#include "popups/export/exportjpeg/SelectionArea.h"
#include "popups/export/exportjpeg/SelectionHandle.h"

#include <algorithm>
#include <cmath>
#include <vector>

using popups::export_::exportjpeg::Direction;
using popups::export_::exportjpeg::ExportJPEGOptions;
using popups::export_::exportjpeg::SelectionArea;
using popups::export_::exportjpeg::SelectionHandle;

namespace {

// The parts on the program's root: a plain sprite in the popup overlay stands in for the dialog.
struct ExportPartsTest : popuptest::PopupStage {
    std::shared_ptr<platform::Sprite> holder = platform::Sprite::create();
    std::vector<std::string> events;

    ExportPartsTest() {
        // With the holder away from the origin, local and stage coordinates differ, so mixing them
        // up shows in the results.
        holder->setX(100);
        holder->setY(120);
        main->get_overlay()->addChild(holder);
    }
    ~ExportPartsTest() override {
        if (holder->parent()) holder->parent()->removeChild(holder);
    }
    // The listener is added last, so whatever update and show may send is not counted and events
    // starts empty for the caller. The area stays in the holder until the caller removes it, which
    // loops do before making the next one.
    std::shared_ptr<SelectionArea> area(double w = 432, double h = 324) {
        auto a = SelectionArea::create(w, h);
        holder->addChild(a);
        a->update();
        a->show();
        a->addEventListener(platform::Event::CHANGE, platform::listener(this, "area", [this] { events.push_back("change"); }));
        return a;
    }
    // A press, moves and a release in stage coordinates.
    void drag(platform::Point from, const std::vector<platform::Point>& path) {
        input.mouseMove(from.x, from.y);
        input.mouseDown(from.x, from.y);
        app->runUntilIdle();
        for (const auto& p : path) {
            input.mouseMove(p.x, p.y);
            app->runUntilIdle();
        }
        const auto last = path.empty() ? from : path.back();
        input.mouseUp(last.x, last.y);
        app->runUntilIdle();
    }
    // The stage point of a handle's bar centre.
    static platform::Point barCentre(const SelectionHandle& h) {
        const auto b = h.getBounds(nullptr);
        return h.localToGlobal({b.x + b.width / 2, b.y + b.height / 2});
    }
    static platform::Point moved(platform::Point p, double dx, double dy) { return {p.x + dx, p.y + dy}; }
};

// ---- options column

// The built-in English catalogue: keys whose text differs from the call's English show the catalogue's.
struct EnglishCatalogue {
    // The language manager is shared by the whole process, so it is reset on the way in and again
    // on the way out; otherwise this catalogue would carry over into later tests.
    EnglishCatalogue() {
        language::LanguageManager::resetForTests();
        const auto manager = language::LanguageManager::getInstance();
        manager->loadFallback();
        manager->loadMessages("EN");
    }
    ~EnglishCatalogue() { language::LanguageManager::resetForTests(); }
};

TEST_F(ExportPartsTest, OptionsLabelsDefaultsAndActions) {
    // Declared before the options so that the catalogue is loaded when they are created.
    EnglishCatalogue english;
    auto options = ExportJPEGOptions::create(345, 405);
    holder->addChild(options);
    EXPECT_EQ(options->highRes->get_label(), "High resolution   (2364 x 1773)");
    EXPECT_EQ(options->mediumRes->get_label(), "Medium resolution  (1576 x 1182)");
    EXPECT_EQ(options->lowRes->get_label(), "Low resolution   (788 x 592)");
    EXPECT_EQ(options->noCroppingButton->get_label(), "No");
    EXPECT_EQ(options->croppingButton->get_label(), "Yes");
    EXPECT_EQ(options->saveButton->get_label(), "Save to JPEG");
    EXPECT_EQ(options->cancelButton->get_label(), "Cancel");
    EXPECT_TRUE(options->highRes->get_selected());
    EXPECT_TRUE(options->noCroppingButton->get_selected());
    // Resolution is pixels per page unit: 2364 / 432 is about 5.47.
    EXPECT_DOUBLE_EQ(options->getResolution(), 2364.0 / 432);
    EXPECT_TRUE(options->isFullColour());

    std::vector<std::string> actions;
    options->addEventListener(popups::PopupEvent::ACTION, platform::listener(this, "actions", [&](popups::PopupEvent& e) {
        actions.push_back(e.action);
    }));
    struct Click {
        std::shared_ptr<platform::DisplayObject> target;
        std::string action; // empty: none
        int width;          // the resolution afterwards
        int height;
    };
    const auto& o = *options;
    // The rows run in order on one options object, and each starts from the state the row before
    // it left. A size therefore carries through the rows that click something else, such as 1576 x
    // 1182 through the four cropping clicks.
    const std::vector<Click> clicks{
        {o.mediumRes, "", 1576, 1182},
        {o.lowRes, "", 788, 592},
        {o.mediumRes, "", 1576, 1182},
        {o.croppingButton, ExportJPEGOptions::showCroppingAction, 1576, 1182},
        {o.croppingButton, ExportJPEGOptions::showCroppingAction, 1576, 1182}, // again on the selected one
        {o.noCroppingButton, ExportJPEGOptions::hideCroppingAction, 1576, 1182},
        {o.noCroppingButton, ExportJPEGOptions::hideCroppingAction, 1576, 1182},
        {o.highRes, "", 2364, 1773},
        {o.cancelButton, ExportJPEGOptions::cancelAction, 2364, 1773},
        {o.saveButton, ExportJPEGOptions::saveAction, 2364, 1773},
    };
    for (std::size_t i = 0; i < clicks.size(); ++i) {
        // Emptied before each click, so a row's expectation covers its own click: a second click
        // on the selected cropping button must send its action again.
        actions.clear();
        click(*clicks[i].target, 8, 12);
        EXPECT_EQ(actions, clicks[i].action.empty() ? std::vector<std::string>{} : std::vector{clicks[i].action}) << i;
        EXPECT_EQ(options->getOutputSize().width, clicks[i].width) << i;
        EXPECT_EQ(options->getOutputSize().height, clicks[i].height) << i;
        EXPECT_DOUBLE_EQ(options->getResolution(), clicks[i].width / 432.0) << i;
        // The two axes are checked apart because they differ at Low: 788 / 432 = 1.824 across, but
        // 592 / 324 = 1.827 down.
        EXPECT_DOUBLE_EQ(options->getVerticalResolution(), clicks[i].height / 324.0) << i;
    }
    for (const auto& action : {ExportJPEGOptions::cancelAction, ExportJPEGOptions::saveAction,
                               ExportJPEGOptions::hideCroppingAction, ExportJPEGOptions::showCroppingAction})
        EXPECT_EQ(std::count(action.begin(), action.end(), '-'), 4) << action;

    holder->removeChild(options);
    actions.clear();
    // Off the stage the buttons are out of the pointer's reach, so the click event is dispatched
    // straight to them. The table's shared pointers keep them alive.
    for (const auto& c : clicks) {
        platform::Event click(platform::MouseEvent::CLICK, true);
        c.target->dispatchEvent(click);
    }
    EXPECT_TRUE(actions.empty()) << "nothing after it has left the stage";
}

// ---- crop rectangle

TEST_F(ExportPartsTest, HandlesAreClampedAndThePerpendicularPairReCentred) {
    struct Case {
        const char* name;
        double width, height;
        Direction handle;
        double to;               // the handle's coordinate asked for
        platform::Rectangle rect; // afterwards
    };
    // The right and bottom handles start one unit in, so the first adjustment pulls the other edges in.
    const std::vector<Case> cases{
        {"left past the start", 432, 324, Direction::FROM_LEFT, -50, {0, 0, 431, 323}},
        {"left past the right", 432, 324, Direction::FROM_LEFT, 500, {335, 0, 96, 323}},
        {"right to the end", 432, 324, Direction::FROM_RIGHT, 900, {0, 0, 432, 323}},
        {"right past the left", 432, 324, Direction::FROM_RIGHT, -20, {0, 0, 96, 323}},
        {"top past the start", 432, 324, Direction::FROM_TOP, -9, {0, 0, 431, 323}},
        {"top past the bottom", 432, 324, Direction::FROM_TOP, 400, {0, 227, 431, 96}},
        {"bottom to the end", 432, 324, Direction::FROM_BOTTOM, 1000, {0, 0, 431, 324}},
        {"bottom past the top", 432, 324, Direction::FROM_BOTTOM, 3, {0, 0, 431, 96}},
        {"narrower than a handle: the upper bound wins", 80, 324, Direction::FROM_LEFT, 10, {-17, 0, 96, 323}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto a = area(c.width, c.height);
        const auto& h = c.handle == Direction::FROM_LEFT    ? a->leftHandle()
                        : c.handle == Direction::FROM_RIGHT ? a->rightHandle()
                        : c.handle == Direction::FROM_TOP   ? a->topHandle()
                                                            : a->bottomHandle();
        // Left and right handles are vertical bars that travel along x; top and bottom ones travel
        // along y.
        if (popups::export_::exportjpeg::get_vertical(c.handle))
            h->setX(c.to);
        else
            h->setY(c.to);
        // Stands in for the notice a drag would give; the rectangle is compared once the area has
        // handled it.
        platform::Event change(platform::Event::CHANGE);
        h->dispatchEvent(change);
        EXPECT_EQ(a->selectionRect, c.rect);
        // Only the perpendicular pair is re-centred; the moved pair keeps its other coordinate.
        const auto& r = a->selectionRect;
        if (popups::export_::exportjpeg::get_vertical(c.handle)) {
            // For the left handle stopped at 335 the middle is 335 + 96 / 2 = 383.
            EXPECT_DOUBLE_EQ(a->topHandle()->x(), r.x + r.width / 2);
            EXPECT_DOUBLE_EQ(a->bottomHandle()->x(), r.x + r.width / 2);
        } else {
            EXPECT_DOUBLE_EQ(a->leftHandle()->y(), r.y + r.height / 2);
            EXPECT_DOUBLE_EQ(a->rightHandle()->y(), r.y + r.height / 2);
        }
        holder->removeChild(a);
    }
}

// Dragging a handle with the pointer, past a limit and back: the bar meets the pointer again without drift. Then
// the rectangle is moved past each edge and back; a press outside it moves nothing; one "change" per release.
TEST_F(ExportPartsTest, DragsFollowThePointerWithinTheLimits) {
    auto a = area();
    const auto start = barCentre(*a->rightHandle());
    // The first move asks for a width of 31 and is held at 96; the second is measured from the
    // press again, so the width is 431 - 100 = 331. Steps added up from the clamped position would
    // end elsewhere.
    drag(start, {moved(start, -400, 0), moved(start, -100, 0)});
    EXPECT_DOUBLE_EQ(a->selectionRect.width, 331) << "back where the pointer is";
    EXPECT_EQ(events.size(), 1u);

    const auto inside = a->localToGlobal({150, 150});
    // Held at x = 0 by the first move, then 20 to the right of where the drag began.
    drag(inside, {moved(inside, -500, 0), moved(inside, 20, 0)});
    EXPECT_DOUBLE_EQ(a->selectionRect.x, 20);
    // The rectangle keeps its size and stops at the far edges: x at 432 - 331 = 101 and y at 324 -
    // 323 = 1.
    drag(inside, {moved(inside, 0, 800), moved(inside, 300, 800)});
    EXPECT_EQ(a->selectionRect, (platform::Rectangle{432 - 331, 1, 331, 323}));
    EXPECT_EQ(events.size(), 3u);

    // Taken now rather than at the start, because the handle has moved with the rectangle.
    // Dragging it down by 100 moves the top from 1 to 101 and shortens the height from 323 to 223,
    // while the bottom stays at 324.
    const auto top = barCentre(*a->topHandle());
    drag(top, {moved(top, 0, 100)});
    EXPECT_EQ(a->selectionRect, (platform::Rectangle{101, 101, 331, 223}));
    const auto outline = a->localToGlobal({101, 150}); // on the left edge: starts a rectangle drag
    drag(outline, {moved(outline, -30, -40)});
    EXPECT_EQ(a->selectionRect, (platform::Rectangle{71, 61, 331, 223}));
    const auto outside = a->localToGlobal({30, 30});
    drag(outside, {moved(outside, 50, 50)});
    EXPECT_EQ(a->selectionRect, (platform::Rectangle{71, 61, 331, 223}));
    // Three more releases since the last count: the top handle, the outline, and the press outside
    // that moved nothing.
    EXPECT_EQ(events.size(), 6u);

    // This point lies outside the holder, which begins at 100, 120, so the area hears releases
    // elsewhere on the stage too.
    input.mouseDown(5, 5); // anywhere, nothing dragged
    input.mouseUp(5, 5);
    app->runUntilIdle();
    EXPECT_EQ(events.size(), 7u);
    a->hide();
    input.mouseDown(top.x, top.y);
    input.mouseMove(top.x, top.y + 60);
    input.mouseUp(top.x, top.y + 60);
    app->runUntilIdle();
    EXPECT_EQ(a->selectionRect, (platform::Rectangle{71, 61, 331, 223})) << "a hidden crop never moves";
    EXPECT_EQ(events.size(), 8u) << "a release still tells, hidden or not";

    holder->removeChild(a);
    // The stage point saved at the beginning is still usable, though the area it was taken from
    // has gone.
    drag(start, {moved(start, -50, 0)});
    EXPECT_EQ(events.size(), 8u) << "nothing after removal";
}

// Each edge starts its own dashes: n = length / 16 dash-and-gap pairs and a last dash of at most 8.
TEST_F(ExportPartsTest, DashesFollowTheEdgeLength) {
    struct Case {
        double length;
        int dashes;
    };
    // 100 is six pairs of 16 and a rest of 4, so 7 dashes; 40 is two pairs and a full dash of 8,
    // so 3; 90 is five pairs and a rest of 10, of which the last dash takes 8, so 6.
    const std::vector<Case> cases{{100, 7}, {20, 2}, {40, 3}, {90, 6}};
    auto a = area(600, 100);
    for (const auto& c : cases) {
        // Removes the outline drawn by the area itself and the line of the previous case, which
        // would otherwise add dark pixels to the row being scanned.
        a->graphics().clear();
        a->drawLineDashed(20, 50, 20 + c.length, 50);
        const auto image = frame();
        const auto origin = a->localToGlobal({20, 50});
        int runs = 0;
        bool inRun = false;
        // Counts changes from light to dark along the line. Starting 3 pixels early and ending a
        // little late puts light pixels on both sides, so the first and last dash are seen whole.
        for (int x = int(origin.x) - 3; x < int(origin.x + c.length) + 4; ++x) {
            const bool dark = (image.at(x, int(origin.y)) & 0xFF) < 0x60;
            if (dark && !inRun) ++runs;
            inRun = dark;
        }
        EXPECT_EQ(runs, c.dashes) << c.length;
    }
}

// ---- handles

// At every window size a press on each corner of each bar (as drawn) hits, one pixel outside misses.
TEST_F(ExportPartsTest, HandleHitBoxesAreTheDrawnBars) {
    struct Size {
        int width, height;
    };
    for (const auto& size : {Size{1080, 670}, Size{2160, 1340}, Size{2160, 1000}, Size{1920, 1080}}) {
        // The window is resized and a frame run before the area is made, so the corner points
        // below are computed for the new layout.
        input.resize(size.width, size.height);
        frames(1);
        auto a = area();
        for (const auto& h : {a->leftHandle(), a->rightHandle(), a->topHandle(), a->bottomHandle()}) {
            const auto b = h->getBounds(nullptr);
            const auto tl = h->localToGlobal({b.x, b.y});
            const auto br = h->localToGlobal({b.x + b.width, b.y + b.height});
            // The four corners must hit, the lower right one included; the other four points lie
            // one stage pixel beyond the left, right, top and bottom sides in turn.
            const std::vector<std::pair<platform::Point, bool>> presses{
                {tl, true}, {br, true}, {{tl.x, br.y}, true}, {{br.x, tl.y}, true},
                {{tl.x - 1, tl.y}, false}, {{br.x + 1, br.y}, false}, {{tl.x, tl.y - 1}, false}, {{br.x, br.y + 1}, false}};
            for (const auto& [p, hit] : presses) {
                input.mouseMove(p.x, p.y);
                input.mouseDown(p.x, p.y);
                app->runUntilIdle();
                // Read between press and release, while a drag can be in progress. The pointer
                // does not move in between, so the bars stay where they were measured and the
                // remaining points hold good.
                EXPECT_EQ(h->dragging(), hit) << size.width << "x" << size.height << " handle " << int(h->direction())
                                             << " at " << p.x << "," << p.y;
                input.mouseUp(p.x, p.y);
                app->runUntilIdle();
            }
        }
        holder->removeChild(a);
    }
}

} // namespace
