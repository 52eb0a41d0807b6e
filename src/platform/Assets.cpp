/*
 * Turns asset ids and paths into clips, bitmaps, fonts, text and JSON, out of one process-wide
 * State used without a lock. Registering a library only records where it lies; its catalogue or
 * manifest is read by the first lookup that needs it or by preload, and a failure is kept as text
 * instead of thrown. An id with a colon goes through resolveSymbol to a file in its library, while
 * a plain path is joined to the root. Parsed vector symbols are cached in their library, bitmaps
 * and fonts in State, so clips built from files are new objects over shared data.
 */
#include "platform/Assets.h"

#include "platform/Bitmap.h"
#include "platform/BitmapData.h"
#include "platform/Scheduler.h"
#include "platform/SvgSymbol.h"
#include "platform/SymbolClip.h"
#include "platform/Trace.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace platform {
namespace {

namespace fs = std::filesystem;

struct SymbolEntry {
    // Relative to the library folder while it sits in Library::entries; resolveSymbol puts the
    // folder in front in its own copy.
    std::string file;
    bool bitmap = false;
    // Handed to SymbolClip for vector symbols; a bitmap symbol ignores it.
    bool play = false;
};

struct Library {
    std::string location;
    bool manifest = false; // a JSON file naming loose files, not a symbol folder
    std::map<std::string, std::string> fontNames;
    // Means that loading was tried, not that it worked: success is loaded with an empty failure.
    bool loaded = false;
    std::string failure;
    std::map<std::string, SymbolEntry> entries;
    // Parsed symbols by symbol name. A null slot is one whose parse has not succeeded yet.
    std::map<std::string, std::shared_ptr<const SvgSymbol>> symbols;
    SvgSymbol::LayerPool layers;
};

struct State {
    std::string root;
    std::map<std::string, Library> libraries;
    std::map<std::string, Assets::Factory> factories;
    // Ids already complained about. An unknown symbol and a failed load share this set, so an id
    // is traced for whichever comes first.
    std::set<std::string> traced;
    // Keyed by the resolved file, so a library id and a plain path that resolve to the same string
    // share one entry.
    std::map<std::string, std::shared_ptr<BitmapData>> bitmaps;
    // Keyed by the path as the caller wrote it, which is also the spelling a manifest must use to
    // name the font.
    std::map<std::string, std::shared_ptr<const FontAsset>> fonts;
};

std::string executableFolder() {
    // The error_code overload keeps a failed read of the link from throwing; the working directory
    // then stands in for the folder.
    std::error_code ec;
    const auto exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string(".") : exe.parent_path().string();
}

State& state() {
    static State s{executableFolder(), {}, {}, {}, {}, {}};
    return s;
}

// A name inside a library folder: no way out of it.
bool isPlainRelative(const std::string& name) {
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string::npos) return false;
    // Compares whole path components: "a/../b" is refused even though it would end up inside,
    // while "a..b" passes.
    for (const auto& part : fs::path(name))
        if (part == "..") return false;
    return true;
}

std::string resolve(const std::string& path) {
    const fs::path p(path);
    return p.is_absolute() ? path : (fs::path(state().root) / p).string();
}

std::optional<std::string> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream s;
    s << in.rdbuf();
    // An empty file sets failbit on s, not badbit on in, so it comes back as an empty string and
    // not as nullopt.
    if (in.bad()) return std::nullopt;
    return s.str();
}

void traceOnce(const std::string& id, const std::string& text) {
    if (state().traced.insert(id).second) trace(text);
}

void readCatalogue(Library& lib) {
    const std::string file = lib.location + "/library.json";
    if (!fs::exists(file)) return; // symbols resolve by file name alone
    const auto text = readFile(file);
    if (!text) throw std::runtime_error("cannot read " + file);
    const Json catalogue = parseJson(*text);
    const Json& symbols = member(catalogue, "symbols");
    if (!symbols.is_null() && !symbols.is_object()) throw std::runtime_error("\"symbols\" is not an object");
    for (const auto& [name, entry] : symbols.items()) {
        SymbolEntry e;
        e.file = asString(member(entry, "file")).value_or(name);
        // Checked before the entry is stored, because resolveSymbol appends a catalogue file name
        // to the folder without checking it again.
        if (!isPlainRelative(e.file)) throw std::runtime_error("bad file name for symbol \"" + name + "\"");
        const auto kind = asString(member(entry, "kind"));
        // A given kind decides alone: "bitmap" is a bitmap, anything else a vector. Without one
        // the extension decides, case-sensitively: "hero.svg" is a vector, "hero.png" a bitmap.
        e.bitmap = kind ? *kind == "bitmap" : !e.file.ends_with(".svg");
        e.play = isTruthy(member(entry, "play"));
        lib.entries[name] = std::move(e);
    }
}

void readManifest(Library& lib) {
    const auto text = readFile(lib.location);
    if (!text) throw std::runtime_error("cannot read " + lib.location);
    const Json manifest = parseJson(*text);
    const Json& assets = member(manifest, "assets");
    if (!assets.is_object()) throw std::runtime_error("\"assets\" is not an object");
    // Keeps just the entries of kind "font" that carry a name; the others are skipped without an
    // error.
    for (const auto& [path, entry] : assets.items())
        if (asString(member(entry, "kind")) == "font")
            if (const auto name = asString(member(entry, "name"))) lib.fontNames[path] = *name;
}

// The family name stored in a font file; empty when it is no font.
std::string familyInFile(const std::string& file) {
    FT_Library freetype = nullptr;
    if (FT_Init_FreeType(&freetype) != 0) return {};
    std::string family;
    FT_Face face = nullptr;
    if (FT_New_Face(freetype, file.c_str(), 0, &face) == 0) {
        // FreeType may leave family_name null, and the string belongs to the face, so it is copied
        // before the face is released.
        family = face->family_name ? face->family_name : "";
        FT_Done_Face(face);
    }
    FT_Done_FreeType(freetype);
    return family;
}

// Loads a registered library once; the failure text is kept for later calls.
Library* loadLibrary(const std::string& name) {
    const auto it = state().libraries.find(name);
    if (it == state().libraries.end()) return nullptr;
    Library& lib = it->second;
    if (lib.loaded) return &lib;
    // Set before the attempt, so a library that fails is not read again on every lookup.
    // Registering the name at another location clears it.
    lib.loaded = true;
    std::error_code ec;
    if (lib.manifest) {
        try {
            readManifest(lib);
        } catch (const std::exception& e) {
            lib.failure = e.what();
        }
        return &lib;
    }
    if (!fs::is_directory(lib.location, ec)) {
        lib.failure = "folder not found: " + lib.location;
        return &lib;
    }
    try {
        readCatalogue(lib);
    } catch (const std::exception& e) {
        lib.failure = e.what();
    }
    return &lib;
}

// The library pointer leads into State's map. Registering other libraries leaves it valid, but
// reset() destroys what it points at, so use it within one call and don't store it.
struct ResolvedSymbol {
    Library* library = nullptr;
    std::string symbol;
    SymbolEntry entry;
};

// (library, symbol, file) for "library:symbol"; the reason in `why` when there is none.
std::optional<ResolvedSymbol> resolveSymbol(const std::string& id, std::string& why) {
    // Splits at the first colon: "ui:a:b" is symbol "a:b" of library "ui".
    const auto colon = id.find(':');
    if (colon == std::string::npos) {
        why = "not a library id";
        return std::nullopt;
    }
    ResolvedSymbol r;
    r.library = loadLibrary(id.substr(0, colon));
    r.symbol = id.substr(colon + 1);
    if (!r.library) {
        why = "library \"" + id.substr(0, colon) + "\" is not registered";
        return std::nullopt;
    }
    if (!r.library->failure.empty()) {
        why = r.library->failure;
        return std::nullopt;
    }
    if (const auto it = r.library->entries.find(r.symbol); it != r.library->entries.end()) {
        // A catalogue entry wins over a file that merely has the symbol's name. It is copied, so
        // the path change below leaves the library's entry relative.
        r.entry = it->second;
    } else if (!isPlainRelative(r.symbol)) {
        why = "bad symbol name";
        return std::nullopt;
    } else if (r.symbol.ends_with(".svg") || fs::exists(r.library->location + "/" + r.symbol + ".svg")) {
        // A vector file is preferred: with both hero.svg and hero.png in the folder, "hero" gives
        // hero.svg.
        r.entry.file = r.symbol.ends_with(".svg") ? r.symbol : r.symbol + ".svg";
    } else {
        r.entry.file = r.symbol + ".png";
        r.entry.bitmap = true;
    }
    r.entry.file = r.library->location + "/" + r.entry.file;
    if (!fs::exists(r.entry.file)) {
        why = "no such symbol";
        return std::nullopt;
    }
    return r;
}

std::shared_ptr<const SvgSymbol> vectorSymbol(ResolvedSymbol& r) {
    // Creates an empty slot at once. If reading or parsing throws, the slot stays null and the
    // next call tries again.
    auto& cached = r.library->symbols[r.symbol];
    if (!cached) {
        const auto text = readFile(r.entry.file);
        if (!text) throw std::runtime_error("cannot read " + r.entry.file);
        cached = SvgSymbol::parse(*text, &r.library->layers);
    }
    return cached;
}

void preloadNext(std::vector<std::string> names, std::size_t index, std::vector<LibraryFailure> failures,
                 std::function<void(int, int)> onProgress,
                 std::function<void(const std::vector<LibraryFailure>&)> onComplete) {
    // One callback handles one library and queues the next, so other queued work can run in
    // between. Two names take three callbacks: progress (1, 2), progress (2, 2), then completion.
    // An empty list still completes from a callback, not inside preload. The lambda is mutable
    // because it moves its captures on to the next step.
    callLater(0, [names = std::move(names), index, failures = std::move(failures), onProgress = std::move(onProgress),
                  onComplete = std::move(onComplete)]() mutable {
        if (index < names.size()) {
            const Library* lib = loadLibrary(names[index]);
            // A failure is collected and the chain goes on; progress counts failed libraries as
            // well.
            if (!lib) failures.push_back({names[index], "not registered"});
            else if (!lib->failure.empty()) failures.push_back({names[index], lib->failure});
            if (onProgress) onProgress(static_cast<int>(index + 1), static_cast<int>(names.size()));
            preloadNext(std::move(names), index + 1, std::move(failures), std::move(onProgress),
                        std::move(onComplete));
        } else if (onComplete) {
            onComplete(failures);
        }
    });
}

} // namespace

std::string Assets::programFolder() { return executableFolder(); }

// Affects paths resolved from now on. Libraries already registered keep the location worked out at
// their registration.
void Assets::setRoot(const std::string& folder) { state().root = folder; }

const std::string& Assets::root() { return state().root; }

void Assets::registerLibrary(const std::string& name, const std::string& location) {
    std::string folder = resolve(location);
    std::error_code ec;
    // Cuts the four characters of ".zip": "lib/ui.zip" becomes "lib/ui".
    if (folder.ends_with(".zip") && !fs::exists(folder, ec)) folder.resize(folder.size() - 4);
    // Pointing a library at where it already lies keeps what is loaded.
    if (const auto it = state().libraries.find(name); it != state().libraries.end() && it->second.location == folder)
        return;
    // A new location starts with nothing loaded and drops the old entries, parsed symbols and
    // failure. The early return above keeps a stored failure too, so registering the same place
    // again does not retry it.
    Library lib;
    lib.location = folder;
    state().libraries[name] = std::move(lib);
}

// Shares one set of names with registerLibrary: registering a name at another location replaces
// the earlier library, whichever kind it was.
void Assets::registerManifest(const std::string& name, const std::string& location) {
    const std::string file = resolve(location);
    if (const auto it = state().libraries.find(name); it != state().libraries.end() && it->second.location == file)
        return;
    Library lib;
    lib.location = file;
    lib.manifest = true;
    state().libraries[name] = std::move(lib);
}

// Only looks: it never starts a load, and a library whose load failed counts as not loaded.
bool Assets::isLoaded(const std::string& name) {
    const auto it = state().libraries.find(name);
    return it != state().libraries.end() && it->second.loaded && it->second.failure.empty();
}

void Assets::preload(const std::vector<std::string>& names, std::function<void(int, int)> onProgress,
                     std::function<void(const std::vector<LibraryFailure>&)> onComplete) {
    preloadNext(names, 0, {}, std::move(onProgress), std::move(onComplete));
}

std::shared_ptr<MovieClip> Assets::getMovieClip(const std::string& id) {
    // The factory's result is returned as it is, even null, and nothing is traced. The id needs no
    // colon and no registered library.
    if (const auto f = state().factories.find(id); f != state().factories.end()) return f->second();
    std::string why;
    auto resolved = resolveSymbol(id, why);
    if (!resolved) {
        traceOnce(id, "Unknown symbol \"" + id + "\": " + why);
        return nullptr;
    }
    try {
        if (resolved->entry.bitmap) {
            // Looked up through the cache, so clips of one bitmap symbol share pixel data while
            // each has its own Bitmap and MovieClip.
            const auto data = getBitmapData(id);
            if (!data) throw std::runtime_error("cannot decode " + resolved->entry.file);
            auto clip = MovieClip::create();
            clip->addChild(Bitmap::create(data));
            return clip;
        }
        return SymbolClip::create(vectorSymbol(*resolved), resolved->entry.play);
    } catch (const std::exception& e) {
        traceOnce(id, "Cannot load symbol \"" + id + "\": " + e.what());
        return nullptr;
    }
}

void Assets::loadMovieClip(const std::string& id, std::function<void(std::shared_ptr<MovieClip>)> onComplete) {
    // The id is copied because the caller's string may be gone by then. The lookup runs in the
    // callback, so a factory registered in the meantime is found, and a failed lookup delivers
    // null.
    callLater(0, [id, onComplete = std::move(onComplete)] {
        auto clip = getMovieClip(id);
        if (onComplete) onComplete(std::move(clip));
    });
}

void Assets::registerFactory(const std::string& id, Factory factory) { state().factories[id] = std::move(factory); }

std::shared_ptr<BitmapData> Assets::getBitmapData(const std::string& idOrPath, bool useCache) {
    std::string file;
    if (idOrPath.find(':') != std::string::npos) {
        std::string why;
        const auto resolved = resolveSymbol(idOrPath, why);
        // A vector symbol has no bitmap data and gives null. The reason is dropped here, so the
        // caller has to report it if it matters.
        if (!resolved || !resolved->entry.bitmap) return nullptr;
        file = resolved->entry.file;
    } else {
        file = resolve(idOrPath);
    }
    // The reference stays valid during the decode because std::map does not move its nodes. A file
    // that cannot be read leaves a null slot, which counts as not cached.
    auto& cached = state().bitmaps[file];
    if (useCache && cached && cached->surface()) return cached;
    const auto bytes = readFile(file);
    if (!bytes) return nullptr;
    auto data = decodeImage(std::span(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size()));
    // A private copy never replaces the shared entry. A null decode result is not a hit later, so
    // the file is read again.
    if (useCache) cached = data;
    return data;
}

std::optional<std::string> Assets::getBytes(const std::string& path) { return readFile(resolve(path)); }

// The bytes as stored: no line ending or encoding is converted.
std::optional<std::string> Assets::getText(const std::string& path) { return getBytes(path); }

Json Assets::getJson(const std::string& path) {
    const auto text = readFile(resolve(path));
    if (!text) return nullptr;
    try {
        return parseJson(*text);
    } catch (const JsonError& e) {
        // Traced on every failed parse, unlike symbol errors; a missing file returns null
        // silently.
        trace("Cannot read " + path + ": " + e.what());
        return nullptr;
    }
}

std::shared_ptr<const FontAsset> Assets::getFont(const std::string& path) {
    auto& cached = state().fonts[path];
    if (cached) return cached;
    const std::string file = resolve(path);
    std::string name;
    // Goes through libraries in name order and the first manifest naming this path wins. Manifests
    // are loaded on the way, which adds nothing to the map being walked.
    for (auto& [libraryName, lib] : state().libraries)
        if (lib.manifest && loadLibrary(libraryName)->failure.empty())
            if (const auto it = lib.fontNames.find(path); it != lib.fontNames.end()) {
                name = it->second;
                break;
            }
    // Read even when a manifest supplies the name, since this is also the test that the file is a
    // font.
    const std::string family = familyInFile(file);
    if (family.empty()) return nullptr;
    cached = std::make_shared<const FontAsset>(FontAsset{name.empty() ? family : name, file});
    return cached;
}

void Assets::reset() {
    const std::string root = executableFolder();
    // Assigns into the same static object, so references to State itself stay valid while those to
    // its libraries and cached entries do not. The root returns to the executable's folder.
    state() = State{root, {}, {}, {}, {}, {}};
}

struct Assets::Saved {
    State state;
};

std::shared_ptr<Assets::Saved> Assets::takeState() {
    auto saved = std::make_shared<Saved>(Saved{std::move(state())});
    // The move leaves the old members in an unspecified state; reset gives them definite values,
    // the root included.
    reset();
    return saved;
}

void Assets::restoreState(const std::shared_ptr<Saved>& saved) {
    // Replaces whatever was registered or cached since takeState. The contents are moved out, so a
    // Saved can be restored once; null changes nothing.
    if (saved) state() = std::move(saved->state);
}

} // namespace platform
