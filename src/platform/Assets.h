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

// A font file and the name it is registered under.
struct FontAsset {
    std::string name;
    std::string path; // full path
};

// The program's asset files: symbol libraries ("library:symbol" ids from lib/<library>/) and plain files beside
// the program ("assets/img/field/blue.png"). Main thread.
class Assets {
public:
    using Factory = std::function<std::shared_ptr<MovieClip>()>;

    // The executable's folder.
    static std::string programFolder();
    // Where relative paths and locations resolve (default: programFolder()).
    static void setRoot(const std::string& folder);
    static const std::string& root();
    // location: the library folder; a missing "<x>.zip" means the folder "<x>".
    static void registerLibrary(const std::string& name, const std::string& location);
    // A manifest library: a JSON file {"assets": {"<relative path>": {"kind": "font", "name": "Arial"}, ...}}
    // naming loose files beside the program.
    static void registerManifest(const std::string& name, const std::string& location);
    // Whether the library has been loaded (by preload or a lookup).
    static bool isLoaded(const std::string& name);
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
    // The font at a relative path, shared per path. Its name is the one a manifest gives the path, else the
    // family stored in the file. Null when the file cannot be read as a font (not cached, so tried again).
    static std::shared_ptr<const FontAsset> getFont(const std::string& path);

    // Forgets libraries, factories, caches and traced ids (tests).
    static void reset();
    // Everything reset forgets, taken out whole (leaving the state reset leaves) and put back later: a test that
    // stands up its own artwork gives the next test the program's assets again.
    struct Saved;
    static std::shared_ptr<Saved> takeState();
    static void restoreState(const std::shared_ptr<Saved>& saved);
};

} // namespace platform
