#include "Service.h"

namespace fake {
namespace {

constexpr const char* kJson = "application/json; charset=utf-8";

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// application/x-www-form-urlencoded as browsers send it: "+" is a blank, "%HH" a byte.
std::string formDecode(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '+') {
            out += ' ';
        } else if (text[i] == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 &&
                   hexValue(text[i + 2]) >= 0) {
            out += char(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

} // namespace

httplib::Params parseFormBody(const std::string& body) {
    httplib::Params form;
    std::size_t start = 0;
    while (start <= body.size()) {
        auto end = body.find('&', start);
        if (end == std::string::npos) end = body.size();
        const std::string pair = body.substr(start, end - start);
        const auto equals = pair.find('=');
        if (!pair.empty()) {
            form.emplace(formDecode(pair.substr(0, equals)),
                         equals == std::string::npos ? std::string() : formDecode(pair.substr(equals + 1)));
        }
        start = end + 1;
    }
    return form;
}

namespace {

void sendJson(httplib::Response& response, const Json& body, int status = 200) {
    response.status = status;
    response.set_content(body.dump(), kJson);
}

} // namespace

void installApiRoutes(httplib::Server& server, Service& service) {
    server.Post("/Token", [&](const httplib::Request& request, httplib::Response& response) {
        if (request.get_header_value("Content-Type").rfind("application/x-www-form-urlencoded", 0) != 0) {
            sendJson(response, {{"error", "unsupported_media_type"}}, 400);
            return;
        }
        const auto [status, body] = service.grant(parseFormBody(request.body));
        sendJson(response, body, status);
    });

    server.Get("/api/General/GetServerTime", [&](const httplib::Request& request, httplib::Response& response) {
        if (!service.authorise(request, response)) return;
        sendJson(response, {{"Success", true}, {"CurrentDateTimeUnix", service.now()}});
    });

    server.Put("/api/Logs/SubmitCrash", [&](const httplib::Request& request, httplib::Response& response) {
        if (!service.authorise(request, response)) return;
        const Json record = Json::parse(request.body, nullptr, false);
        if (!record.is_object() || !record.contains("LogMessage")) {
            sendJson(response, {{"Success", false}, {"Message", "The log record is not valid."}}, 400);
            return;
        }
        sendJson(response, {{"Success", true}});
    });
}

} // namespace fake
