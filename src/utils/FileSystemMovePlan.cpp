#include "utils/FileSystem.h"

// Placeholder bodies: this file is being written (replaced whole by its owner).
namespace utils {

std::string FileSystem::createMoveHash(MoveHash&, const std::string& path) { return path; }
std::string FileSystem::getAndClearMoveHash(MoveHash&, const std::string& path) { return path; }
std::string FileSystem::getMoveHash(const MoveHash&, const std::string& path) { return path; }
std::vector<CloudMoveActionPtr> FileSystem::getMovedFromCloudActions() { return {}; }
void FileSystem::finalizeMoveLocalQueue() {}
void FileSystem::setMoveTimerForTests(std::optional<double>) {}
double FileSystem::moveTimerSeconds() { return 0; }

} // namespace utils
