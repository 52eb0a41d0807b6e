#pragma once

#include <string>

namespace settings {

// Where the application's own files live: "<home>/Documents/Vellora" with its Drills, Sessions and Cache folders.
class ApplicationSettings {
public:
    static constexpr const char* APP_NAME = "Vellora";

    // The library folder without a trailing "/". Every read re-creates missing folders (a file standing in a
    // folder's place is left alone); a folder that cannot be made throws naming it. Any thread.
    static std::string get_LIBRARY_PATH();
    // USERPROFILE, else HOME, else the account's home from the password database; throws when there is none.
    static std::string homeFolder();
};

} // namespace settings
