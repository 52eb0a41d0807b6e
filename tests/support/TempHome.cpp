/*
 * Swaps the home variables of the whole process for a private folder and undoes it on destruction.
 * The old values are read in the initializer list, before the body overwrites them.
 */
#include "support/TempHome.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace testsupport {
namespace {

std::optional<std::string> env(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::optional<std::string>(value) : std::nullopt;
}

void restore(const char* name, const std::optional<std::string>& value) {
    if (value) setenv(name, value->c_str(), 1);
    else unsetenv(name);
}

} // namespace

TempHome::TempHome() : oldHome_(env("HOME")), oldProfile_(env("USERPROFILE")) {
    std::string pattern = (std::filesystem::temp_directory_path() / "vellora-home-XXXXXX").string();
    // mkdtemp fills in the X's in place, so pattern names the real folder only after this call.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
    setenv("HOME", path_.c_str(), 1);
    unsetenv("USERPROFILE");
}

TempHome::~TempHome() {
    restore("HOME", oldHome_);
    restore("USERPROFILE", oldProfile_);
    std::error_code ec;
    // Without owner rights remove_all could not empty the folder.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ec);
    std::filesystem::remove_all(path_, ec);
}

} // namespace testsupport
