#include "Service.h"

#include <ctime>

namespace fake {
namespace {

using Kind = CloudStore::Kind;
using Handler = std::function<void(Service::Account&, const httplib::Request&, httplib::Response&)>;

void sendJson(httplib::Response& response, const Json& body, int status = 200) {
    response.status = status;
    response.set_content(body.dump(), "application/json; charset=utf-8");
}

void sendData(httplib::Response& response, const Json& data) { sendJson(response, {{"Success", true}, {"Data", data}}); }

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

std::string stem(const std::string& fileName) {
    const auto dot = fileName.rfind('.');
    return dot == std::string::npos || dot == 0 ? fileName : fileName.substr(0, dot);
}

void installDocuments(httplib::Server& server, Service& service, Kind kind, const std::string& root,
                      const std::string& partName, const std::string& moveKey, bool updateWithPut) {
    const std::string base = "/api/" + root;
    server.Post(base, authorised(service, [&service, kind, partName](Service::Account& a, const httplib::Request& r,
                                                                     httplib::Response& response) {
        if (!r.has_file(partName)) return refuse(response, "missing the part " + partName);
        const auto part = r.get_file_value(partName);
        const auto id = a.cloud.createDocument(kind, idParam(r, "folderId"), stem(part.filename), part.content,
                                               service.now());
        if (!id) return refuse(response, "no such folder");
        sendData(response, {{"Id", *id}});
    }));
    const auto update = authorised(service, [&service, kind, partName](Service::Account& a, const httplib::Request& r,
                                                                       httplib::Response& response) {
        std::optional<std::string> name, xml;
        if (r.has_file(partName)) {
            name = stem(r.get_file_value(partName).filename);
            xml = r.get_file_value(partName).content;
        }
        std::optional<int> folder;
        if (r.matches.size() > 2 && r.matches[2].matched) folder = std::stoi(r.matches[2]);
        if (!a.cloud.updateDocument(kind, std::stoi(r.matches[1]), name, folder, xml, service.now())) {
            return refuse(response, "no such item", 404);
        }
        sendData(response, {{"Id", std::stoi(r.matches[1])}});
    });
    if (updateWithPut) {
        server.Put(base + R"(/(\d+)(?:/(\d+))?)", update);
    } else {
        server.Post(base + R"(/(\d+))", update);
    }
    server.Delete(base + R"(/(\d+))", authorised(service, [&service, kind](Service::Account& a, const httplib::Request& r,
                                                                           httplib::Response& response) {
        if (!a.cloud.deleteDocument(kind, std::stoi(r.matches[1]), service.now())) return refuse(response, "no such item", 404);
        sendData(response, nullptr);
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
        sendData(response, nullptr);
    }));
    server.Get(base + "/GetAllAfterTime", authorised(service, [kind](Service::Account& a, const httplib::Request& r,
                                                                     httplib::Response& response) {
        sendData(response, a.cloud.changesSince(kind, parseTimestamp(r.get_param_value("timestamp"))));
    }));
}

} // namespace

void installCloudRoutes(httplib::Server& server, Service& service) {
    server.Get("/api/fs/GetAllFolders", authorised(service, [](Service::Account& a, const httplib::Request&,
                                                               httplib::Response& response) {
        sendData(response, a.cloud.folders());
    }));
    server.Post("/api/fs", authorised(service, [&service](Service::Account& a, const httplib::Request& r,
                                                          httplib::Response& response) {
        const Json b = body(r);
        const auto id = a.cloud.createFolder(b.at("Name"), b.at("ParentFolderId"), service.now());
        if (!id) return refuse(response, "no such parent folder");
        sendData(response, {{"Id", *id}});
    }));
    server.Patch("/api/fs", authorised(service, [&service](Service::Account& a, const httplib::Request& r,
                                                           httplib::Response& response) {
        const Json b = body(r);
        if (!a.cloud.renameFolder(b.at("FolderId"), b.at("RenameTo"), service.now())) return refuse(response, "refused");
        sendData(response, nullptr);
    }));
    const auto move = [&service](Service::Account& a, const httplib::Request& r, httplib::Response& response) {
        const Json b = body(r);
        std::optional<std::string> name;
        if (b.contains("RenameTo")) name = b["RenameTo"].get<std::string>();
        if (!a.cloud.moveFolder(b.at("FolderId"), b.at("NewParentId"), name, service.now())) return refuse(response, "refused");
        sendData(response, nullptr);
    };
    server.Post("/api/fs/Move", authorised(service, move));
    server.Post("/api/fs//MoveAndRename", authorised(service, move));
    server.Get("/api/fs/GetAllAfterTime", authorised(service, [](Service::Account& a, const httplib::Request& r,
                                                                 httplib::Response& response) {
        sendData(response, a.cloud.changesSince(Kind::FOLDER, parseTimestamp(r.get_param_value("timestamp"))));
    }));
    server.Get("/api/fs/GetReadyMadeFolders", authorised(service, [](Service::Account&, const httplib::Request&,
                                                                     httplib::Response& response) {
        sendData(response, Json::array());
    }));
    server.Get(R"(/api/fs/(\d+))", authorised(service, [](Service::Account& a, const httplib::Request& r,
                                                          httplib::Response& response) {
        sendData(response, a.cloud.folderContent(std::stoi(r.matches[1])));
    }));
    server.Delete(R"(/api/fs/(\d+))", authorised(service, [&service](Service::Account& a, const httplib::Request& r,
                                                                     httplib::Response& response) {
        if (!a.cloud.deleteFolder(std::stoi(r.matches[1]), service.now())) return refuse(response, "no such folder", 404);
        sendData(response, nullptr);
    }));
    installDocuments(server, service, Kind::DRILL, "drills", "drillxml", "DrillId", true);
    installDocuments(server, service, Kind::SESSION, "session", "sessionxml", "SessionId", false);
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
    if (op == "moveFolder") return cloud.moveFolder(spec.at("id"), spec.at("parentId"), std::nullopt, now);
    if (op == "deleteFolder") return cloud.deleteFolder(spec.at("id"), now);
    if (op == "createDocument") {
        return cloud.createDocument(kind, spec.at("folderId"), spec.at("name"), spec.value("xml", ""), now).value_or(-1);
    }
    if (op == "renameDocument") return cloud.updateDocument(kind, spec.at("id"), spec["name"].get<std::string>(), std::nullopt, std::nullopt, now);
    if (op == "moveDocument") return cloud.updateDocument(kind, spec.at("id"), std::nullopt, spec["folderId"].get<int>(), std::nullopt, now);
    if (op == "deleteDocument") return cloud.deleteDocument(kind, spec.at("id"), now);
    throw std::invalid_argument("unknown cloud operation " + op);
}

} // namespace fake
