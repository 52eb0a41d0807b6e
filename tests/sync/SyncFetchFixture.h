#pragma once

#include "SyncFixture.h"
#include "support/FileSystemProbe.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

namespace sync_test {

// Sessions' change fetch and decision run step by step against the fake, without the session cycle.
class SyncFetchFixture : public SyncFixture {
protected:
    void SetUp() override {
        SyncFixture::SetUp();
        utils::FileSystem::timing().fetchThrottle = 0;
        login();
    }

    // One session's fetch and decision, as the session cycle runs them.
    void fetch(const std::shared_ptr<utils::FileSystem>& engine, bool followUp = false) {
        storeOf(engine).set_needsResync(followUp);
        onWorker([&] {
            probe(engine).loop.clearCancel();
            probe(engine).moves.sessionReset();
            engine->listFileSystem();
            engine->getIncrementalCloudUpdates();
        });
    }

    // The fake answers the next request whose target matches `path` (a regular expression) with this body.
    void replyOnce(const std::string& path, const nlohmann::json& body, int status = 200) {
        fake().addFault({{"action", "reply"}, {"path", path}, {"status", status},
                         {"contentType", "application/json"}, {"body", body.dump()}});
    }

    static nlohmann::json change(const std::string& fullPath, std::int64_t id, const std::string& action,
                                 std::int64_t time) {
        return {{"Id", id}, {"ItemFullPath", fullPath}, {"Action", action}, {"ActionedOnUnix", time}};
    }
};

} // namespace sync_test
