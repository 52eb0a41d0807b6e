/*
 * Stands in for the drill store, keeping files below a root folder and counting saves and failures
 * for tests to check. loadThumbnail goes through loadXML and so shares its timing and its error
 * handling. The public flags make saves or thumbnail loads fail on demand.
 */
#pragma once

#include "drill/DrillStore.h"
#include "drill/XmlText.h"
#include "drill/nodes/ThumbnailNode.h"
#include "platform/AtomicFile.h"
#include "documents/CorruptFile.h"
#include "documents/DrillValidator.h"
#include "utils/XmlUtils.h"

#include <deque>
#include <filesystem>
#include <map>

namespace drill_test {

// The drills store as the document relies on it: disk paths are read through the validator and answered before
// the call returns; ready-made paths (":...") are answered later, when the test runs the queue. A handler that
// throws is answered again with nothing, as the real store does.
class TestStore : public drill::DrillStore {
public:
    explicit TestStore(std::string root) : root_(std::move(root)) {}

    void loadXML(const std::string& path, TextCallback callback) override {
        if (path.starts_with(":")) {
            const auto it = readyMade.find(path);
            // The text is looked up and copied now, so later changes to readyMade don't reach a
            // queued answer; an unknown path is answered with nothing.
            pending_.push_back([callback, text = it == readyMade.end() ? std::nullopt : std::optional(it->second)] {
                callback(text);
            });
            return;
        }
        std::optional<std::string> text;
        try {
            text = utils::DrillValidator::getContent(full(path));
        } catch (const utils::CorruptFile&) {
            ++corruptNotices;
            return callback(std::nullopt);
        }
        // Kept apart from the read above so that a handler's exception isn't counted as a corrupt
        // file. If the second call throws as well, that exception leaves loadXML.
        try {
            callback(text);
        } catch (const std::exception&) {
            ++handlerErrors;
            callback(std::nullopt);
        }
    }

    bool saveXML(const std::string& path, const std::string& text) override {
        // Counts refused saves too.
        ++saves;
        if (refuseSaves) return false;
        std::filesystem::create_directories(std::filesystem::path(full(path)).parent_path());
        return platform::writeFileAtomic(full(path), text).ok;
    }

    void loadThumbnail(const std::string& path, bool quiet, PictureCallback callback) override {
        lastQuiet = quiet;
        // Thrown before the callback is used, so the caller gets the exception and no answer.
        if (throwOnThumbnail) throw std::runtime_error("store failure");
        loadXML(path, [callback](const std::optional<std::string>& text) {
            if (!text) return callback(nullptr);
            const auto doc = drill::xml::parse(*text);
            const auto thumbnail = utils::XmlUtils::element(doc.document_element(), "thumbnail");
            callback(drill::nodes::ThumbnailNode::decode(thumbnail ? drill::xml::elementText(thumbnail) : ""));
        });
    }

    void runPending() {
        while (!pending_.empty()) {
            auto next = std::move(pending_.front());
            // Removed before it runs, since an answer may queue further loads, which this loop
            // then runs as well.
            pending_.pop_front();
            next();
        }
    }

    std::string full(const std::string& path) const { return path.starts_with("/") ? root_ + path : root_ + "/" + path; }

    std::map<std::string, std::string> readyMade;
    bool refuseSaves = false;
    bool throwOnThumbnail = false;
    bool lastQuiet = false;
    int saves = 0;
    int corruptNotices = 0;
    int handlerErrors = 0;

private:
    std::string root_;
    std::deque<std::function<void()>> pending_;
};

} // namespace drill_test
