/*
 * Sets up the program's resources at startup: it settles the root folder, registers the fonts,
 * then announces the libraries. The root comes first because the later paths are made by appending
 * to it. Finally the library names are split into loaded ones and ones left for the preloader.
 */
#include "constants/ManifestResources.h"

#include "constants/FontFiles.h"
#include "platform/Assets.h"
#include "platform/FontRegistry.h"
#include "platform/Trace.h"

#include <fstream>

namespace constants {

const std::vector<ManifestResources::LibraryLocation>& ManifestResources::libraries() {
    static const std::vector<LibraryLocation> table{
        {"assets", "lib/assets.zip"},     {"field", "lib/field.zip"},
        {"players", "lib/players.zip"},   {"items", "lib/items.zip"},
        {"tools", "lib/tools.zip"},       {"filelist", "lib/filelist.zip"},
        {"profile", "lib/profile.zip"},   {"notifications", "lib/notifications.zip"},
        {"help", "lib/help.zip"},         {"default", "manifest/default.json"},
    };
    return table;
}

namespace {

void registerFonts(const std::string& rootPath) {
    for (const FontFiles::Entry& font : FontFiles::all()) {
        const std::string path = rootPath + font.file;
        // Opening the file first lets the log tell a missing file from one that the registry
        // rejects.
        if (!std::ifstream(path)) {
            platform::trace("Font file missing: " + path + " (\"" + font.name + "\" uses the default font)");
            continue;
        }
        if (!platform::FontRegistry::registerFont(font.name, path, font.faceIndex)) {
            platform::trace("Font file unreadable: " + path + " (\"" + font.name + "\" uses the default font)");
            continue;
        }
        // Reached only after a successful registration, so metrics are never set for a font that
        // was skipped.
        if (const auto metrics = FontFiles::originalLineMetrics(font.name))
            platform::FontRegistry::setLineMetrics(font.name, metrics->first, metrics->second);
    }
}

} // namespace

void ManifestResources::init(const platform::Json& config) {
    // The lists are static, so a second init would otherwise add the names again.
    preloadLibraries.clear();
    preloadLibraryNames.clear();
    rootPath.clear();
    if (const auto root = platform::asString(platform::member(config, "rootPath")))
        rootPath = root->ends_with('/') ? *root : *root + "/";
    if (rootPath.empty()) {
        rootPath = platform::Assets::programFolder();
        if (!rootPath.ends_with('/'))
            rootPath += '/';
    }
    platform::Assets::setRoot(rootPath);
    registerFonts(rootPath);
    for (const LibraryLocation& library : libraries()) {
        const std::string location = rootPath + library.location;
        // The suffix decides the kind: "manifest/default.json" is registered as a manifest, the
        // zip files as libraries.
        if (location.ends_with(".json"))
            platform::Assets::registerManifest(library.name, location);
        else
            platform::Assets::registerLibrary(library.name, location);
    }
    // Runs after the registrations; each name lands in exactly one list, in table order.
    for (const LibraryLocation& library : libraries())
        (platform::Assets::isLoaded(library.name) ? preloadLibraries : preloadLibraryNames).push_back(library.name);
}

} // namespace constants
