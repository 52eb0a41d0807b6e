#include "utils/FileSystem.h"

// Placeholder bodies: this file is being written (replaced whole by its owner).
namespace utils {

void FileSystem::moveLocalQueue(int) {}
void FileSystem::moveLocalQueueEnd() {}
void FileSystem::removeLocalQueue(int) {}
void FileSystem::removeLocalQueueEnd() {}

} // namespace utils
