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
#include "support/FakeService.h"
#include "support/ScopedHook.h"
#include "sync/FileSystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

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
    const auto online = testsupport::ScopedHook::restoring([] { api::API::set_offline(false); });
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
}

// Quit while the drills store waits for the web service: the close waits for the held answer, then the program
// exits with 0. A watchdog ends the test run if the close never returns.
TEST_F(EditorSignedIn, QuitWaitsForABusyStoreThenExitsWithZero) {
    const testsupport::ScopedHook ownClose(Editor::Services::shutdownStores, nullptr); // the program's own close
    fake().addFault({{"action", "delay"}, {"ms", 1000}, {"path", "GetAllFolders"}});
    const auto lookups = [&] {
        std::size_t n = 0;
        for (const auto& r : fake().requests())
            if (std::string(r["raw"]).starts_with("GET /api/fs/GetAllFolders ")) ++n;
        return n;
    };
    ASSERT_TRUE(utils::FileSystem::getDrillsFileSystem());
    ASSERT_TRUE(pumpUntil([&] { return lookups() == 1; })) << "the store is inside the held request";
    std::mutex mutex;
    std::condition_variable returned;
    bool done = false;
    std::thread watchdog([&] {
        std::unique_lock lock(mutex);
        if (!returned.wait_for(lock, std::chrono::seconds(60), [&] { return done; })) {
            std::fprintf(stderr, "the close did not return within 60 s\n");
            std::_Exit(1);
        }
    });
    platform::Event closing(platform::Event::CLOSING, false, true);
    scene->app->dispatchEvent(closing);
    {
        std::lock_guard lock(mutex);
        done = true;
    }
    returned.notify_one();
    watchdog.join();
    EXPECT_EQ(scene->exitCodes, std::vector<int>{0});
    EXPECT_EQ(utils::FileSystem::engineOf("Drills"), nullptr) << "stopped and closed";
    const auto& lines = scene->traces;
    const auto at = [&](const std::string& part) {
        return std::find_if(lines.begin(), lines.end(),
                            [&](const std::string& line) { return line.find(part) != std::string::npos; });
    };
    const auto waiting = at("closeFileSystems(): drills: waiting until stopped"), ended = at("runLocal(): end"),
               closed = at("closeFileSystems(): drills: shut down done");
    ASSERT_NE(closed, lines.end());
    EXPECT_LT(waiting, ended) << "still busy when the close began";
    EXPECT_LT(ended, closed);
}
