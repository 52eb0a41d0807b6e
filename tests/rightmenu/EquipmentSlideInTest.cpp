/*
 * Clicks the tiles and commits colours in the dots of the equipment section, then checks the
 * events that reach the panel and the shared equipment defaults. A tile click sends a new object
 * record. A colour pick is written to the defaults while no pitch object is followed; otherwise
 * the defaults stay as they are, and the event goes on in both cases. The defaults live in a
 * singleton, so the fixture saves them before creating the section and puts them back at the end.
 */
#include "RightMenuStage.h"

#include "common/ui/ColorPicker.h"
#include "components/editor/equipments/Cone.h"
#include "components/editor/equipments/Disc.h"
#include "components/editor/equipments/EquipmentSettingDefaults.h"
#include "components/editor/equipments/Football.h"
#include "components/editor/equipments/Goal.h"
#include "editor/editor/data/EquipmentData.h"
#include "rightmenu/EquipmentSlideIn.h"

namespace {

using components::editor::equipments::EquipmentSettingDefaults;
using editor::editor::data::EquipmentData;
using editor::editor::data::ObjectData;
using events::RightPanelEvent;
using rightmenu::EquipmentSlideIn;

struct EquipmentSection : rightmenu_test::RightMenuStage {
    // A copy of the record, not a second pointer to it, so later picks cannot change what is
    // restored. Members are initialised in order, so it is taken before the section exists.
    std::shared_ptr<components::editor::DefaultsRecord> saved =
        std::make_shared<components::editor::DefaultsRecord>(*EquipmentSettingDefaults::getInstance().get_defaults());
    std::shared_ptr<EquipmentSlideIn> section = EquipmentSlideIn::create(300, 550);

    EquipmentSection() { panel->addChild(section); }
    // Other tests expect the initial colours, and a pick left in the singleton would change what
    // their dots show.
    ~EquipmentSection() override { EquipmentSettingDefaults::getInstance().setDefaults(saved); }

    // What a colour dot does when the coach commits a colour in its panel.
    void pick(const std::string& type, std::uint32_t color) {
        // The event is dispatched from the picker itself, so it takes the same way up through the
        // section to the panel as a real pick.
        const auto& picker = section->dotOf(type)->colorPicker();
        picker->set_color(color);
        picker->dispatchEvent(RightPanelEvent(RightPanelEvent::CHANGE_OBJECT_COLOR));
    }
    // The key must hold a whole number, since the result is dereferenced unchecked. Keys can
    // differ from tile types: the "ball" tile belongs to footballColor.
    std::int32_t defaultOf(const char* key) const {
        return *drill::toInt(components::editor::valueOf(*EquipmentSettingDefaults::getInstance().get_defaults(), key));
    }
    // For types with a dot only; the two goal tiles have none.
    std::uint32_t dotColor(const std::string& type) const { return section->dotOf(type)->colorPicker()->get_color(); }
};

TEST_F(EquipmentSection, EveryTileAddsItsKindWithAFreshRecordAndDotsShowTheDefaults) {
    // An empty colour means that the tile has no colour dot.
    struct Tile {
        const char* type;
        std::optional<std::uint32_t> color;
    };
    const Tile tiles[] = {{"ball", 0x000000}, {"disc", 0xFF0000},   {"cone", 0xFF0000},    {"hurdle", 0xFF0000},
                          {"pole", 0xFF0000}, {"ladder", 0xFF0000}, {"wallman", 0xFFFF00}, {"ring", 0xFFFF00},
                          {"goal_3d", {}},    {"goal", {}}};
    frame("equipment-section");
    for (const auto& t : tiles) {
        SCOPED_TRACE(t.type);
        received.clear();
        clickOn(*section->pictureOf(t.type));
        ASSERT_EQ(received.size(), 1u);
        EXPECT_EQ(received[0].type, RightPanelEvent::ADD_OBJECT_TO_PITCH);
        // any_cast matches the exact type, so the event must carry a pointer to the base
        // ObjectData; the cast after it checks that the object is really an EquipmentData.
        const auto record = std::any_cast<std::shared_ptr<ObjectData>>(received[0].data);
        ASSERT_TRUE(std::dynamic_pointer_cast<EquipmentData>(record));
        EXPECT_EQ(record->type, t.type);
        EXPECT_EQ(record->color, ObjectData().color) << "the editor colours it from the defaults";
        if (t.color)
            EXPECT_EQ(dotColor(t.type), *t.color);
        else
            EXPECT_FALSE(section->dotOf(t.type));
    }
    received.clear();
    clickOn(*section->pictureOf("ball"));
    clickOn(*section->pictureOf("ball"));
    ASSERT_EQ(received.size(), 2u);
    // Two pieces sharing one record would change together on the pitch. Both records are still
    // held in received, so different pointers mean different objects.
    EXPECT_NE(std::any_cast<std::shared_ptr<ObjectData>>(received[0].data),
              std::any_cast<std::shared_ptr<ObjectData>>(received[1].data));
}

TEST_F(EquipmentSection, APickWritesTheDefaultsOnlyWhileNothingIsFollowed) {
    // Nothing is followed yet, so this pick becomes the default for new cones. The last check of
    // the test relies on it.
    pick("cone", 0xFFFF00);
    EXPECT_EQ(defaultOf("coneColor"), 0xFFFF00);
    ASSERT_EQ(received.size(), 1u) << "the event goes on to the editor";
    EXPECT_EQ(received[0].type, RightPanelEvent::CHANGE_OBJECT_COLOR);

    // A red disc followed: its dot shows it, a pick leaves the defaults, a deselection shows them again.
    auto disc = components::editor::equipments::Disc::create();
    disc->set_color(0xAA0000);
    section->onPitchObjectSelection(disc);
    EXPECT_EQ(dotColor("disc"), 0xAA0000u);
    // The disc's own colour is being edited here: the event still goes out, but discColor keeps
    // its 0xFF0000.
    pick("disc", 0x0000FF);
    EXPECT_EQ(defaultOf("discColor"), 0xFF0000);
    EXPECT_EQ(received.size(), 2u);

    // A ball, then a cone without a deselection: each dot keeps the colour of the piece it last showed.
    auto ball = components::editor::equipments::Football::create();
    ball->set_color(0x123456);
    section->onPitchObjectSelection(ball);
    auto cone = components::editor::equipments::Cone::create();
    cone->set_color(0x00FF00);
    section->onPitchObjectSelection(cone);
    EXPECT_EQ(dotColor("ball"), 0x123456u);
    EXPECT_EQ(dotColor("cone"), 0x00FF00u);

    // A goal changes no dot but is followed: picks leave the defaults alone.
    section->onPitchObjectSelection(components::editor::equipments::Goal::create());
    EXPECT_EQ(dotColor("ball"), 0x123456u);
    pick("ball", 0xFFFFFF);
    EXPECT_EQ(defaultOf("footballColor"), 0x000000);

    // A null selection ends the following, and the dots go back to the defaults. The disc's dot
    // drops both the followed 0xAA0000 and the picked 0x0000FF.
    section->onPitchObjectSelection(nullptr);
    EXPECT_EQ(dotColor("disc"), 0xFF0000u);
    EXPECT_EQ(dotColor("ball"), 0x000000u);
    EXPECT_EQ(dotColor("cone"), 0xFFFF00u) << "the default picked at the start";
}

TEST_F(EquipmentSection, AClickOnADotOutsideThePictureOpensThePickerAndAddsNothing) {
    const auto dot = section->dotOf("pole");
    // The point is given in the dot's own coordinates and converted, so the test does not depend
    // on where the tile lies.
    const auto at = dot->localToGlobal({2, 2});
    input.click(at.x, at.y);
    app->advance(150);
    EXPECT_TRUE(received.empty());
    EXPECT_TRUE(dot->colorPicker()->selector()) << "the colour panel opened";

    section->resize(400, 550);
    // Read while the section is 400 wide and compared after it is back to 300. A centred row
    // starts further right in the wider section, so the earlier x must be larger.
    const double moved = section->pictureOf("ball")->localToGlobal({0, 0}).x;
    const double goal = section->pictureOf("goal")->localToGlobal({0, 0}).x;
    section->resize(300, 550);
    EXPECT_GT(moved, section->pictureOf("ball")->localToGlobal({0, 0}).x) << "rows 1-4 re-centre";
    EXPECT_EQ(goal, section->pictureOf("goal")->localToGlobal({0, 0}).x) << "row 5 stays";
}

} // namespace

// A click in the middle of a tile's picture adds its kind: the ring's hole too, not only its outline, since the ring
// lies within the height of its hit rectangle.
TEST_F(EquipmentSection, AClickInTheMiddleOfAPictureAddsIt) {
    frame("equipment-section");
    // hit is compared for the ring only; the other two leave it empty.
    struct Tile {
        const char* type;
        platform::Rectangle hit;
    };
    for (const Tile t : {Tile{"ring", {0, 0, 60, 60}}, Tile{"disc", {}}, Tile{"wallman", {}}}) {
        SCOPED_TRACE(t.type);
        const auto& picture = *section->pictureOf(t.type);
        // Bounds are asked for in the picture's coordinates, as localToGlobal below starts from
        // those.
        const auto drawn = picture.get_movieClip()->getBounds(&picture);
        // The height is what is compared: the drawn ring must lie between the top and bottom of
        // its hit rectangle, 0 to 60.
        if (std::string(t.type) == "ring")
            EXPECT_TRUE(t.hit.y <= drawn.y && drawn.bottom() <= t.hit.bottom()) << drawn.x << ", " << drawn.y << ", " << drawn.width << " x " << drawn.height;
        received.clear();
        const auto middle = picture.localToGlobal({drawn.x + drawn.width / 2, drawn.y + drawn.height / 2});
        input.click(middle.x, middle.y);
        // Exactly one event: none would mean that the click fell through the hole, two that the
        // picture and its hit rectangle both answered.
        EXPECT_EQ(received.size(), 1u) << "a click in the middle of the picture";
    }
}
