#include "CloudStore.h"

namespace fake {

CloudStore::CloudStore() {
    topId_ = nextId_++;
    items_[topId_] = {Kind::FOLDER, "", -1, {}};
    for (const char* root : {"Drills", "Sessions"}) items_[nextId_++] = {Kind::FOLDER, root, topId_, {}};
}

bool CloudStore::isFolder(int id) const {
    const auto it = items_.find(id);
    return it != items_.end() && it->second.kind == Kind::FOLDER;
}

std::string CloudStore::pathOf(int id) const {
    std::string path;
    for (auto it = items_.find(id); it != items_.end() && it->second.parentId != -1; it = items_.find(it->second.parentId)) {
        path = "/" + it->second.name + path;
    }
    return path;
}

void CloudStore::log(Kind kind, int id, const std::string& action, double now) {
    changes_.push_back({kind, id, pathOf(id), action, now});
}

void CloudStore::logSubtree(int folderId, const std::string& action, double now) {
    log(Kind::FOLDER, folderId, action, now);
    for (const auto& [id, item] : items_) {
        if (item.parentId != folderId) continue;
        if (item.kind == Kind::FOLDER) {
            logSubtree(id, action, now);
        } else {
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
    const int id = nextId_++;
    items_[id] = {Kind::FOLDER, name, parentId, {}};
    log(Kind::FOLDER, id, "Added", now);
    return id;
}

bool CloudStore::renameFolder(int id, const std::string& name, double now) {
    return moveFolder(id, isFolder(id) ? items_[id].parentId : -1, name, now);
}

bool CloudStore::moveFolder(int id, int parentId, const std::optional<std::string>& name, double now) {
    if (!isFolder(id) || id == topId_ || !isFolder(parentId)) return false;
    for (int p = parentId; p != -1; p = items_[p].parentId) {
        if (p == id) return false;  // not into itself
    }
    items_[id].parentId = parentId;
    if (name) items_[id].name = *name;
    logSubtree(id, "Modified", now);
    return true;
}

bool CloudStore::deleteFolder(int id, double now) {
    if (!isFolder(id) || id == topId_) return false;
    logSubtree(id, "Deleted", now);
    std::vector<int> doomed{id};
    for (std::size_t i = 0; i < doomed.size(); ++i) {
        for (const auto& [child, item] : items_) {
            if (item.parentId == doomed[i]) doomed.push_back(child);
        }
    }
    for (const int d : doomed) items_.erase(d);
    return true;
}

Json CloudStore::folderContent(int id) const {
    Json folders = Json::array(), drills = Json::array(), sessions = Json::array();
    for (const auto& [child, item] : items_) {
        if (item.parentId != id) continue;
        const Json entry{{"Id", child}, {"Name", item.name}};
        (item.kind == Kind::FOLDER ? folders : item.kind == Kind::DRILL ? drills : sessions).push_back(entry);
    }
    return Json{{"Folders", folders}, {"Drills", drills}, {"Sessions", sessions}};
}

std::optional<int> CloudStore::createDocument(Kind kind, int folderId, const std::string& name, const std::string& xml,
                                              double now) {
    if (!isFolder(folderId)) return std::nullopt;
    const int id = nextId_++;
    items_[id] = {kind, name, folderId, xml};
    log(kind, id, "Added", now);
    return id;
}

bool CloudStore::updateDocument(Kind kind, int id, const std::optional<std::string>& name,
                                const std::optional<int>& folderId, const std::optional<std::string>& xml, double now) {
    const auto it = items_.find(id);
    if (it == items_.end() || it->second.kind != kind || (folderId && !isFolder(*folderId))) return false;
    if (name) it->second.name = *name;
    if (folderId) it->second.parentId = *folderId;
    if (xml) it->second.xml = *xml;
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

Json CloudStore::changesSince(Kind kind, double since) const {
    Json data = Json::array();
    for (const auto& c : changes_) {
        if (c.kind != kind || c.time < since) continue;
        data.push_back({{"Id", c.id}, {"ItemFullPath", c.path}, {"Action", c.action}, {"ActionedOnUnix", c.time}});
    }
    return data;
}

} // namespace fake
