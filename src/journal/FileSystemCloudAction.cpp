#include "journal/FileSystemCloudAction.h"

#include <array>
#include <stdexcept>
#include <utility>

namespace utils {
namespace {

using enum FileSystemCloudAction;

constexpr std::array<std::pair<FileSystemCloudAction, const char*>, 7> TEXTS{{
    {CLOUD_ACTION_LOCAL_DELETED, "local_deleted"},
    {CLOUD_ACTION_LOCAL_UPDATED, "local_updated"},
    {CLOUD_ACTION_CLOUD_DELETED, "cloud_deleted"},
    {CLOUD_ACTION_CLOUD_UPDATED_CLIENT_NOTSYNCED, "cloud_updated_client_notsynced"},
    {CLOUD_ACTION_CLOUD_UPDATED_CLIENT_SYNCED_UNKNOWN, "cloud_updated_client_synced_unknown"},
    {CLOUD_ACTION_CLOUD_UPDATED_CLIENT_SYNCED_UPLOADED, "cloud_updated_client_synced_uploaded"},
    {CLOUD_ACTION_CLOUD_UPDATED_CLIENT_SYNCED_DOWNLOADED, "cloud_updated_client_synced_downloaded"},
}};

} // namespace

FileSystemCloudAction stringToCloudAction(const std::optional<std::string>& text) {
    if (text) {
        for (const auto& [action, stored] : TEXTS) {
            if (*text == stored) return action;
        }
    }
    throw std::runtime_error("CloudDatabase::stringToCloudAction(): invalid action name: " + text.value_or("null"));
}

std::string cloudActionToString(FileSystemCloudAction action) {
    for (const auto& [known, stored] : TEXTS) {
        if (known == action) return stored;
    }
    throw std::runtime_error("CloudDatabase::cloudActionToString(): FileSystemCloudAction.NONE not supported!");
}

} // namespace utils
