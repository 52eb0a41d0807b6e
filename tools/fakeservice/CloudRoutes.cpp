#include "Service.h"

#include <ctime>

namespace fake {
namespace {

using Kind = CloudStore::Kind;

constexpr const char* kReadyMadeDrill = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<dril version=\"4\"/>\n";
// A 1 x 1 transparent PNG.
constexpr const char* kTinyPngBase64 =
    "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNkYPhfDwAChwGA60e6kgAAAABJRU5ErkJggg==";
using Handler = std::function<void(Service::Account&, const httplib::Request&, httplib::Response&)>;

void sendJson(httplib::Response& response, const Json& body, int status = 200) {
    response.status = status;
    response.set_content(body.dump(), "application/json; charset=utf-8");
}

// "Success" in the form the options ask for: true, 1, the text "true", or left out.
Json successReply(const Service& service) {
    const std::string form = service.cloudOptions().value("successForm", std::string("true"));
    if (form == "absent") return Json::object();
    return {{"Success", form == "1" ? Json(1) : form == "text" ? Json("true") : Json(true)}};
}

void sendData(httplib::Response& response, const Service& service, const Json& data, const Json& topLevel = nullptr) {
    Json reply = successReply(service);
    reply["Data"] = data;
    if (topLevel.is_object()) {
        for (const auto& [key, value] : topLevel.items()) reply[key] = value;
    }
    sendJson(response, reply);
}

void refuse(httplib::Response& response, const std::string& details, int status = 400) {
    sendJson(response, {{"Success", false}, {"Notifications", Json::array({{{"Title", "Error"}, {"Details", details}}})}},
             status);
}

// Runs the handler for the account of the request's bearer token, under the service's lock.
httplib::Server::Handler authorised(Service& service, Handler handler) {
    return [&service, handler](const httplib::Request& request, httplib::Response& response) {
        std::lock_guard lock(service.mutex);
        if (Service::Account* account = service.authorise(request, response)) {
            try {
                handler(*account, request, response);
            } catch (const std::exception& e) {
                refuse(response, e.what());
            }
        }
    };
}

Json body(const httplib::Request& request) {
    Json parsed = Json::parse(request.body, nullptr, false);
    if (!parsed.is_object()) throw std::invalid_argument("the body is not a JSON object");
    return parsed;
}

int idParam(const httplib::Request& request, const char* name) {
    const std::string text = request.get_param_value(name);
    if (text.empty()) throw std::invalid_argument(std::string("missing ") + name);
    return std::stoi(text);
}

// "1970-01-01T00:00:00.0000000Z" (fraction and zone optional) or seconds since 1970.
double parseTimestamp(const std::string& text) {
    std::tm t{};
    double seconds = 0;
    if (std::sscanf(text.c_str(), "%d-%d-%dT%d:%d:%lf", &t.tm_year, &t.tm_mon, &t.tm_mday, &t.tm_hour, &t.tm_min,
                    &seconds) == 6) {
        t.tm_year -= 1900;
        t.tm_mon -= 1;
        return double(timegm(&t)) + seconds;
    }
    return std::stod(text);
}

// A session is stored without its ".ses" (any case); a drill keeps its name as uploaded.
std::string storedName(Kind kind, const std::string& fileName) {
    if (kind != Kind::SESSION || fileName.size() < 4) return fileName;
    std::string end = fileName.substr(fileName.size() - 4);
    for (auto& c : end) c = char(std::tolower(static_cast<unsigned char>(c)));
    return end == ".ses" ? fileName.substr(0, fileName.size() - 4) : fileName;
}

Json lastModified(const CloudStore& cloud, int id) {
    const Json times = cloud.times(id);
    return {{"LastModifiedDateUnix", times.is_null() ? Json() : times["LastModifiedDateUnix"]}};
}

void installDocuments(httplib::Server& server, Service& service, Kind kind, const std::string& root,
                      const std::string& partName, const std::string& moveKey, bool updateWithPut) {
    const std::string base = "/api/" + root;
    server.Post(base, authorised(service, [&service, kind, partName](Service::Account& a, const httplib::Request& r,
                                                                     httplib::Response& response) {
        if (!r.has_file(partName)) return refuse(response, "missing the part " + partName);
        const auto part = r.get_file_value(partName);
        const int folder = idParam(r, "folderId");
        const std::string name = storedName(kind, part.filename);
        if (kind == Kind::SESSION && a.cloud.hasSession(folder, name)) {
            return refuse(response, "A session named " + name + " already exists in this folder.", 200);
        }
        const auto id = a.cloud.createDocument(kind, folder, name, part.content, service.now());
        if (!id) return refuse(response, "no such folder");
        Json data{{"Id", *id}};
        data.update(a.cloud.times(*id));
        sendData(response, service, data);
    }));
    const auto update = authorised(service, [&service, kind, partName](Service::Account& a, const httplib::Request& r,
                                                                       httplib::Response& response) {
        std::optional<std::string> name, xml;
        if (r.has_file(partName)) {
            name = storedName(kind, r.get_file_value(partName).filename);
            xml = r.get_file_value(partName).content;
        }
        std::optional<int> folder;
        if (r.matches.size() > 2 && r.matches[2].matched) folder = std::stoi(r.matches[2]);
        if (!a.cloud.updateDocument(kind, std::stoi(r.matches[1]), name, folder, xml, service.now())) {
            return refuse(response, "no such item", 404);
        }
        Json data{{"Id", std::stoi(r.matches[1])}};
        data.update(lastModified(a.cloud, std::stoi(r.matches[1])));
        sendData(response, service, data);
    });
    if (updateWithPut) {
        server.Put(base + R"(/(\d+)(?:/(\d+))?)", update);
    } else {
        server.Post(base + R"(/(\d+)(?:/(\d+))?)", update);
    }
    server.Delete(base + R"(/(\d+))", authorised(service, [&service, kind](Service::Account& a, const httplib::Request& r,
                                                                           httplib::Response& response) {
        if (!a.cloud.deleteDocument(kind, std::stoi(r.matches[1]), service.now())) return refuse(response, "no such item", 404);
        sendData(response, service, nullptr);
    }));
    server.Get(base + R"(/(\d+)/getXml)", authorised(service, [kind](Service::Account& a, const httplib::Request& r,
                                                                     httplib::Response& response) {
        const auto xml = a.cloud.documentXml(kind, std::stoi(r.matches[1]));
        if (!xml) return refuse(response, "no such item", 404);
        response.set_content(*xml, "application/xml");
    }));
    server.Post(base + "/Move", authorised(service, [&service, kind, moveKey](Service::Account& a,
                                                                              const httplib::Request& r,
                                                                              httplib::Response& response) {
        const Json b = body(r);
        if (!a.cloud.updateDocument(kind, b.at(moveKey), std::nullopt, b.at("NewParentId").get<int>(), std::nullopt,
                                    service.now())) {
            return refuse(response, "no such item", 404);
        }
        sendData(response, service, nullptr, lastModified(a.cloud, b.at(moveKey)));
    }));
    server.Get(base + "/GetAllAfterTime", authorised(service, [&service, kind](Service::Account& a,
                                                                               const httplib::Request& r,
                                                                               httplib::Response& response) {
        sendData(response, service, a.cloud.changesSince(kind, parseTimestamp(r.get_param_value("timestamp"))));
    }));
}

// A ready-made document by its file key ("Sub\\Drill.drl") and product id: its text, or its thumbnail as Base64.
const Json* readyMadeEntry(const Service& service, const httplib::Request& r, Json& folders) {
    folders = service.readyMade();
    const std::string key = r.get_param_value("fileKey");
    const std::string product = r.get_param_value("productId");
    for (const auto& folder : folders) {
        if (folder.value("Id", Json()).dump() != product) continue;
        // Entries are taken from the folder itself: a pointer into a copy would not outlive this loop.
        const auto data = folder.find("Data");
        if (data == folder.end() || !data->is_array()) continue;
        for (const auto& entry : *data) {
            std::string name = entry.value("Name", std::string());
            std::string doubled;
            for (const char c : name) doubled += c == '\\' ? std::string("\\\\") : std::string(1, c);
            if (doubled == key) return &entry;
        }
    }
    return nullptr;
}

void installReadyMadeDocuments(httplib::Server& server, Service& service) {
    server.Get("/api/drills/GetXmlByFileKey", authorised(service, [&service](Service::Account&, const httplib::Request& r,
                                                                             httplib::Response& response) {
        Json folders;
        const Json* entry = readyMadeEntry(service, r, folders);
        if (!entry) return refuse(response, "no such ready-made document", 404);
        response.set_content(entry->value("Xml", std::string(kReadyMadeDrill)), "application/xml");
    }));
    server.Get("/api/drills/GetDrillThumbnailByFileKey", authorised(service, [&service](Service::Account&,
                                                                                        const httplib::Request& r,
                                                                                        httplib::Response& response) {
        Json folders;
        if (!readyMadeEntry(service, r, folders)) return refuse(response, "no such ready-made document", 404);
        sendJson(response, Json(kTinyPngBase64));
    }));
}

} // namespace

void installCloudRoutes(httplib::Server& server, Service& service) {
    server.Get("/api/fs/GetAllFolders", authorised(service, [&service](Service::Account& a, const httplib::Request&,
                                                                       httplib::Response& response) {
        sendData(response, service, a.cloud.folders());
    }));
    server.Post("/api/fs", authorised(service, [&service](Service::Account& a, const httplib::Request& r,
                                                          httplib::Response& response) {
        const Json b = body(r);
        const auto id = a.cloud.createFolder(b.at("Name"), b.at("ParentFolderId"), service.now());
        if (!id) return refuse(response, "no such parent folder");
        Json data{{"Id", *id}};
        data.update(a.cloud.times(*id));
        sendData(response, service, data);
    }));
    server.Patch("/api/fs", authorised(service, [&service](Service::Account& a, const httplib::Request& r,
                                                           httplib::Response& response) {
        const Json b = body(r);
        if (!a.cloud.renameFolder(b.at("FolderId"), b.at("RenameTo"), service.now())) return refuse(response, "refused");
        sendData(response, service, nullptr, lastModified(a.cloud, b.at("FolderId")));
    }));
    const auto move = [&service](Service::Account& a, const httplib::Request& r, httplib::Response& response) {
        const Json b = body(r);
        std::optional<std::string> name;
        if (b.contains("RenameTo")) name = b["RenameTo"].get<std::string>();
        if (!a.cloud.moveFolder(b.at("FolderId"), b.at("NewParentId"), name, service.now())) return refuse(response, "refused");
        sendData(response, service, nullptr, lastModified(a.cloud, b.at("FolderId")));
    };
    server.Post("/api/fs/Move", authorised(service, move));
    server.Post("/api/fs//MoveAndRename", authorised(service, move));
    server.Get("/api/fs/GetAllAfterTime", authorised(service, [&service](Service::Account& a, const httplib::Request& r,
                                                                         httplib::Response& response) {
        sendData(response, service, a.cloud.changesSince(Kind::FOLDER, parseTimestamp(r.get_param_value("timestamp"))));
    }));
    server.Get("/api/fs/GetReadyMadeFolders", authorised(service, [&service](Service::Account&, const httplib::Request&,
                                                                             httplib::Response& response) {
        Json reply = successReply(service);
        reply["Folders"] = service.readyMade();
        sendJson(response, reply);
    }));
    server.Get(R"(/api/fs/(\d+))", authorised(service, [&service](Service::Account& a, const httplib::Request& r,
                                                                  httplib::Response& response) {
        const auto content = a.cloud.folderContent(std::stoi(r.matches[1]));
        if (!content) return refuse(response, "no such folder", 404);
        sendData(response, service, *content);
    }));
    server.Delete(R"(/api/fs/(\d+))", authorised(service, [&service](Service::Account& a, const httplib::Request& r,
                                                                     httplib::Response& response) {
        if (!a.cloud.deleteFolder(std::stoi(r.matches[1]), service.now())) return refuse(response, "no such folder", 404);
        const std::string form = service.cloudOptions().value("folderDeleteReply", std::string("success"));
        if (form == "empty200") return;
        if (form == "204") {
            response.status = 204;
            return;
        }
        if (form == "false") return sendJson(response, {{"Success", false}});
        sendData(response, service, nullptr);
    }));
    installDocuments(server, service, Kind::DRILL, "drills", "drillxml", "DrillId", true);
    installDocuments(server, service, Kind::SESSION, "session", "sessionxml", "SessionId", false);
    installReadyMadeDocuments(server, service);
}

Json applyCloudOperation(Service& service, const Json& spec) {
    std::lock_guard lock(service.mutex);
    Service::Account* account = service.find(spec.at("userName"));
    if (!account) throw std::invalid_argument("no such account");
    CloudStore& cloud = account->cloud;
    const std::string op = spec.at("op");
    const double now = service.now();
    const auto kind = spec.value("kind", std::string("drill")) == "session" ? Kind::SESSION : Kind::DRILL;
    if (op == "folders") return cloud.folders();
    if (op == "createFolder") return cloud.createFolder(spec.at("name"), spec.at("parentId"), now).value_or(-1);
    if (op == "renameFolder") return cloud.renameFolder(spec.at("id"), spec.at("name"), now);
    const auto newName = spec.contains("name") ? std::optional<std::string>(spec["name"]) : std::nullopt;
    if (op == "moveFolder") return cloud.moveFolder(spec.at("id"), spec.at("parentId"), newName, now);
    if (op == "deleteFolder") return cloud.deleteFolder(spec.at("id"), now);
    if (op == "createDocument") {
        return cloud.createDocument(kind, spec.at("folderId"), spec.at("name"), spec.value("xml", ""), now).value_or(-1);
    }
    if (op == "renameDocument") return cloud.updateDocument(kind, spec.at("id"), spec["name"].get<std::string>(), std::nullopt, std::nullopt, now);
    if (op == "moveDocument") return cloud.updateDocument(kind, spec.at("id"), std::nullopt, spec["folderId"].get<int>(), std::nullopt, now);
    if (op == "deleteDocument") return cloud.deleteDocument(kind, spec.at("id"), now);
    // Edits keep the name unless a new one is given; a move may rename too.
    if (op == "editDocument") return cloud.updateDocument(kind, spec.at("id"), newName, std::nullopt, spec.at("xml").get<std::string>(), now);
    if (op == "moveAndRenameDocument") return cloud.updateDocument(kind, spec.at("id"), newName, spec.at("folderId").get<int>(), std::nullopt, now);
    if (op == "document") {
        const auto xml = cloud.documentXml(kind, spec.at("id"));
        return xml ? Json(*xml) : Json();
    }
    if (op == "tree") return cloud.tree();
    if (op == "logChange") {
        const std::string itemKind = spec.value("kind", std::string("drill"));
        cloud.addChange(itemKind == "folder" ? Kind::FOLDER : kind, spec.at("id"), spec.at("path"),
                        spec.value("action", std::string("Added")), now);
        return true;
    }
    throw std::invalid_argument("unknown cloud operation " + op);
}

Json defaultReadyMade() {
    const auto entry = [](const char* name, int type, bool downloaded) {
        return Json{{"Name", name}, {"Type", type}, {"IsDownloaded", downloaded}};
    };
    return Json::array(
        {{{"Name", "Passing Pack"}, {"Id", 4201}, {"FolderType", 1},
          {"Data", Json::array({entry("Rondo.drl", 1, true), entry("Sub", 0, false), entry("Sub\\Overload.drl", 1, false)})}},
         {{"Name", "Bought Set"}, {"Id", 4202}, {"FolderType", 3}, {"Data", Json::array({entry("Finishing.drl", 1, false)})}}});
}

} // namespace fake
