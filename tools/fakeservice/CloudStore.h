#pragma once

#include "Recorder.h"

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace fake {

// One account's cloud library: the folder tree (a top folder holding "Drills" and "Sessions"), drills and
// sessions, and the change log every create, update, rename, move and delete appends to (with the item's new full
// path). Drill names keep their ".drl" as uploaded; session names are stored without ".ses", which paths add.
// Ids are unique across accounts, so one account's ids never reach another's items. Callers hold the service's lock.
class CloudStore {
public:
    enum class Kind { FOLDER, DRILL, SESSION };

    CloudStore();

    Json folders() const;
    // The id of the new folder, or none when the parent does not exist.
    std::optional<int> createFolder(const std::string& name, int parentId, double now);
    bool renameFolder(int id, const std::string& name, double now);
    bool moveFolder(int id, int parentId, const std::optional<std::string>& name, double now);
    bool deleteFolder(int id, double now);
    // The listing records of a folder ("Folders", "Drills", "Sessions"); none for an unknown folder.
    std::optional<Json> folderContent(int id) const;
    // The times of an item (seconds): {"CreationDateUnix", "LastModifiedDateUnix"}; null for an unknown id.
    Json times(int id) const;
    // A session of that name (any case) in the folder.
    bool hasSession(int folderId, const std::string& name) const;

    std::optional<int> createDocument(Kind kind, int folderId, const std::string& name, const std::string& xml,
                                      double now);
    bool updateDocument(Kind kind, int id, const std::optional<std::string>& name, const std::optional<int>& folderId,
                        const std::optional<std::string>& xml, double now);
    bool deleteDocument(Kind kind, int id, double now);
    std::optional<std::string> documentXml(Kind kind, int id) const;

    // A change entry exactly as given, as another client's request would have logged it (any path, any id).
    void addChange(Kind kind, int id, const std::string& path, const std::string& action, double now);
    // Every item below the top folder: {"Id", "Kind" ("folder", "drill", "session"), "Path" (as the change log
    // writes it), "LastModifiedDateUnix", and for documents "Xml"}.
    Json tree() const;

    // Changes of the kind not earlier than `since` (seconds), in the shape of the change endpoints.
    Json changesSince(Kind kind, double since) const;

private:
    struct Item {
        Kind kind;
        std::string name;
        int parentId;  // -1 for the top folder
        std::string xml;
        double created = 0;
        double modified = 0;
    };
    struct Change {
        Kind kind;
        int id;
        std::string path;
        std::string action;
        double time;
    };

    std::string pathOf(int id) const;
    void log(Kind kind, int id, const std::string& action, double now);
    void logSubtree(int folderId, const std::string& action, double now);
    bool isFolder(int id) const;
    static int newId();

    std::map<int, Item> items_;
    std::vector<Change> changes_;
    int topId_ = 0;
};

} // namespace fake
