#pragma once

#include <optional>
#include <string>

namespace utils {

// What last happened to a journalled item and on which side. NONE is never stored.
enum class FileSystemCloudAction {
    NONE,
    CLOUD_ACTION_LOCAL_DELETED,
    CLOUD_ACTION_LOCAL_UPDATED,
    CLOUD_ACTION_CLOUD_DELETED,
    CLOUD_ACTION_CLOUD_UPDATED_CLIENT_NOTSYNCED,
    CLOUD_ACTION_CLOUD_UPDATED_CLIENT_SYNCED_UNKNOWN,
    CLOUD_ACTION_CLOUD_UPDATED_CLIENT_SYNCED_UPLOADED,
    CLOUD_ACTION_CLOUD_UPDATED_CLIENT_SYNCED_DOWNLOADED,
};

// The stored text forms. Both throw std::runtime_error for a text or action that has none.
FileSystemCloudAction stringToCloudAction(const std::optional<std::string>& text);
std::string cloudActionToString(FileSystemCloudAction action);

// In step with the cloud since its last upload or download.
inline bool isSyncedAction(const std::optional<FileSystemCloudAction>& action) {
    return action == FileSystemCloudAction::CLOUD_ACTION_CLOUD_UPDATED_CLIENT_SYNCED_UNKNOWN ||
           action == FileSystemCloudAction::CLOUD_ACTION_CLOUD_UPDATED_CLIENT_SYNCED_UPLOADED ||
           action == FileSystemCloudAction::CLOUD_ACTION_CLOUD_UPDATED_CLIENT_SYNCED_DOWNLOADED;
}

} // namespace utils
