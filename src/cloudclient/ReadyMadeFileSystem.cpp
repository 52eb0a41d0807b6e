/*
 * Lists the ready-made drill folders of the web service as virtual items and remembers which
 * folder name has which cloud id. A listing comes from the cache when that holds one; otherwise a
 * request is sent, and a tree of records is built from the reply, cached and given to the handler.
 * Two process-wide maps behind one mutex keep ids by folder name and names by kind. Cached and
 * fresh listings both fill them, so a listing has to come before lookups of item paths or folder
 * names.
 */
#include "cloudclient/ReadyMadeFileSystem.h"

#include "api/API.h"
#include "utils/Error.h"
#include "cloudclient/RemoteFileSystem.h"
#include "cloudclient/RemoteFileSystemCache.h"
#include "utils/SafePath.h"

#include <mutex>

namespace utils {
namespace {

constexpr const char* kPurchases = "My Purchases";

// Guards both maps below. It is not recursive, so code that holds it must not call a method that
// locks it too, such as getReadyMadeFolderName().
std::mutex registryMutex;
std::map<std::string, int> readyMadeFolderIdsByName;
std::map<int, std::string> readyMadeFolderNamesByType;

// An entry is a folder when its Type is false or the number 0; a Type of another sort, such as
// null or a string, makes it a file.
bool isFolderEntry(const platform::Json& type) {
    return (type.is_boolean() && !type.get<bool>()) || (type.is_number() && type.get<double>() == 0);
}

// "Sub\Drill.drl" as "Sub/Drill.drl" when every part is a valid name.
std::optional<std::string> entryPath(const std::string& name) {
    std::string path;
    std::size_t start = 0;
    for (;;) {
        const auto cut = name.find('\\', start);
        // After the last backslash cut is npos, and the huge count makes substr() take the rest of
        // the name.
        const std::string part = name.substr(start, cut - start);
        if (!SafePath::isValidSegment(part)) return std::nullopt;
        path += (path.empty() ? "" : "/") + part;
        if (cut == std::string::npos) return path;
        start = cut + 1;
    }
}

struct Builder {
    FileSystemItemDataPtr listed;
    std::shared_ptr<FileSystemItemList> top = std::make_shared<FileSystemItemList>();

    FileSystemItemDataPtr add(const FileSystemItemDataPtr& parent, const std::string& path, bool folder, std::int64_t id,
                              int kind, bool isNew = false) {
        auto record = FileSystemItemData::create(FileSystemItemDataType::VIRTUAL(kind),
                                                 ReadyMadeFileSystem::getFileName(path, folder), path, folder);
        record->cloudId = id;
        record->isNew = isNew;
        record->parent = parent;
        // Children of the listed folder go to top alone and leave that folder's own child list
        // untouched.
        if (parent == listed) {
            top->push_back(record);
        } else {
            // The list is copied, extended and set anew, so one that somebody already holds does
            // not change under them.
            auto grown = parent->get_children() ? std::make_shared<FileSystemItemList>(*parent->get_children())
                                                : std::make_shared<FileSystemItemList>();
            grown->push_back(record);
            parent->set_children(grown);
        }
        return record;
    }
};

struct Deeper {
    bool isNew;
    std::string path;
    bool folder;
};

} // namespace

ReadyMadeFileSystem::ReadyMadeFileSystem(std::shared_ptr<RemoteFileSystemCache> cache, std::string fileExtension,
                                         bool foldersOnly)
    : _cache(std::move(cache)), _fileExtension(std::move(fileExtension)), _foldersOnly(foldersOnly) {}

void ReadyMadeFileSystem::markOpened(const std::string& path) { _cache->markOpened(path); }

// Does for a cached listing what buildFromReply() does for a fresh one: ties the records to the
// asked folder and fills the maps. A record of kind 3 only holds bought folders, so the ids are
// taken from its children.
void ReadyMadeFileSystem::registerCached(const std::shared_ptr<FileSystemItemList>& list,
                                         const FileSystemItemDataPtr& folder) {
    std::lock_guard lock(registryMutex);
    for (const auto& record : *list) {
        record->parent = folder;
        const int kind = record->type.argument();
        if (kind == 3) {
            readyMadeFolderNamesByType[3] = kPurchases;
            if (const auto inside = record->get_children()) {
                for (const auto& bought : *inside) readyMadeFolderIdsByName[bought->fileName] = int(bought->cloudId);
            }
        } else {
            readyMadeFolderIdsByName[record->fileName] = int(record->cloudId);
            // The first folder seen of a kind gives the kind its name; later ones only add their
            // ids.
            readyMadeFolderNamesByType.try_emplace(kind, record->fileName);
        }
    }
}

void ReadyMadeFileSystem::addReadyMadeFolders(const FileSystemItemDataPtr& folder, const Handler& handler) {
    // For another extension the handler is not called at all.
    if (_fileExtension != ".drl") return;
    if (const auto cached = _cache->getReadyMade()) {
        trace(here(), "Get ready made from cache");
        registerCached(cached, folder);
        return handler(cached);
    }
    trace(here(), "Cache outdated, reload");
    // Both callbacks lower the count before anything else, so the handler already runs with this
    // request counted as finished.
    ++RemoteFileSystem::activeRequestsCount;
    api::API::folders.getReadyMadeFolders.get()
        ->success([this, folder, handler](const platform::Json& reply) {
            --RemoteFileSystem::activeRequestsCount;
            if (!RemoteFileSystem::isSuccess(reply)) {
                Error::notifyCloudErrorMessage2(reply, here());
                // A refused request still answers with an empty list, but that list is not put
                // into the cache.
                return handler(std::make_shared<FileSystemItemList>());
            }
            const auto top = buildFromReply(folder, reply);
            _cache->updateReadyMade(top);
            handler(top);
        })
        ->error([handler](const platform::Json& result) {
            --RemoteFileSystem::activeRequestsCount;
            Error::notifyCloudErrorMessage3(result, here());
            trace(here(), "Failed to load ready made folders");
            handler(std::make_shared<FileSystemItemList>());
        });
}

std::shared_ptr<FileSystemItemList> ReadyMadeFileSystem::buildFromReply(const FileSystemItemDataPtr& folder,
                                                                       const platform::Json& reply) {
    Builder build{folder};
    FileSystemItemDataPtr purchases;
    std::lock_guard lock(registryMutex);
    // Cleared and refilled under one lock, so no lookup meets a half-filled map. The names by kind
    // are not cleared and keep their earlier entries.
    readyMadeFolderIdsByName.clear();
    const platform::Json& folders = platform::member(reply, "Folders");
    for (const auto& entry : folders.is_array() ? folders : platform::Json::array()) {
        const platform::Json& nameValue = platform::member(entry, "Name");
        const auto id = RemoteFileSystem::integer(platform::member(entry, "Id"));
        const auto type = RemoteFileSystem::integer(platform::member(entry, "FolderType"));
        if (!nameValue.is_string() || !SafePath::isValidSegment(nameValue.get<std::string>()) || !id) {
            RemoteFileSystem::log("Ready made folder left out: " + platform::writeJson(nameValue));
            continue;
        }
        const std::string name = nameValue;
        // A missing FolderType counts as 0, which maps to kind 0 and leaves the folder out.
        const int kind = folderTypeToVirtualFolderType(type.value_or(0));
        if (kind == 0) {
            trace(here(), "Ready made folder of an unknown type left out: ", name);
            continue;
        }
        const std::string path = ":" + name;
        // Registered before the kind is compared with the asked folder, so listing one folder
        // still records the ids of the others.
        readyMadeFolderIdsByName[name] = int(*id);

        FileSystemItemDataPtr holder;
        if (folder->type == FileSystemItemDataType::ROOT) {
            if (kind == 3) {
                if (!purchases) {
                    // Bought folders share one holder, made when the first of them turns up and
                    // carrying that folder's id.
                    purchases = build.add(folder, std::string(":") + kPurchases, true, *id, 3);
                    readyMadeFolderNamesByType[3] = kPurchases;
                }
                holder = build.add(purchases, path, true, *id, 3);
            } else {
                readyMadeFolderNamesByType.try_emplace(kind, name);
                holder = build.add(folder, path, true, *id, kind);
            }
        } else if (folder->type.isVirtual() && folder->type.argument() != kind) {
            continue;
        } else {
            holder = folder;
        }

        std::map<std::string, std::vector<Deeper>> deeper;
        const platform::Json& data = platform::member(entry, "Data");
        for (const auto& item : data.is_array() ? data : platform::Json::array()) {
            const platform::Json& itemName = platform::member(item, "Name");
            const auto relative = itemName.is_string() ? entryPath(itemName.get<std::string>()) : std::nullopt;
            if (!relative) {
                RemoteFileSystem::log("Ready made item left out: " + platform::writeJson(itemName));
                continue;
            }
            // In a new holder ":Basics", the item "Sub\Drill.drl" becomes ":Basics/Sub/Drill.drl".
            // Without the prefix ":Basics/" it reads "Sub/Drill.drl"; the slash left in it sends
            // it to deeper under ":Basics/Sub". The item "Sub" has no slash left and is added at
            // once.
            const std::string itemPath = path + "/" + *relative;
            const std::string prefix = holder->filePath + "/";
            if (itemPath.compare(0, prefix.size(), prefix) != 0) continue;
            const std::string rest = itemPath.substr(prefix.size());
            const platform::Json& itemType = platform::member(item, "Type");
            const bool isFolder = isFolderEntry(itemType);
            const bool isNew = !isFolder && !RemoteFileSystem::isTrue(platform::member(item, "IsDownloaded"));
            if (rest.find('/') == std::string::npos) {
                if (_foldersOnly && !isFolder) continue;
                build.add(holder, itemPath, isFolder, *id, kind, isNew);
            } else {
                deeper[getFileParent(itemPath)].push_back({isNew, itemPath, isFolder});
            }
        }
        // Entries beneath those just added, depth first in reply order.
        std::vector<FileSystemItemDataPtr> pending;
        if (holder != folder) pending.push_back(holder);
        // The vector grows during the walk, so it is read by index and the record is copied out; a
        // reference could dangle after push_back().
        for (std::size_t i = 0; i < pending.size(); ++i) {
            const auto record = pending[i];
            // Entries wait under their parent's path, so one whose parent was never added is not
            // reached and stays out.
            for (const auto& d : deeper[record->filePath]) build.add(record, d.path, d.folder, *id, kind, d.isNew);
            if (const auto children = record->get_children()) {
                for (const auto& child : *children) pending.push_back(child);
            }
        }
    }
    return build.top;
}

ReadyMadeFileSystem::ItemKey ReadyMadeFileSystem::getReadyMadeItemDataFromPath(const std::string& path) {
    const auto slash = path.find('/');
    if (slash == std::string::npos) throw std::invalid_argument("Invalid Ready Made item path");
    // Ids are registered without the leading colon of the file paths, so the path must come
    // without it as well.
    const std::string name = path.substr(0, slash);
    std::lock_guard lock(registryMutex);
    const auto it = readyMadeFolderIdsByName.find(name);
    if (it == readyMadeFolderIdsByName.end()) throw std::invalid_argument(name + " is not a registered Ready Made folder");
    std::string key;
    // Each slash turns into two backslash characters: the path "Basics/Sub/Drill.drl" gives the id
    // of "Basics" and a key with "Sub", two backslashes and "Drill.drl".
    for (const char c : path.substr(slash + 1)) key += c == '/' ? std::string("\\\\") : std::string(1, c);
    return {key, it->second};
}

// Types 1 and 2 trade places as kinds and 3 stays; 0 marks a type that buildFromReply() skips.
int ReadyMadeFileSystem::folderTypeToVirtualFolderType(std::int64_t folderType) {
    switch (folderType) {
    case 1: return 2;
    case 2: return 1;
    case 3: return 3;
    default: return 0;
    }
}

std::optional<std::string> ReadyMadeFileSystem::getReadyMadeFolderName(int kind) {
    std::lock_guard lock(registryMutex);
    const auto it = readyMadeFolderNamesByType.find(kind);
    return it == readyMadeFolderNamesByType.end() ? std::nullopt : std::optional(it->second);
}

// Files lose their last four characters, the length of ".drl": ":Basics/Sub/Drill.drl" gives
// "Drill". The folder ":Basics" gives "Basics".
std::string ReadyMadeFileSystem::getFileName(const std::string& path, bool folder) {
    const auto slash = path.rfind('/');
    std::string name = slash != std::string::npos ? path.substr(slash + 1)
                       : !path.empty() && path[0] == ':' ? path.substr(1) : path;
    if (!folder && name.size() >= 4) name.resize(name.size() - 4);
    return name;
}

std::string ReadyMadeFileSystem::getFileParent(const std::string& path) {
    const auto slash = path.rfind('/');
    // ":Basics/Sub/Drill.drl" gives ":Basics/Sub"; a top folder such as ":Basics" has no slash and
    // gives an empty string.
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

bool ReadyMadeFileSystem::isChildOf(const std::string& path, const std::string& parent) {
    return path.size() > parent.size() && path.compare(0, parent.size(), parent) == 0;
}

// Also drops the names by kind, which a fresh listing would keep.
void ReadyMadeFileSystem::resetRegistries() {
    std::lock_guard lock(registryMutex);
    readyMadeFolderIdsByName.clear();
    readyMadeFolderNamesByType.clear();
}

} // namespace utils
