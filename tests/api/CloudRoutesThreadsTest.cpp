/*
 * Follows folders and a drill through the fake cloud and checks that the change log tells the same
 * story. The test creates a folder, uploads a drill into it, moves and renames the folder, then
 * has the fake rename the drill as if from elsewhere. The change lists are read last, and their
 * expected sizes and paths depend on exactly these steps, so an added step changes the counts.
 */
#include "api/API.h"
#include "api/APIFormType.h"

#include "support/ApiFixture.h"

#include <gtest/gtest.h>

#include <future>

using api::API;
using platform::Json;

namespace {

class CloudRoutesThreads : public testsupport::ApiFixture {
protected:
    void SetUp() override {
        ApiFixture::SetUp();
        fake().addAccount("librarian@example.com", "Lib-rar1an-pass");
        bool done = false;
        // Setting done to ok means a refused login never ends the wait successfully, so the ASSERT
        // below covers refusal as well.
        API::login("librarian@example.com", "Lib-rar1an-pass", [&](bool ok, const auto&) { done = ok; });
        ASSERT_TRUE(pumpUntil([&] { return done; }));
    }
    // Runs blocking calls the way the synchronisation workers do.
    template <typename F> auto onWorker(F f) { return std::async(std::launch::async, f).get(); }
    // Fetches the list anew on each call and returns the first exact name match, or -1. It may
    // itself be called from a worker, as the move below does, and then starts a second one.
    int folderId(const std::string& name) {
        const auto list = onWorker([] { return API::folders.getFolders.get(); });
        for (const auto& f : list->result["Data"]) {
            if (f["FolderName"] == name) return f["Id"];
        }
        return -1;
    }
};

TEST_F(CloudRoutesThreads, FoldersDocumentsAndTheChangeLog) {
    // Taken from the server before any change, so the later comparison with ActionedOnUnix
    // involves one clock only.
    const double start = onWorker([] { return API::general.getServerTime.get(); })->result["CurrentDateTimeUnix"];
    const int drills = folderId("Drills");
    ASSERT_GT(drills, 0);
    const auto created = onWorker([&] { return API::folders.createFolder.postBlocked(std::nullopt, Json{{"Name", "Warm-ups"}, {"ParentFolderId", drills}}); });
    ASSERT_EQ(created->result["Success"], true);
    const int warmUps = created->result["Data"]["Id"];

    api::FileParts parts{std::make_shared<api::APIFileUploadBase>("drillxml", "Rondo.drl", "application/octet-stream", "<drill/>"),
                         std::make_shared<api::APIFileUploadBase>("image", "Rondo.png", "image/png", "png")};
    const auto drill = onWorker([&] { return API::drills.createDrill.postBlocked(std::nullopt, nullptr,
                                                                                 api::APIFormType::MULTIPART_FORMDATA, parts,
                                                                                 Json{{"folderId", warmUps}}); });
    ASSERT_EQ(drill->result["Success"], true) << drill->result.dump();
    const std::string id = std::to_string(drill->result["Data"]["Id"].get<int>());
    EXPECT_EQ(onWorker([&] { return API::drills.getDrillXML.getBlocked(id); })->result, "<drill/>");

    ASSERT_EQ(onWorker([&] { return API::folders.moveRenameFolder.postBlocked(std::nullopt, Json{{"FolderId", warmUps},
        {"NewParentId", folderId("Sessions")}, {"RenameTo", "Openers"}}); })->result["Success"], true);
    // The second device renames the drill meanwhile.
    fake().control("POST", "/cloud", {{"userName", "librarian@example.com"}, {"op", "renameDocument"},
                                      {"id", std::stoi(id)}, {"name", "Rondo 2"}});

    const Json since{{"timestamp", "1970-01-01T00:00:00.0000000Z"}};
    const auto folderChanges = onWorker([&] { return API::folders.getFoldersAfterTime.get(std::nullopt, nullptr, since); })->result["Data"];
    // Entries keep the path valid when they were logged: the creation still shows /Drills/Warm-ups
    // after the move.
    ASSERT_EQ(folderChanges.size(), 2u);
    EXPECT_EQ(folderChanges[0]["ItemFullPath"], "/Drills/Warm-ups");
    EXPECT_EQ(folderChanges[0]["Action"], "Added");
    EXPECT_EQ(folderChanges[1]["ItemFullPath"], "/Sessions/Openers");
    EXPECT_EQ(folderChanges[1]["Action"], "Modified");
    EXPECT_GE(folderChanges[0]["ActionedOnUnix"].get<double>(), start);
    const auto drillChanges = onWorker([&] { return API::drills.getAllAfterTime.get(std::nullopt, nullptr, since); })->result["Data"];
    // Three operations affect the drill's path: its creation, the folder's move and its own
    // rename.
    ASSERT_EQ(drillChanges.size(), 3u);
    EXPECT_EQ(drillChanges.back()["ItemFullPath"], "/Sessions/Openers/Rondo 2");
    // The timestamp may also be a number as text: 1000.5 would give "1001.500000", past the last
    // change, so nothing is returned.
    const Json later{{"timestamp", std::to_string(drillChanges.back()["ActionedOnUnix"].get<double>() + 1)}};
    EXPECT_TRUE(onWorker([&] { return API::drills.getAllAfterTime.get(std::nullopt, nullptr, later); })->result["Data"].empty());
}

} // namespace
