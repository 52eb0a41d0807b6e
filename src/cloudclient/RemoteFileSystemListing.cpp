/*
 * Lists a cloud folder for the callback: from the cache when that has a full listing, otherwise by
 * a request whose JSON records are turned into items and cached. The callback gets null when the
 * listing failed and an empty list when the folder has nothing, and callers must keep the two
 * apart. Ready-made folders are joined on last, in front of the cloud's items, so they never enter
 * the cached listing. `createItem` is the one place where a record becomes an item, and it leaves
 * out records without a usable name or id.
 */
#include "cloudclient/RemoteFileSystem.h"

#include "api/API.h"
#include "utils/Error.h"
#include "utils/SafePath.h"

#include <ctime>

namespace utils {

using platform::Json;
using platform::member;

bool RemoteFileSystem::listCloudFolder(const FileSystemItemDataPtr& folder, const ListCallback& callback,
                                       bool withReadyMade) {
    return listWith(folder, callback, withReadyMade, false);
}

bool RemoteFileSystem::listCloudFolderBlocked(const FileSystemItemDataPtr& folder, const ListCallback& callback,
                                              bool withReadyMade) {
    // The last flag only chooses how a request is sent; an answer from the cache is the same for
    // both calls.
    return listWith(folder, callback, withReadyMade, true);
}

// A listing's data: an object whose lists are lists, with at least one of them. Anything else would read as an
// empty folder, and an empty folder tells the engine that the items it expected there are gone.
bool RemoteFileSystem::isListing(const platform::Json& data) {
    if (!data.is_object()) return false;
    bool any = false;
    for (const char* key : {"Folders", "Drills", "Sessions"}) {
        const auto& list = platform::member(data, key);
        // A list may be absent as long as another is there: {"Folders": []} is a listing of an
        // empty folder, while {} is none. A list of the wrong type refuses the whole reply.
        if (list.is_null()) continue;
        if (!list.is_array()) return false;
        any = true;
    }
    return any;
}

bool RemoteFileSystem::listWith(const FileSystemItemDataPtr& folder, const ListCallback& callback, bool withReadyMade,
                                bool blocking) {
    // The sign-in is tested before the cache, so a signed-out user gets no cached listing either.
    if (!api::API::get_loggedIn()) {
        trace(here(), "listCloudFolder(): " + folder->filePath + ": Not logged in");
        callback(folder, nullptr);
        return false;
    }
    if (cloudParentFolderId == -1) {
        trace(here(), "listCloudFolder(): " + folder->filePath + ": No parent cloud folder");
        callback(folder, nullptr);
        return false;
    }
    // A folder without a cloud id has nothing in the cloud yet. That is a known empty folder, not
    // a failure, so the list is empty and the result true.
    if (folder->cloudId == -1) {
        callback(folder, std::make_shared<FileSystemItemList>());
        return true;
    }
    // Ready-made folders appear only at the root or in a virtual folder, and only when this object
    // handles drills.
    const bool readyMade = withReadyMade &&
                           (folder->type == FileSystemItemDataType::ROOT || folder->type.isVirtual()) &&
                           _fileExtension == ".drl";
    if (const auto cached = _cache->getCloudFolder(folder)) {
        // Cached items point to the record read from the cache file; here they are hung on the
        // folder object the caller passed in.
        for (const auto& item : *cached) item->parent = folder;
        withReadyMadeFirst(folder, readyMade, cached, callback);
        return true;
    }
    const std::string id = std::to_string(folder->cloudId);
    const auto& entity = api::API::folders.getFolderContent;
    send([&] { return blocking ? entity.prepareAPIRequest("GET", id)->goBlocked() : entity.get(id); },
         [this, folder, callback, readyMade](const Json& reply) {
             // The check comes before anything is cached, so a malformed reply cannot replace a
             // good listing with an empty one.
             if (!isSuccess(reply) || !isListing(member(reply, "Data"))) {
                 Error::notifyCloudErrorOrReportMessage2(reply, here());
                 return callback(folder, nullptr);
             }
             // Null is passed for the ready-made list because they are added by the outer call,
             // after the cloud's items have been cached.
             withReadyMadeFirst(folder, readyMade, listFolderCloudCallback(folder, reply, nullptr), callback);
         },
         [folder, callback](const Json& result, int) {
             // While offline a failed request is expected and not reported, but the callback still
             // learns of it through the null list.
             if (!api::API::get_offline()) Error::notifyCloudErrorOrReportMessage3(result, here());
             callback(folder, nullptr);
         });
    // True says only that the listing was asked for; a later failure reaches the caller through
    // the callback alone.
    return true;
}

void RemoteFileSystem::withReadyMadeFirst(const FileSystemItemDataPtr& folder, bool wanted,
                                          const std::shared_ptr<FileSystemItemList>& items,
                                          const ListCallback& callback) {
    if (!wanted) return callback(folder, items);
    _readyMade->addReadyMadeFolders(folder, [folder, items, callback](std::shared_ptr<FileSystemItemList> readyMade) {
        // Both lists are copied into a new one, so neither the ready-made list nor the one from
        // the cloud or cache is changed.
        auto all = std::make_shared<FileSystemItemList>(*readyMade);
        all->insert(all->end(), items->begin(), items->end());
        callback(folder, all);
    });
}

std::shared_ptr<FileSystemItemList> RemoteFileSystem::listFolderCloudCallback(
    const FileSystemItemDataPtr& folder, const Json& reply, const std::shared_ptr<FileSystemItemList>& readyMade) {
    auto items = std::make_shared<FileSystemItemList>();
    const Json& data = member(reply, "Data");
    const auto add = [&](const char* key, Kind kind) {
        const Json& records = member(data, key);
        if (!records.is_array()) return;
        for (const auto& record : records) {
            // A record that `createItem` refuses is skipped and the others still count, so one bad
            // entry does not lose the folder.
            if (auto item = createItem(folder, record, kind)) items->push_back(item);
        }
    };
    add("Folders", Kind::FOLDER);
    add("Drills", Kind::DRILL);
    add("Sessions", Kind::SESSION);
    // Cached before the ready-made folders are joined, since those have a cache file of their own.
    _cache->cacheCloudFolderContent(folder, items);
    if (!readyMade) return items;
    auto all = std::make_shared<FileSystemItemList>(*readyMade);
    all->insert(all->end(), items->begin(), items->end());
    return all;
}

FileSystemItemDataPtr RemoteFileSystem::createItemDataFromCloudFolder(const FileSystemItemDataPtr& parent,
                                                                      const Json& record) {
    return createItem(parent, record, Kind::FOLDER);
}

FileSystemItemDataPtr RemoteFileSystem::createItemDataFromCloudDrill(const FileSystemItemDataPtr& parent,
                                                                     const Json& record) {
    return createItem(parent, record, Kind::DRILL);
}

FileSystemItemDataPtr RemoteFileSystem::createItemDataFromCloudSession(const FileSystemItemDataPtr& parent,
                                                                       const Json& record) {
    return createItem(parent, record, Kind::SESSION);
}

FileSystemItemDataPtr RemoteFileSystem::createItem(const FileSystemItemDataPtr& parent, const Json& record, Kind kind) {
    const char* nameKey = kind == Kind::FOLDER ? "FolderName" : kind == Kind::DRILL ? "DrillName" : "SessionName";
    const Json* name = &member(record, nameKey);
    if (kind == Kind::SESSION && name->is_null()) name = &member(record, "Title");
    const auto id = integer(member(record, "Id"));
    // The name becomes one part of a local path below, so it must pass as a single segment, and
    // without an id the item could not be addressed in the cloud.
    if (!name->is_string() || !id || !SafePath::isValidSegment(name->get<std::string>())) {
        log("Cloud record left out: " + platform::writeJson(record));
        return nullptr;
    }
    std::string received = *name;
    // Only the text is lowered, so `end` has to be given in lower case: "Run.SES" matches ".ses".
    const auto endsWith = [](const std::string& text, const std::string& end) {
        if (text.size() < end.size()) return false;
        std::string tail = text.substr(text.size() - end.size());
        for (auto& c : tail) c = char(std::tolower(static_cast<unsigned char>(c)));
        return tail == end;
    };
    // A session name already ending in ".ses" loses it once, so the path never ends ".ses.ses".
    if (kind == Kind::SESSION && endsWith(received, ".ses")) received.resize(received.size() - 4);
    // The path is built from `received` and the shown name from this copy. With the extension
    // ".drl", a drill "Warmup.drl" in "Team" is named "Warmup" and has the path "Team/Warmup.drl";
    // a session "Monday.ses" in "Team" gets the path "Team/Monday.ses".
    std::string fileName = received;
    if (kind != Kind::FOLDER && !_fileExtension.empty() && endsWith(fileName, _fileExtension)) {
        fileName.resize(fileName.size() - _fileExtension.size());
    }
    const std::string prefix = parent->filePath.empty() ? std::string() : parent->filePath + "/";
    auto item = FileSystemItemData::create(FileSystemItemDataType::CLOUD, fileName,
                                           prefix + received + (kind == Kind::SESSION ? ".ses" : ""),
                                           kind == Kind::FOLDER);
    item->parent = parent;
    item->cloudId = *id;
    const auto unix = integer(member(record, "LastModifiedDateUnix"));
    // The creation time stands in when there is no modification time, and -1 marks an item with
    // neither.
    item->cloudTimestamp = unix ? *unix : integer(member(record, "CreationDateUnix")).value_or(-1);
    const Json* date = &member(record, "LastModifiedDate");
    if (date->is_null()) date = &member(record, "CreationDate");
    if (date->is_string()) {
        // The parser gives milliseconds and `formatDate` is given whole seconds. A date that
        // cannot be parsed leaves the field unset and the item is still listed.
        if (const auto ms = parseCloudTimestamp(*date)) item->date = FileSystemItemData::formatDate(std::int64_t(*ms / 1000));
    }
    return item;
}

std::optional<double> RemoteFileSystem::parseCloudTimestamp(const std::string& text) {
    // Cuts the fraction and whatever follows it: "2024-03-05T14:07:09.123" becomes
    // "2024-03-05T14:07:09". Without a dot the whole text stays.
    std::string local = text.substr(0, text.find('.'));
    for (auto& c : local) {
        if (c == 'T') c = ' ';
    }
    std::tm t{};
    char rest = 0;
    // Exactly six fields must match. The extra %c catches anything after the seconds, so
    // "2024-03-05 14:07:09x" counts seven and is refused.
    if (std::sscanf(local.c_str(), "%d-%d-%d %d:%d:%d%c", &t.tm_year, &t.tm_mon, &t.tm_mday, &t.tm_hour, &t.tm_min,
                    &t.tm_sec, &rest) != 6) {
        return std::nullopt;
    }
    // The tm structure counts years from 1900 and months from 0, so March 2024 is stored as 124
    // and 2.
    t.tm_year -= 1900;
    t.tm_mon -= 1;
    // A negative value lets mktime work out for itself whether daylight saving time applies on
    // that date.
    t.tm_isdst = -1;
    const std::time_t seconds = std::mktime(&t);
    if (seconds == std::time_t(-1)) return std::nullopt;
    return double(seconds) * 1000;
}

} // namespace utils
