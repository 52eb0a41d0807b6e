#pragma once

#include <optional>
#include <string>

namespace testsupport {

// Points HOME at a fresh temporary folder (USERPROFILE unset) and restores both, removing the folder, at the end.
class TempHome {
public:
    TempHome();
    ~TempHome();
    TempHome(const TempHome&) = delete;
    TempHome& operator=(const TempHome&) = delete;

    const std::string& path() const { return path_; }
    // The library folder inside it.
    std::string library() const { return path_ + "/Documents/Vellora"; }

private:
    std::string path_;
    std::optional<std::string> oldHome_;
    std::optional<std::string> oldProfile_;
};

} // namespace testsupport
