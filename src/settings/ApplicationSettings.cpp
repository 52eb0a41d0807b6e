#include "settings/ApplicationSettings.h"

#include "platform/Error.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace settings {
namespace {

namespace fs = std::filesystem;

// Only existence counts; a folder made meanwhile by another thread is a success.
void ensureFolder(const std::string& path) {
    std::error_code ec;
    if (fs::exists(fs::symlink_status(path, ec))) return;
    fs::create_directories(path, ec);
    if (ec && !fs::exists(fs::symlink_status(path))) {
        throw platform::Error("Cannot create the folder " + path + ": " + ec.message());
    }
}

} // namespace

std::string ApplicationSettings::homeFolder() {
    for (const char* name : {"USERPROFILE", "HOME"}) {
        if (const char* value = std::getenv(name)) return value;
    }
    // Never fall back to the working directory: resetting local data would delete files there.
    if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir && *entry->pw_dir) return entry->pw_dir;
    throw platform::Error("No home folder: set HOME to the folder that holds your Documents.");
}

std::string ApplicationSettings::get_LIBRARY_PATH() {
    const std::string home = homeFolder();
    const std::string library = home + "/Documents/" + APP_NAME;
    ensureFolder(library);
    ensureFolder(library + "/Drills");
    ensureFolder(library + "/Sessions");
    ensureFolder(home + "/Documents/Vellora/Cache");
    return library;
}

} // namespace settings
