#pragma once

#include "drill/DrillStore.h"
#include "drill/Node.h"
#include "drill/PreviewWriter.h"
#include "drill/nodes/EquipmentsNode.h"
#include "drill/nodes/GoalkeepersNode.h"
#include "drill/nodes/NotesNode.h"
#include "drill/nodes/PlayersNode.h"
#include "drill/nodes/SubsNode.h"
#include "drill/nodes/ThumbnailNode.h"
#include "drill/nodes/ToolsNode.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace platform {
class BitmapData;
class EventDispatcher;
} // namespace platform

namespace drill {

// The root "dril" of a drill document, and the one current drill of the program with the operations that read
// and write drills through the drills store. Main thread, except getFileThumbnailBase64.
class DrillData : public Node {
    DRILL_DESCRIBED
public:
    using LoadCallback = std::function<void(std::shared_ptr<DrillData> drill)>;

    static std::shared_ptr<DrillData> create(std::string name = "untitled");

    using Node::serialize;
    // A document whose one child is the root element.
    pugi::xml_document serialize() const;

    static std::shared_ptr<DrillData> current();
    static platform::EventDispatcher& get_events();
    // The path last passed to loadFromFile. Any thread.
    static std::optional<std::string> get_filePath();

    // A new untitled drill made current, silently.
    static std::shared_ptr<DrillData> blank();
    // A new drill made current, silently, sharing the current drill's notes node and name.
    static std::shared_ptr<DrillData> blankPitchObjects();
    // Makes a drill current again, silently: after a canvas of its own was loaded, which made a blank one current.
    static void restoreCurrent(std::shared_ptr<DrillData> drill);
    // Reads the stored drill into a new current drill; the callback receives it, or null once on any failure.
    static void loadFromFile(const std::string& loadFilePath, LoadCallback callback);
    // Reads a document into a fresh drill and makes it current with "drill_changed" only when the read
    // succeeded; a document without an element leaves the current drill. Read errors pass to the caller.
    static std::shared_ptr<DrillData> loadXml(const pugi::xml_node& xml, std::string name = "untitled");
    // The current drill, indented, ending with a line break.
    static std::string getDrillXML();
    // False when the store did not write it.
    static bool saveToFile(const std::string& saveFilePath);
    [[noreturn]] static void loadFromUrl(const std::string& url);

    static void getFileThumbnail(const std::string& filePath, DrillStore::PictureCallback callback);
    // The thumbnail text of a drill text, or nothing (traced). Any thread; touches no file.
    static std::optional<std::string> getFileThumbnailBase64(std::optional<std::string_view> xmlString);
    static void setFileThumbnail(const std::string& filePath, const platform::BitmapData& bitmapData);
    // The same in two parts: the thumbnail's text made from the picture (any thread), then written into the file.
    static std::string thumbnailText(const platform::BitmapData& bitmapData);
    static void setFileThumbnailText(const std::string& filePath, const std::string& picture);
    // Writes the colour preview: the path with a final ".drl" removed, then `extension`; it must lie in the
    // cache folder. The fixed preview region is clipped to the bitmap. Throws on failure.
    static void savePNGToFile(const platform::BitmapData& bitmap, const std::string& extension,
                              const std::string& saveFilePath);
    // The same file written later by the preview writer from the picture made there; throws at once for a path
    // outside the cache folder, tells failed (on the writer's thread) of a failure afterwards.
    static void savePNGToFileLater(PreviewWriter::Picture picture, const std::string& extension,
                                   const std::string& saveFilePath, PreviewWriter::Failure failed);

    // The drills store and the library's Cache folder, given at start-up.
    static void setDrillsStore(std::shared_ptr<DrillStore> store);
    static void setCacheFolder(std::string folder);

protected:
    explicit DrillData(std::string name);

private:
    static DrillStore& drillsStore();

public:
    // True when the training notes' title is missing or only white space.
    bool notesTitleIsEmpty() const;

    std::string name;
    std::optional<std::string> backType;
    std::int32_t field = 0;
    std::optional<double> fieldZoom;
    std::int32_t gender = 0;
    std::optional<std::string> grassType;
    double panZoomCompXPos = 0;
    double panZoomCompYPos = 0;
    std::optional<bool> showGoals;
    std::optional<bool> showLines;
    std::optional<std::string> version;
    std::shared_ptr<nodes::ThumbnailNode> thumbnail;
    std::shared_ptr<nodes::PlayersNode> players;
    std::shared_ptr<nodes::GoalkeepersNode> goalkeepers;
    std::shared_ptr<nodes::EquipmentsNode> equipments;
    std::shared_ptr<nodes::ToolsNode> tools;
    std::shared_ptr<nodes::NotesNode> notes;
    std::shared_ptr<nodes::SubsNode> subs;
};

} // namespace drill
