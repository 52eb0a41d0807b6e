#include "utils/FileSystem.h"

// Placeholder bodies: this file is being written (replaced whole by its owner).
namespace utils {

void FileSystem::startActions() { enqueueAction([this] { endSession(true); }); }

} // namespace utils
