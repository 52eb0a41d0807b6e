#include "utils/FileSystem.h"

// Placeholder bodies: this file is being written (replaced whole by its owner).
namespace utils {

void FileSystem::getIncrementalCloudUpdates() {}
bool FileSystem::isMoved(const std::string&, bool) { return false; }

} // namespace utils
