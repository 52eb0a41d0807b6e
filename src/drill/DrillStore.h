#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace platform {
class BitmapData;
}

namespace drill {

// The drills store as the document uses it (paths relative to the drills root). A drill on disk is handed to the
// callback before the call returns; a ready-made drill (a path starting with ":") later, on the main thread.
class DrillStore {
public:
    using TextCallback = std::function<void(const std::optional<std::string>& text)>;
    using PictureCallback = std::function<void(std::shared_ptr<platform::BitmapData> picture)>;

    virtual ~DrillStore() = default;
    // The validated and repaired text, or nothing when it cannot be read.
    virtual void loadXML(const std::string& path, TextCallback callback) = 0;
    // True when the text was written.
    virtual bool saveXML(const std::string& path, const std::string& text) = 0;
    // The drill's thumbnail picture, or null; `quiet` suppresses the corrupt-file notice.
    virtual void loadThumbnail(const std::string& path, bool quiet, PictureCallback callback) = 0;
};

} // namespace drill
