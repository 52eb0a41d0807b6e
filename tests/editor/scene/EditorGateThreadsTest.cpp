#include "EditorStage.h"

#include "api/API.h"
#include "common/ui/events/MenuButtonEvent.h"
#include "editor/editor/data/ObjectData.h"
#include "editor/header/Header.h"
#include "popups/alerts/Alert.h"
#include "popups/alerts/SaveFileAlert.h"
#include "popups/clouddatabasemigration/Migration.h"
#include "popups/clouddatabasemigration/MigrationPopUp.h"
#include "support/ApiFixture.h"

#include <gtest/gtest.h>

namespace {

using popups::clouddatabasemigration::Migration;

const std::string USER = "gate@example.com";
const std::string PASSWORD = "Ga7e-keeper-pass";

// The editor scene of the other tests, held by a fixture that signs in to the fake web service.
struct EditorScene : editor_test::EditorStage {
    void TestBody() override {}
};

class EditorSignedIn : public testsupport::ApiFixture {
protected:
    void SetUp() override {
        ApiFixture::SetUp();
        Migration::resetForTests();
        scene = std::make_unique<EditorScene>();
        fake().addAccount(USER, PASSWORD);
        bool done = false;
        api::API::login(USER, PASSWORD, [&](bool ok, const auto&) { done = ok; });
        ASSERT_TRUE(pumpUntil([&] { return done; }));
        ASSERT_TRUE(api::API::get_loggedIn());
    }
    void TearDown() override {
        if (scene) scene->closeAllPopups();
        scene.reset();
        Migration::resetForTests();
        ApiFixture::TearDown();
    }
    void topMenu(const std::string& id) {
        common::ui::events::MenuButtonEvent click(common::ui::events::MenuButtonEvent::CLICK, id);
        scene->editor->get_header()->dispatchEvent(click);
    }

    std::unique_ptr<EditorScene> scene;
};

} // namespace

// Signed in and online, the document commands open the conversion instead of running; offline, the coach is told
// to come online. Either way the drill stays as it was and no file dialog opens.
TEST_F(EditorSignedIn, DocumentCommandsOpenTheConversionFirst) {
    auto record = std::make_shared<editor::editor::data::ObjectData>();
    record->type = "cone";
    scene->editor->whichPitchObject(record);
    for (const bool offline : {false, true}) {
        api::API::set_offline(offline);
        for (const char* id : {"new", "open", "save", "save_as", "session_planner"}) {
            SCOPED_TRACE(std::string(id) + (offline ? " offline" : " online"));
            Migration::resetForTests();
            Migration::setRequired(true);
            topMenu(id);
            const auto top = scene->topPopup();
            if (offline) {
                EXPECT_TRUE(std::dynamic_pointer_cast<popups::alerts::Alert>(top)) << "the information";
            } else {
                EXPECT_TRUE(std::dynamic_pointer_cast<popups::clouddatabasemigration::MigrationPopUp>(top));
                // The run finds nothing to convert and closes its dialog; the command is not carried out after.
                EXPECT_TRUE(pumpUntil([&] { return scene->topPopup() != top; }));
            }
            scene->app->runFrames(3);
            EXPECT_FALSE(std::dynamic_pointer_cast<popups::alerts::SaveFileAlert>(scene->topPopup()));
            EXPECT_EQ(scene->editor->get_pitchArea()->pitchObjects().size(), 1u);
            EXPECT_TRUE(scene->saveDialogs.empty());
            EXPECT_EQ(scene->openDialogs, 0);
            scene->closeAllPopups();
        }
    }
    api::API::set_offline(false);
}
