#pragma once

#include <pugixml.hpp>

#include <functional>
#include <memory>
#include <string>

namespace drill {
class DrillData;
}
namespace editor::pitch {
class PitchArea;
}
namespace platform {
class BitmapData;
}

namespace popups::export_ {

// The drill an export or a page preview works on, and pictures of its pitch. A path names a drill of the drills
// store, read into a document and an off-screen canvas of the source's own; an empty path stands for the drill
// open in the editor, of which the source keeps a private copy (the open drill itself is never changed). Not a
// display object; raises no events.
class DrillDataSource : public std::enable_shared_from_this<DrillDataSource> {
public:
    using Callback = std::function<void(std::shared_ptr<drill::DrillData>)>;

    // Why the last load left no drill.
    enum class Failure { NONE, STORE_REPORTED, UNREADABLE, NO_OPEN_DRILL };

    static std::shared_ptr<DrillDataSource> create(const std::string& path);
    ~DrillDataSource();

    // Calls back exactly once: with the drill read from the file, or null (always null for the open drill). For a
    // file on disk and for the open drill that happens before the call returns; a ready-made drill fetched from
    // the web service answers in a later frame. Never throws; on failure `get_drillData` is null afterwards.
    void loadDrillData(Callback callback);
    std::shared_ptr<drill::DrillData> get_drillData() const;
    // The drill, or the error "Drill data is not loaded".
    std::shared_ptr<drill::DrillData> requireDrillData() const;
    Failure failure() const { return _failure; }
    const std::string& path() const { return _mPath; }
    const std::shared_ptr<editor::pitch::PitchArea>& mPitchArea() const { return _mPitchArea; }

    // A new drill named `name` from the document's first element; null when it holds none.
    static std::shared_ptr<drill::DrillData> loadXml(const pugi::xml_node& xml, const std::string& name);
    // The pitch as a new bitmap, 4:3 from `height` and `scale` alone (`width` and `fontSize` are the caller's
    // picture width and caption size and change nothing). Throws "Pitch area not available" when there is no
    // pitch of this source's drill: never another drill's.
    std::shared_ptr<platform::BitmapData> renderPitchBitmap(double scale, double width, double height,
                                                            int fontSize = 0, bool smoothing = true,
                                                            bool partialColors = false);

protected:
    explicit DrillDataSource(std::string path) : _mPath(std::move(path)) {}

private:
    void loadFile(const Callback& callback);
    void loadOpenDrill(const Callback& callback);
    void readText(const std::string& text, const std::string& name);
    void dropFileDrill();

    std::shared_ptr<editor::pitch::PitchArea> _mPitchArea;
    std::string _mPath;
    std::shared_ptr<drill::DrillData> _mDrillData;
    std::shared_ptr<drill::DrillData> _xDrillData;
    Failure _failure = Failure::NONE;
    // Tells an answer of an earlier load from the current one.
    unsigned _loadCount = 0;
};

} // namespace popups::export_
