/*
 * Cloud move steps that leave their arguments and the engine's state as they are; moveAway is the
 * one that returns something, the path it was given.
 */
#include "utils/FileSystem.h"

// Placeholder bodies: this file is being written (replaced whole by its owner).
namespace utils {

using P = std::optional<std::string>;
void FileSystem::moveQueue(int) {}
void FileSystem::moveQueueEnd() {}
void FileSystem::moveBack(const CloudMoveActionPtr&) {}
// The returned path equals the input, whatever the other arguments, so a caller that continues
// with the result stays on the same path.
std::string FileSystem::moveAway(const std::string& path, int, bool, const std::string&) { return path; }
void FileSystem::folderMovedAndRenamed(const CloudMoveActionPtr&, const P&, const P&, const P&, bool) {}
void FileSystem::folderRenamed(const CloudMoveActionPtr&, const P&, const P&, const P&, bool) {}
void FileSystem::folderMoved(const CloudMoveActionPtr&, const P&, const P&, const P&, bool) {}
void FileSystem::drillRenamed(const CloudMoveActionPtr&, bool, const P&, const P&, const P&, bool) {}
void FileSystem::drillMoved(const CloudMoveActionPtr&, const P&, const P&, const P&, bool) {}
void FileSystem::sessionRenamed(const CloudMoveActionPtr&, bool, const P&, const P&, const P&, bool) {}
void FileSystem::sessionMoved(const CloudMoveActionPtr&, const P&, const P&, const P&, bool) {}

} // namespace utils
