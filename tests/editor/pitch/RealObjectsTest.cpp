#include "CanvasFixture.h"
#include "SceneStandIn.h"

#include "components/editor/players/PlayerBase.h"
#include "constants/ManifestResources.h"
#include "drill/DrillData.h"
#include "editor/commands/MultiplexCommand.h"
#include "editor/commands/SetPitchObjectTransparencyCommand.h"
#include "editor/commands/UpdatePitchObjectPropsCommand.h"
#include "editor/pitch/PitchObjectItem.h"
#include "editor/pitch/StandardPitchObjects.h"
#include "platform/Image.h"
#include "platform/Xml.h"

#include <fstream>
#include <sstream>

using components::editor::players::PlayerBase;
using editor::pitch::PitchArea;
using editor::pitch::PitchObjectItem;
namespace cmd = editor::commands;

namespace {

// The program's own pitch objects on a canvas inside a scene stand-in.
class RealObjectsTest : public pitch_test::CanvasFixture {
protected:
    RealObjectsTest() {
        constants::ManifestResources::init({{"rootPath", VELLORA_BUILD_DIR}});
        PitchArea::setObjectFactory(std::make_shared<editor::pitch::StandardPitchObjects>());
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
