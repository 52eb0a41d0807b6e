/*
 * Keeps the library as one flat map from id to item, where each item's parentId forms the tree,
 * beside a list of changes that only grows. Calls that create, move, update or delete first check
 * the ids and return false or none, with nothing touched, when those don't fit. They then edit the
 * map and log the change with the path as it stands at that moment, so moves are logged after the
 * edit and deletions before the erase. Times are seconds handed in by the caller; no clock is read
 * here.
 */
#include "CloudStore.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <ctime>

namespace fake {
namespace {

// The service's date text: UTC with milliseconds, as "2024-03-05T14:07:09.123".
std::string dateText(double seconds) {
    // Floor keeps the fraction positive for times before 1970 too: -0.5 becomes second -1 plus
    // .500. Milliseconds are cut, not rounded, so 1.9996 gives .999 and never a fourth digit.
    const std::time_t whole = std::time_t(std::floor(seconds));
    std::tm t{};
    gmtime_r(&whole, &t);
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday,
                  t.tm_hour, t.tm_min, t.tm_sec, int((seconds - std::floor(seconds)) * 1000));
    return text;
}

// The unsigned char parameter matters: std::tolower is undefined for negative values, which bytes
// above 127 can be as plain char.
std::string lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

} // namespace

// One counter serves all stores, and an id freed by a deletion isn't handed out again. The first
// store built takes 1 for its top folder, 2 for Drills and 3 for Sessions.
int CloudStore::newId() {
    static std::atomic<int> next{1};
    return next++;
}

CloudStore::CloudStore() {
    topId_ = newId();
    items_[topId_] = {Kind::FOLDER, "", -1, {}};
    for (const char* root : {"Drills", "Sessions"}) items_[newId()] = {Kind::FOLDER, root, topId_, {}};
}

bool CloudStore::isFolder(int id) const {
    const auto it = items_.find(id);
    return it != items_.end() && it->second.kind == Kind::FOLDER;
}

// Climbs from the item towards the top folder, putting each name in front: a session Warmup in
// Sessions starts as "/Warmup.ses" and becomes "/Sessions/Warmup.ses". The top folder (parent -1)
// adds nothing, so it gets an empty path, as does an unknown id.
std::string CloudStore::pathOf(int id) const {
    std::string path;
    for (auto it = items_.find(id); it != items_.end() && it->second.parentId != -1; it = items_.find(it->second.parentId)) {
        path = "/" + it->second.name + (it->second.kind == Kind::SESSION ? ".ses" : "") + path;
    }
    return path;
}

// The path is stored as text, so later renames leave old entries as they were. The item must still
// be in items_ at this point.
void CloudStore::log(Kind kind, int id, const std::string& action, double now) {
    changes_.push_back({kind, id, pathOf(id), action, now});
}

// Logs a folder before what it holds and scans the whole map for children at each level. It may
// edit items but adds and removes none, which keeps the nested iterations valid.
void CloudStore::logSubtree(int folderId, const std::string& action, double now) {
    log(Kind::FOLDER, folderId, action, now);
    for (auto& [id, item] : items_) {
        if (item.parentId != folderId) continue;
        if (item.kind == Kind::FOLDER) {
            logSubtree(id, action, now);
        } else {
            // What the change log reports as modified at `now` the listings report so too.
            if (action == "Modified") item.modified = now;
            log(item.kind, id, action, now);
        }
    }
}

Json CloudStore::folders() const {
    Json out = Json::array();
    for (const auto& [id, item] : items_) {
        if (item.kind != Kind::FOLDER) continue;
        Json folder{{"Id", id}, {"FolderName", item.name}};
        folder["ParentFolderId"] = item.parentId == -1 ? Json() : Json(item.parentId);
        out.push_back(folder);
    }
    return out;
}

std::optional<int> CloudStore::createFolder(const std::string& name, int parentId, double now) {
    if (!isFolder(parentId)) return std::nullopt;
    const int id = newId();
    items_[id] = {Kind::FOLDER, name, parentId, {}, now, now};
    log(Kind::FOLDER, id, "Added", now);
    return id;
}

// A rename is a move to the present parent. For an id that is no folder, the isFolder() test keeps
// items_[id] from inserting an empty item, and moveFolder() then refuses.
bool CloudStore::renameFolder(int id, const std::string& name, double now) {
    return moveFolder(id, isFolder(id) ? items_[id].parentId : -1, name, now);
}

bool CloudStore::moveFolder(int id, int parentId, const std::optional<std::string>& name, double now) {
    if (!isFolder(id) || id == topId_ || !isFolder(parentId)) return false;
    // Walks from the target up to the top. Moving folder 5 into its child 8 meets p = 8, then p =
    // 5, and is refused; a cycle would keep pathOf() and this loop from ending.
    for (int p = parentId; p != -1; p = items_[p].parentId) {
        if (p == id) return false;  // not into itself
    }
    items_[id].parentId = parentId;
    if (name) items_[id].name = *name;
    items_[id].modified = now;
    logSubtree(id, "Modified", now);
    return true;
}

bool CloudStore::deleteFolder(int id, double now) {
    if (!isFolder(id) || id == topId_) return false;
    logSubtree(id, "Deleted", now);
    // A worklist: children are appended and visited in turn, so every depth is reached. It is
    // indexed because push_back may move the vector's storage, and erasing waits until the scans
    // of items_ are over.
    std::vector<int> doomed{id};
    for (std::size_t i = 0; i < doomed.size(); ++i) {
        for (const auto& [child, item] : items_) {
            if (item.parentId == doomed[i]) doomed.push_back(child);
        }
    }
    for (const int d : doomed) items_.erase(d);
    return true;
}

std::optional<Json> CloudStore::folderContent(int id) const {
    if (!isFolder(id)) return std::nullopt;
    Json folders = Json::array(), drills = Json::array(), sessions = Json::array();
    for (const auto& [child, item] : items_) {
        if (item.parentId != id) continue;
        const char* nameKey = item.kind == Kind::FOLDER ? "FolderName" : item.kind == Kind::DRILL ? "DrillName" : "SessionName";
        Json entry{{"Id", child}, {nameKey, item.name}};
        if (item.kind == Kind::SESSION) entry["Title"] = item.name;
        entry["LastModifiedDate"] = dateText(item.modified);
        entry["CreationDate"] = dateText(item.created);
        entry["LastModifiedDateUnix"] = std::int64_t(item.modified);
        entry["CreationDateUnix"] = std::int64_t(item.created);
        (item.kind == Kind::FOLDER ? folders : item.kind == Kind::DRILL ? drills : sessions).push_back(entry);
    }
    return Json{{"Folders", folders}, {"Drills", drills}, {"Sessions", sessions}};
}

Json CloudStore::times(int id) const {
    const auto it = items_.find(id);
    if (it == items_.end()) return nullptr;
    return {{"CreationDateUnix", std::int64_t(it->second.created)}, {"LastModifiedDateUnix", std::int64_t(it->second.modified)}};
}

bool CloudStore::hasSession(int folderId, const std::string& name) const {
    return std::any_of(items_.begin(), items_.end(), [&](const auto& entry) {
        const Item& item = entry.second;
        return item.kind == Kind::SESSION && item.parentId == folderId && lower(item.name) == lower(name);
    });
}

std::optional<int> CloudStore::createDocument(Kind kind, int folderId, const std::string& name, const std::string& xml,
                                              double now) {
    if (!isFolder(folderId)) return std::nullopt;
    const int id = newId();
    items_[id] = {kind, name, folderId, xml, now, now};
    log(kind, id, "Added", now);
    return id;
}

// An absent option leaves its field alone. The target folder is checked before the first
// assignment, so a refused update changes nothing, and a drill's id is refused when the kind is
// SESSION.
bool CloudStore::updateDocument(Kind kind, int id, const std::optional<std::string>& name,
                                const std::optional<int>& folderId, const std::optional<std::string>& xml, double now) {
    const auto it = items_.find(id);
    if (it == items_.end() || it->second.kind != kind || (folderId && !isFolder(*folderId))) return false;
    if (name) it->second.name = *name;
    if (folderId) it->second.parentId = *folderId;
    if (xml) it->second.xml = *xml;
    it->second.modified = now;
    log(kind, id, "Modified", now);
    return true;
}

bool CloudStore::deleteDocument(Kind kind, int id, double now) {
    const auto it = items_.find(id);
    if (it == items_.end() || it->second.kind != kind) return false;
    log(kind, id, "Deleted", now);
    items_.erase(it);
    return true;
}

std::optional<std::string> CloudStore::documentXml(Kind kind, int id) const {
    const auto it = items_.find(id);
    if (it == items_.end() || it->second.kind != kind) return std::nullopt;
    return it->second.xml;
}

void CloudStore::addChange(Kind kind, int id, const std::string& path, const std::string& action, double now) {
    changes_.push_back({kind, id, path, action, now});
}

Json CloudStore::tree() const {
    Json out = Json::array();
    for (const auto& [id, item] : items_) {
        if (item.parentId == -1) continue;
        Json entry{{"Id", id},
                   {"Kind", item.kind == Kind::FOLDER ? "folder" : item.kind == Kind::DRILL ? "drill" : "session"},
                   {"Path", pathOf(id)},
                   {"LastModifiedDateUnix", std::int64_t(item.modified)}};
        if (item.kind != Kind::FOLDER) entry["Xml"] = item.xml;
        out.push_back(entry);
    }
    return out;
}

// The bound is inclusive: with since = 100, entries at 100 and 100.5 both come back, in the order
// they were logged. ActionedOnUnix keeps the fraction that the listings' Unix times drop.
Json CloudStore::changesSince(Kind kind, double since) const {
    Json data = Json::array();
    for (const auto& c : changes_) {
        if (c.kind != kind || c.time < since) continue;
        data.push_back({{"Id", c.id}, {"ItemFullPath", c.path}, {"Action", c.action}, {"ActionedOnUnix", c.time}});
    }
    return data;
}

} // namespace fake
