#pragma once

#include "utils/StandardFileSystem.h"

#include <memory>

namespace utils {

// The two library stores, each made once on first use ("<library>/Drills" and "<library>/Sessions"); every call
// runs the store's init, repairing names when asked. Any thread. The sync engine takes these over.
class LibraryStores {
public:
    static std::shared_ptr<StandardFileSystem> getDrillsFileSystem(bool checkFileNames = false);
    static std::shared_ptr<StandardFileSystem> getSessionsFileSystem(bool checkFileNames = false);
};

} // namespace utils
