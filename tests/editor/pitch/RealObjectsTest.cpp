#include "CanvasFixture.h"
#include "SceneStandIn.h"

#include "components/editor/players/PlayerBase.h"
#include "components/editor/tools/ShapeToolBase.h"
#include "components/editor/tools/TextToolBubble.h"
#include "editor/commands/ChangePitchObjectColorCommand.h"
#include "editor/editor/data/ToolData.h"
#include "constants/ManifestResources.h"
#include "drill/DrillData.h"
#include "editor/commands/MultiplexCommand.h"
#include "editor/commands/SetPitchObjectTransparencyCommand.h"
#include "editor/commands/UpdatePitchObjectPropsCommand.h"
#include "editor/pitch/PitchObjectItem.h"
#include "editor/pitch/StandardPitchObjects.h"
#include "platform/Image.h"
#include "support/FreshFrame.h"
#include "platform/Xml.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>

using components::editor::players::PlayerBase;
using editor::pitch::PitchArea;
using editor::pitch::PitchObjectItem;
namespace cmd = editor::commands;

namespace {

// The program's own pitch objects on a canvas inside a scene stand-in.
class RealObjectsTest : public pitch_test::CanvasFixture {
protected:
    // Goes before the fixture's fake objects do.
    std::optional<testsupport::ScopedHook> realObjects;

    RealObjectsTest() {
        constants::ManifestResources::init({{"rootPath", VELLORA_BUILD_DIR}});
        realObjects.emplace(testsupport::ScopedHook::viaSetter(
            &PitchArea::setObjectFactory, std::make_shared<editor::pitch::StandardPitchObjects>()));
        app->stage().addChild(scene);
        scene->addChild(canvas);
        canvas->resize(789, 592);
    }

    PitchArea::Item add(const char* type) {
        auto& f = PitchArea::objectFactory();
        const std::string t = type;
        auto item = t == "goalkeeper" ? f.makePlayer(nullptr, true, false)
                    : t == "player"   ? f.makePlayer(nullptr, false, false)
                    : t == "subPlayer" ? f.makePlayer(nullptr, false, true)
                                       : f.makeEquipment(t, nullptr);
        canvas->addPitchObject(item);
        return item;
    }
    PitchArea::Item addTool(const std::string& type) {
        auto item = PitchArea::objectFactory().makeTool(type, nullptr);
        canvas->addPitchObject(item);
        return item;
    }
    size_t lastCommandParts() const {
        return static_cast<const cmd::MultiplexCommand&>(*scene->history.get_history().back()).commands.size();
    }

    std::shared_ptr<pitch_test::SceneStandIn> scene = pitch_test::SceneStandIn::create();
    std::shared_ptr<PitchArea> canvas = PitchArea::create();
};

} // namespace

TEST_F(RealObjectsTest, ADrillLoadsOntoTheCanvasAndRenders) {
    std::ifstream in(std::string(VELLORA_FIXTURES_DIR) + "/drl/full-a.drl");
    std::stringstream text;
    text << in.rdbuf();
    const auto doc = platform::parseXml(text.str());
    const auto drill = drill::DrillData::loadXml(doc.document_element(), "full");
    canvas->setDrillDataX(*drill);
    EXPECT_GE(canvas->pitchObjects().size(), 4u);
    EXPECT_EQ(canvas->get_fieldId(), 5);
    const auto image = canvas->renderToBitmapDataWithColorOptions(789, -1, true, false);
    const auto png = image->encode(image->rect(), platform::PngOptions{});
    std::ofstream(std::string(VELLORA_BUILD_DIR) + "/tests/canvas_real_objects.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
}

TEST_F(RealObjectsTest, APictureDrawnInBandsOfRowsIsTheOneDrawnAtOnce) {
    for (const char* name : {"full-a.drl", "full-b.drl"}) {
        SCOPED_TRACE(name);
        std::ifstream in(std::string(VELLORA_FIXTURES_DIR) + "/drl/" + name);
        std::stringstream text;
        text << in.rdbuf();
        const auto doc = platform::parseXml(text.str());
        canvas->setDrillDataX(*drill::DrillData::loadXml(doc.document_element(), "full"));
        const auto whole = canvas->renderToBitmapData(1576, 1182);
        const auto banded = canvas->beginRender(1576, 1182);
        for (const int top : {0, 394, 788}) canvas->renderRows(top, top + 394);
        canvas->endRender();
        ASSERT_NE(whole, banded);
        cairo_surface_flush(whole->surface());
        cairo_surface_flush(banded->surface());
        // The field's bilinear scaling may round a channel the other way where a band's clip makes pixman take
        // another path; nothing else may differ.
        const int stride = cairo_image_surface_get_stride(whole->surface());
        const unsigned char* a = cairo_image_surface_get_data(whole->surface());
        const unsigned char* b = cairo_image_surface_get_data(banded->surface());
        int largest = 0;
        std::size_t differing = 0;
        for (int y = 0; y < 1182; ++y) {
            for (int i = 0; i < 1576 * 4; ++i) {
                const int d = std::abs(int(a[std::size_t(y) * stride + i]) - int(b[std::size_t(y) * stride + i]));
                largest = std::max(largest, d);
                differing += d != 0;
            }
        }
        EXPECT_LE(largest, 1);
        EXPECT_LT(differing, std::size_t(1576 * 1182 * 4 / 1000));
    }
}

// While objects are dragged (here every other one, so that objects which stay lie between them) each frame is the
// one a fresh frame shows. It differs from the objects drawn one by one only by the rounding of drawing the dragged
// ones as one image, and after the release it is that drawing again.
TEST_F(RealObjectsTest, ADragShowsWhatAFreshFrameShows) {
    std::ifstream in(std::string(VELLORA_FIXTURES_DIR) + "/drl/full-a.drl");
    std::stringstream text;
    text << in.rdbuf();
    const auto doc = platform::parseXml(text.str());
    canvas->setDrillDataX(*drill::DrillData::loadXml(doc.document_element(), "full"));
    const auto objects = canvas->pitchObjects();
    ASSERT_GE(objects.size(), 10u);
    // Pressed on the middle of a figure, selected last so that the press drags the selection.
    std::size_t p = 0;
    while (p < objects.size() && objects[p]->get_type() != "player") p += 2;
    ASSERT_LT(p, objects.size());
    const auto pressed = objects[p];
    for (std::size_t i = 0; i < objects.size(); i += 2)
        if (i != p) canvas->selectObject(objects[i]);
    canvas->selectObject(pressed);
    // A scaled bitmap's first drawing gives way to its resampled copy only where something draws it again (a glow's
    // kept image holds the first one): start from a frame drawn with the resampled copies throughout.
    app->runFrames(1);
    app->renderFrame();
    test_support::freshFrame(*app, false);
    std::vector<platform::Point> start;
    for (const auto& o : objects) start.push_back({o->displayObject()->x(), o->displayObject()->y()});
    const platform::Rectangle figure = pressed->get_baseMc()->getBounds(&app->stage());
    const platform::Point at{std::round(figure.x + figure.width / 2), std::round(figure.y + figure.height / 2)};
    app->input().mouseDown(at.x, at.y);
    ASSERT_EQ(canvas->currentPitchObject(), pressed);
    platform::Image dragged;
    for (const platform::Point step : {platform::Point{3, 0}, {3, 2}, {-20, 15}, {40, -30}, {41, -30}}) {
        app->input().mouseMove(at.x + step.x, at.y + step.y);
        app->runFrames(1);
        dragged = app->renderFrame();
        ASSERT_TRUE(dragged.pixels == test_support::freshFrame(*app).pixels) << step.x << ", " << step.y;
    }
    const double dx = pressed->displayObject()->x() - start[p].x, dy = pressed->displayObject()->y() - start[p].y;
    ASSERT_GT(std::abs(dx) + std::abs(dy), 1);
    for (std::size_t i = 0; i < objects.size(); ++i) {
        const auto d = objects[i]->displayObject();
        const bool moves = i % 2 == 0 && !objects[i]->get_locked();
        EXPECT_EQ(d->dragged(), moves) << i;
        EXPECT_NEAR(d->x() - start[i].x, moves ? dx : 0, 1e-9) << i;
        EXPECT_NEAR(d->y() - start[i].y, moves ? dy : 0, 1e-9) << i;
    }
    app->input().mouseUp(at.x + 41, at.y - 30);
    app->runFrames(1);
    const platform::Image released = app->renderFrame();
    EXPECT_TRUE(released.pixels == test_support::freshFrame(*app).pixels);
    for (const auto& o : objects) EXPECT_FALSE(o->displayObject()->dragged());
    // Only where translucent edges of dragged objects overlap does a channel round the other way.
    int largest = 0;
    for (std::size_t i = 0; i < released.pixels.size(); ++i)
        for (const int shift : {0, 8, 16, 24})
            largest = std::max(largest, std::abs(int((released.pixels[i] >> shift) & 0xFF) -
                                                 int((dragged.pixels[i] >> shift) & 0xFF)));
    EXPECT_LE(largest, 1);
}

TEST_F(RealObjectsTest, ColourKeysTakeOnlyTheirPlayerTypeAndEveryOtherObject) {
    PitchArea::ItemList items;
    for (const char* type : {"player", "goalkeeper", "subPlayer", "cone"}) items.push_back(add(type));
    for (const auto& item : items) canvas->selectObject(item); // adding drops the selection
    struct Case {
        const char* key;
        size_t parts;
    };
    for (const auto& c : std::vector<Case>{{"player.shirt.color", 2}, {"goalkeeper.shirt.color", 2},
                                           {"subPlayer.skin.color", 2}, {"Player.shirt.color", 1}}) {
        canvas->changePitchObjectsColor(c.key, 0x123456);
        EXPECT_EQ(lastCommandParts(), c.parts) << c.key;
    }
    const auto player = std::dynamic_pointer_cast<PlayerBase>(canvas->pitchObjects()[0]->displayObject());
    EXPECT_EQ(player->get_shirt(), 0x123456);
    scene->history.undo();
    scene->history.undo();
    scene->history.undo();
    scene->history.undo();
    EXPECT_NE(player->get_shirt(), 0x123456);
}

TEST_F(RealObjectsTest, PropertyCommandsApplyPresentFieldsAndRestoreTheRecordedOnes) {
    const auto item = add("player");
    const auto player = std::dynamic_pointer_cast<PlayerBase>(item->displayObject());
    const auto name = player->get_playerName();
    auto record = std::make_shared<editor::editor::data::ObjectData>();
    record->playerName = "Ana";
    cmd::UpdatePitchObjectPropsCommand update(player, record);
    const auto gender = player->get_gender();
    update.commit();
    EXPECT_EQ(player->get_playerName(), "Ana");
    EXPECT_EQ(player->get_gender(), gender);
    update.rollback();
    EXPECT_EQ(player->get_playerName(), name);

    // A player made with its label hidden and shown since by the name switch: undoing a typed name keeps the label,
    // undoing the switch brings back what was shown before it.
    player->data().name = false;
    player->data().shadow = false;
    player->set_playerNameVisible(true);
    player->set_playerShadowVisible(true);
    for (const auto& [typed, flags] : std::vector<std::pair<bool, bool>>{{true, false}, {false, true}}) {
        SCOPED_TRACE(typed ? "typed name" : "switches");
        auto change = std::make_shared<editor::editor::data::ObjectData>();
        if (typed) change->playerName = "Bo";
        if (flags) change->name = change->shadow = false;
        cmd::UpdatePitchObjectPropsCommand step(player, change);
        step.commit();
        EXPECT_EQ(player->get_playerNameVisible(), !flags);
        step.rollback();
        EXPECT_TRUE(player->get_playerNameVisible()) << "the label stays on the pitch";
        EXPECT_TRUE(player->get_playerShadowVisible());
        EXPECT_EQ(player->get_playerName(), name);
    }

    player->originalTransparency = 1;
    player->set_transparency(0.4);
    cmd::SetPitchObjectTransparencyCommand fade(player, 0.4);
    EXPECT_EQ(fade.toString(), "Set Pitch Object Transparency (1 -> 0.4)");
    fade.commit();
    fade.rollback();
    EXPECT_DOUBLE_EQ(player->get_transparency(), 1);
    EXPECT_FALSE(player->get_isSelected());
}

TEST_F(RealObjectsTest, SizeButtonsRecordOneStepPerObjectAndFallBackToTheCurrentObject) {
    const auto a = add("player");
    const auto b = add("cone");
    canvas->selectObject(a);
    canvas->selectObject(b);
    canvas->scalePitchObjects(true);
    app->runFrames(3);
    canvas->stopScalePitchObjects();
    EXPECT_EQ(scene->history.get_history().size(), 2u);
    canvas->clearSelection(); // no list: the object clicked last acts alone
    canvas->nextAnglePitchObjects();
    EXPECT_EQ(scene->history.get_history().size(), 3u);
    canvas->changePitchObjectsColor("cone", 0xFF0000); // no fallback for colours
    EXPECT_EQ(scene->history.get_history().size(), 3u);
}

namespace {

using editor::editor::data::ToolData;
namespace tools = components::editor::tools;

// The colours of a drawing: its own, its border and (bubbles only) its fill.
struct Colours {
    std::int32_t own, line, fill;
    bool operator==(const Colours&) const = default;
};
Colours coloursOf(const components::editor::base::PitchObject& o) {
    if (const auto* bubble = dynamic_cast<const tools::TextToolBubble*>(&o))
        return {o.get_color(), bubble->get_lineColor(), bubble->get_fillColor()};
    if (const auto* shape = dynamic_cast<const tools::ShapeToolBase*>(&o)) return {o.get_color(), shape->get_lineColor(), 0};
    return {o.get_color(), 0, 0};
}

} // namespace

// A colour key colours at most one part of a drawing; undo gives that part its colour back.
TEST_F(RealObjectsTest, ColourKeysReachOwnColourBordersAndTheBubbleFill) {
    enum Part { None, Own, Line, Fill };
    const struct {
        const char* type;
        const char* key;
        Part part;
    } cases[] = {
        {ToolData::TYPE_RECTANGLE_SHAPE, ToolData::TYPE_RECTANGLE_BORDER, Line},
        {ToolData::TYPE_RECTANGLE_SHAPE, ToolData::TYPE_RECTANGLE_SHAPE, Own},
        {ToolData::TYPE_RECTANGLE_SHAPE, ToolData::TYPE_OVAL_BORDER, None},
        {ToolData::TYPE_OVAL_SHAPE, ToolData::TYPE_OVAL_BORDER, Line},
        {ToolData::TYPE_TEXT_TOOL_BUBBLE, ToolData::TYPE_TEXT_TOOL_BUBBLE, Own},
        {ToolData::TYPE_TEXT_TOOL_BUBBLE, ToolData::TYPE_TEXT_TOOL_BUBBLE_BORDER, Line},
        {ToolData::TYPE_TEXT_TOOL_BUBBLE, ToolData::TYPE_TEXT_TOOL_BUBBLE_FILL_COLOR, Fill},
        {ToolData::TYPE_TEXT_TOOL_BUBBLE, ToolData::TYPE_RECTANGLE_BORDER, None},
        {ToolData::TYPE_TEXT_TOOL_RECTANGLE, ToolData::TYPE_TEXT_TOOL_BUBBLE_FILL_COLOR, None},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " / " + c.key);
        const auto item = addTool(c.type);
        ASSERT_TRUE(item);
        const auto object = std::dynamic_pointer_cast<components::editor::base::PitchObject>(item->displayObject());
        const Colours before = coloursOf(*object);
        cmd::ChangePitchObjectColorCommand change(object, c.key, 0x123456);
        change.commit();
        Colours expected = before;
        if (c.part == Own) expected.own = 0x123456;
        if (c.part == Line) expected.line = 0x123456;
        if (c.part == Fill) expected.fill = 0x123456;
        EXPECT_EQ(coloursOf(*object), expected);
        EXPECT_EQ(change.originalColor, c.part == Own ? before.own : c.part == Line ? before.line
                                        : c.part == Fill ? before.fill : 0);
        change.rollback();
        EXPECT_EQ(coloursOf(*object), before);
    }
}

// Text settings reach the selected text drawings of the named kind, locked ones too; a value of the wrong kind,
// a size with a fraction or an unknown property changes nothing.
TEST_F(RealObjectsTest, TextSettingsReachTheSelectedDrawingsOfTheirKind) {
    using rightmenu::tools::TextAlign;
    const auto box = addTool(ToolData::TYPE_TEXT_TOOL_RECTANGLE);
    const auto bubble = addTool(ToolData::TYPE_TEXT_TOOL_BUBBLE);
    const auto cone = add("cone");
    const auto unselected = addTool(ToolData::TYPE_TEXT_TOOL_RECTANGLE);
    for (const auto& item : {box, bubble, cone}) canvas->selectObject(item);
    std::dynamic_pointer_cast<components::editor::base::PitchObject>(box->displayObject())->set_locked(true);
    const auto text = [](const PitchArea::Item& item) {
        return std::dynamic_pointer_cast<tools::TextToolBase>(item->displayObject());
    };
    struct State {
        int size;
        std::optional<TextAlign> align;
        bool bold, italic, underline;
        bool operator==(const State&) const = default;
    };
    const auto state = [&](const PitchArea::Item& item) {
        const auto t = text(item);
        return State{t->get_fontSize(), t->get_textAlign(), t->get_isBold(), t->get_isItalic(), t->get_isUnderline()};
    };
    const struct {
        const char* kind;
        const char* property;
        PitchArea::TextValue value;
        bool changesBox, changesBubble;
    } cases[] = {
        {"rectangle", "size", 31.0, true, false},     {"bubble", "size", 29.0, false, true},
        {"rectangle", "size", 30.5, false, false},    {"rectangle", "align", TextAlign::RIGHT, true, false},
        {"bubble", "bold", true, false, true},        {"bubble", "italic", true, false, true},
        {"rectangle", "underline", true, true, false}, {"rectangle", "bold", 1.0, false, false},
        {"bubble", "size", true, false, false},       {"bubble", "colour", true, false, false},
        {"text_tool", "size", 18.0, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + c.property);
        const State boxBefore = state(box), bubbleBefore = state(bubble), otherBefore = state(unselected);
        canvas->changeTextProps(c.kind, c.property, c.value);
        EXPECT_EQ(!(state(box) == boxBefore), c.changesBox);
        EXPECT_EQ(!(state(bubble) == bubbleBefore), c.changesBubble);
        EXPECT_EQ(state(unselected), otherBefore) << "not selected";
    }
    EXPECT_EQ(state(box), (State{18, TextAlign::RIGHT, false, false, true}));
    EXPECT_EQ(state(bubble).size, 18);
    EXPECT_TRUE(state(bubble).bold);
    EXPECT_TRUE(scene->history.get_history().empty()) << "not undoable";
}

// A change of view re-places every piece of equipment, the 3-D goal among them, from its pitch position; what the
// window shows after the change is what a fresh frame shows.
TEST_F(RealObjectsTest, AViewChangeRePlacesTheThreeDGoalLikeTheOtherEquipment) {
    canvas->changePitchId("1");
    const std::vector<std::pair<const char*, platform::Point>> placed{
        {"goal_3d", {50, 8}}, {"goal", {20, 90}}, {"cone", {70, 40}}, {"player", {35, 60}}};
    PitchArea::ItemList items;
    for (const auto& [type, at] : placed) {
        items.push_back(add(type));
        items.back()->set_currPos(at);
        items.back()->set_position(canvas->setPosition(*items.back()));
    }
    app->runFrames(2);
    app->renderFrame();
    for (const char* view : {"3", "6", "1"}) {
        SCOPED_TRACE(view);
        std::vector<platform::Point> before;
        for (const auto& o : items) before.push_back({o->displayObject()->x(), o->displayObject()->y()});
        canvas->changePitchId(view);
        app->runFrames(2);
        const platform::Image shown = app->renderFrame();
        for (std::size_t i = 0; i < items.size(); ++i) {
            SCOPED_TRACE(placed[i].first);
            const auto d = items[i]->displayObject();
            const platform::Point expected = canvas->setPosition(*items[i]);
            EXPECT_NEAR(d->x(), expected.x, 1e-9);
            EXPECT_NEAR(d->y(), expected.y, 1e-9);
            EXPECT_GT(std::abs(d->x() - before[i].x) + std::abs(d->y() - before[i].y), 1);
        }
        EXPECT_TRUE(shown.pixels == test_support::freshFrame(*app).pixels);
    }
}

// Selected objects close together would show their control panels over one another: the panel of the object
// pressed last shows, a panel that would overlap a shown one waits hidden until it is clear again.
TEST_F(RealObjectsTest, ControlPanelsOfASelectionNeverCoverOneAnother) {
    const auto a = add("player");
    const auto b = add("cone");
    const auto c = add("player");
    canvas->setPitchObjectPosition(a, {200, 200});
    canvas->setPitchObjectPosition(b, {210, 230});
    canvas->setPitchObjectPosition(c, {600, 200});
    for (const auto& o : {a, b, c}) canvas->selectObject(o);
    canvas->selectObject(a);  // pressed last
    app->runFrames(1);
    const auto shown = [](const PitchArea::Item& o) { return o->controlsPanel()->visible(); };
    EXPECT_TRUE(shown(a)) << "the object pressed last";
    EXPECT_FALSE(shown(b)) << "beside it";
    EXPECT_TRUE(shown(c)) << "far away";
    const auto panelA = a->controlsPanel()->getBounds(&app->stage());
    const auto panelC = c->controlsPanel()->getBounds(&app->stage());
    EXPECT_FALSE(panelA.intersects(panelC));

    canvas->setPitchObjectPosition(b, {400, 400});
    app->runFrames(1);
    EXPECT_TRUE(shown(b)) << "clear again";
    canvas->setPitchObjectPosition(b, {210, 230});
    app->runFrames(1);
    EXPECT_FALSE(shown(b));
    canvas->deselectPitchObject(a);
    app->runFrames(1);
    EXPECT_FALSE(shown(a));
    EXPECT_TRUE(shown(b)) << "nothing left to cover";
    canvas->clearSelection();
    app->runFrames(1);
    for (const auto& o : {a, b, c}) EXPECT_FALSE(shown(o));
    const auto sub = add("subPlayer");
    canvas->selectObject(sub);
    app->runFrames(1);
    EXPECT_FALSE(shown(sub)) << "a substitute shows no panel";
}
