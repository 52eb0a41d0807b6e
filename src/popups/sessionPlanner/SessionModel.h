#pragma once

#include "popups/sessionPlanner/DrillVOModel.h"
#include "popups/sessionPlanner/LayoutType.h"

#include <pugixml.hpp>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {
class BitmapData;
}

namespace popups::sessionPlanner {

// A training session: name, page layout, date, times, duration, age groups, objective and its drills in page
// order, with the session file's text form. Values are held as stored ("N/A", English durations); views translate.
class SessionModel {
public:
    using PictureCallback = std::function<void(std::shared_ptr<platform::BitmapData> picture)>;
    static constexpr std::chrono::milliseconds LOAD_WAIT{10000};

    static std::shared_ptr<SessionModel> create();
    // The one shared model, made on first use and never replaced.
    static std::shared_ptr<SessionModel> get_instance();
    SessionModel();

    // Every field but VERSION back to its default; a new drill list.
    void init();
    // A document holding the session element; print its first child compactly for the file's text.
    pugi::xml_document serialize() const;
    // Replaces the content with the session in `text`, all or nothing: on a read error (thrown) the model is as it
    // was. Drills the drills store does not hold are left out. Unless noWait the drills' loads start: on the main
    // thread this returns at once (loadsReported() tells when they are done), elsewhere it waits up to LOAD_WAIT.
    void deserialize(const std::string& text, bool cull = true, bool noWait = false);
    std::shared_ptr<SessionModel> clone() const;
    LayoutType getLayoutType() const;
    // The chosen age groups as runs, e.g. "U5 - U7, U11 - U18".
    std::string getUserFacingLevel() const;
    // Marks for deletion every cached picture no drill of this session uses.
    void cullUnusedImagesFromCache();
    bool allDrillVOLoaded();
    // The drill paths of a session text that the drills store does not hold (or that are refused), in order.
    std::vector<std::string> verifyDrills(const std::string& text) const;
    // A drill path from a session file: inside the drills root with ".drl", or ready-made, and held by the store.
    static bool verifyDrillPath(const std::string& path);
    // The first element among `parent`'s children named `name`; null when there is none.
    static pugi::xml_node getFirstNode(const pugi::xml_node& parent, const char* name);
    // The thumbnail of a session's first existing drill, or null; the callback may run later.
    static void getFileThumbnail(const std::string& path, PictureCallback callback);

    // Whether every drill load started by the last deserialize has called back.
    bool loadsReported() const;
    // The drills whose load has not called back, in order.
    std::vector<std::string> silentLoads() const;

    std::string name;
    std::string layout;
    std::vector<std::shared_ptr<DrillVOModel>> drillVOModels;
    std::string date;
    std::string hour;
    std::string min;
    std::string duration;
    std::string level;
    std::string objective;
    std::string VERSION;
    // Pages are always printed in colour.
    bool fullColorMode = true;

private:
    struct LoadFlags;
    // Reads the fields and the drill entries of `text` into this fresh model; throws on a malformed text.
    void read(const std::string& text);
    void startLoads();
    void waitForLoads() const;

    std::shared_ptr<LoadFlags> loads_;
};

} // namespace popups::sessionPlanner
