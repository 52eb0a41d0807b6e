#pragma once

#include "popups/sessionPlanner/LayoutType.h"
#include "popups/sessionPlanner/SelectedNotes.h"

#include <pugixml.hpp>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace drill {
class DrillData;
}

namespace popups::sessionPlanner {

// One drill of a session: its path in the drills store, its note choice per layout type, the drill once read and
// the key of its pitch picture (the colour preview in the library's Cache folder). Loading reads the drill through
// the drills store on the caller's thread; the picture is looked up, drawn and saved on the main thread, a step per
// frame.
class DrillVOModel : public std::enable_shared_from_this<DrillVOModel> {
public:
    using LoadCallback = std::function<void(const std::shared_ptr<drill::DrillData>& drill)>;

    static std::shared_ptr<DrillVOModel> create(std::string path);
    explicit DrillVOModel(std::string path);

    // The path with "/" and "\" flattened to "_".
    static std::string generateFlattenedPathName(const std::string& path);
    // The colour preview of a drill path: the library's Cache folder and the preview's file name.
    static std::string getFullPath(const std::string& path);
    // The preview of a drill path given as a file path: a final ".drl" becomes the preview name's ending.
    void updateImagePNGColorPath(const std::string& path);

    // Sets the picture key; true when the picture must be drawn (not cached, not being read, no fresh preview).
    bool loadCachedPNGS();
    // Writes the cached picture as the preview PNG (atomically); a failure is traced and the picture stays.
    void saveCachedPNGS();
    // Throws "Load in progress" while a load is pending.
    void loadDrillData(LoadCallback callback);
    // A drill that has to be drawn is drawn over the next frames (PitchDrawQueue); the callback follows its saved
    // preview. Off the main thread this waits for the drawing (at most 10 s).
    void loadXmlHandler(const std::optional<std::string>& text);
    std::shared_ptr<drill::DrillData> loadXml(const pugi::xml_node& xml, const std::string& name);
    // Draws the drill into the picture cache and saves the preview, all at once. Main thread.
    void cachePitchArea();
    void callCallback();
    // Whether the picture is ready for drawing; asks without drawing (it may start reading a preview).
    bool allLoaded();
    // The title pages and printed sessions show: the training notes' title, or the drill's name where the notes
    // have none; empty while the drill is not read.
    std::string shownTitle() const;

    std::map<LayoutType, SelectedNotes> selectedNotes;
    std::string path;
    std::optional<std::string> imagePNGColorPath;
    std::shared_ptr<drill::DrillData> drillData;

private:
    // A preview older than its drill file is out of date: it is dropped so the drill is drawn again.
    void dropStalePreview(const std::string& preview);

    LoadCallback _callback;
};

} // namespace popups::sessionPlanner
