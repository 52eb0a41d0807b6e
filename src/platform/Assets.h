#pragma once

#include "platform/Json.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

class BitmapData;
class MovieClip;

// A library that could not be loaded, as preload reports it.
struct LibraryFailure {
    std::string name;
    std::string reason;
};

// The program's asset files: symbol libraries ("library:symbol" ids from lib/<library>/) and plain files beside
// the program ("assets/img/field/blue.png"). Main thread.
class Assets {
public:
    using Factory = std::function<std::shared_ptr<MovieClip>()>;

    // Where relative paths and locations resolve (default: the executable's folder).
    static void setRoot(const std::string& folder);
    static const std::string& root();
    // location: the library folder; a missing "<x>.zip" means the folder "<x>".
    static void registerLibrary(const std::string& name, const std::string& location);
    // Loads the libraries in order; onProgress(done, total) and onComplete(failures) come from later passes.
    static void preload(const std::vector<std::string>& names,
                        std::function<void(int done, int total)> onProgress,
                        std::function<void(const std::vector<LibraryFailure>&)> onComplete);

    // A new clip on every call, or null for an unknown id (traced once per id).
    static std::shared_ptr<MovieClip> getMovieClip(const std::string& id);
    // The same, delivered from a later pass.
    static void loadMovieClip(const std::string& id, std::function<void(std::shared_ptr<MovieClip>)> onComplete);
    // Art made in code under a symbol id; it wins over a file of the same id.
    static void registerFactory(const std::string& id, Factory factory);

    // A library bitmap or a file path. Cached data is shared (a disposed entry is decoded again); without the
    // cache every call decodes a private copy. Null when missing or undecodable.
    static std::shared_ptr<BitmapData> getBitmapData(const std::string& idOrPath, bool useCache = true);
    static std::optional<std::string> getBytes(const std::string& path);
    static std::optional<std::string> getText(const std::string& path);
    // Null when missing or not JSON.
    static Json getJson(const std::string& path);

    // Forgets libraries, factories, caches and traced ids (tests).
    static void reset();
};

} // namespace platform
