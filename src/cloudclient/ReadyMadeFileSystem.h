#pragma once

#include "platform/Json.h"
#include "documents/FileSystemItemData.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace utils {

class RemoteFileSystemCache;

// The account's ready-made drill folders shown in the drills root as virtual folders (paths beginning with ":"),
// bought ones gathered under "My Purchases"; taken from the listing cache while it is accepted, else fetched.
class ReadyMadeFileSystem {
public:
    using Handler = std::function<void(std::shared_ptr<FileSystemItemList>)>;
    // The record the service wants for a ready-made document.
    struct ItemKey {
        std::string fileKey;
        int productId = 0;
    };

    ReadyMadeFileSystem(std::shared_ptr<RemoteFileSystemCache> cache, std::string fileExtension, bool foldersOnly);

    void markOpened(const std::string& path);
    // Hands the handler the records to show in the listed folder, at once from the cache or after the reply (an
    // empty list when the fetch fails). Nothing happens for a store other than the drills store.
    void addReadyMadeFolders(const FileSystemItemDataPtr& folder, const Handler& handler);
    // The top-level records of a successful reply; registers the folders. Public for tests of the tree building.
    std::shared_ptr<FileSystemItemList> buildFromReply(const FileSystemItemDataPtr& folder, const platform::Json& reply);

    // Throws std::invalid_argument: "Invalid Ready Made item path", or "<name> is not a registered Ready Made folder".
    static ItemKey getReadyMadeItemDataFromPath(const std::string& path);
    static int folderTypeToVirtualFolderType(std::int64_t folderType);
    static std::optional<std::string> getReadyMadeFolderName(int kind);
    static std::string getFileName(const std::string& path, bool folder);
    static std::string getFileParent(const std::string& path);
    static bool isChildOf(const std::string& path, const std::string& parent);
    // Empties both registries (tests).
    static void resetRegistries();

private:
    void registerCached(const std::shared_ptr<FileSystemItemList>& list, const FileSystemItemDataPtr& folder);

    std::shared_ptr<RemoteFileSystemCache> _cache;
    std::string _fileExtension;
    bool _foldersOnly;
};

} // namespace utils
