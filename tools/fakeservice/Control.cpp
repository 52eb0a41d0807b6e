/*
 * Maps control requests onto the objects that the fake service is made of, so that a test can arm
 * faults, set the clock, add accounts, fill the cloud and read back what was recorded. Routes that
 * take input go through withJson(), which parses the body, runs the action and sends its result;
 * plain reads and clears answer directly. The handlers keep no state of their own and mostly hold
 * references, so the service, recorder, faults, PDF log and fronts must outlive the server.
 */
#include "Faults.h"
#include "Service.h"
#include "TlsFront.h"

#include <csignal>

namespace fake {
namespace {

void sendJson(httplib::Response& response, const Json& body, int status = 200) {
    response.status = status;
    response.set_content(body.dump(), "application/json");
}

// Runs a control action on the request's JSON body; a bad body gets 400 with the reason.
template <typename Action>
httplib::Server::Handler withJson(Action action) {
    // The action finishes before sendJson() touches the response, so a throw leaves nothing half
    // written. The catch covers unparsable text, members missing from at(), wrong types and the
    // exceptions thrown by the actions themselves, such as a bad regex in Faults::add().
    return [action](const httplib::Request& request, httplib::Response& response) {
        try {
            // An empty body counts as {}, so routes whose members are all optional can be called
            // without one.
            const Json body = request.body.empty() ? Json::object() : Json::parse(request.body);
            sendJson(response, action(body));
        } catch (const std::exception& e) {
            sendJson(response, {{"error", e.what()}}, 400);
        }
    };
}

} // namespace

// The test-only control interface, plain HTTP on loopback.
void installControl(httplib::Server& server, Service& service, Recorder& recorder, Faults& faults,
                    PdfLog& pdfLog, const Json& ports, const std::vector<std::unique_ptr<TlsFront>>& fronts) {
    server.Get("/pdf", [&pdfLog](const httplib::Request&, httplib::Response& response) {
        sendJson(response, pdfLog.list());
    });
    server.Post("/pdf/mode", withJson([&pdfLog](const Json& body) {
        pdfLog.setStrict(body.at("strict").get<bool>());
        return Json::object();
    }));
    // The ports are captured by value, unlike the fronts below, so the caller's object may go away
    // after the routes are installed.
    server.Get("/ports", [ports](const httplib::Request&, httplib::Response& response) { sendJson(response, ports); });
    server.Get("/connections", [&fronts](const httplib::Request&, httplib::Response& response) {
        Json counts = Json::object();
        for (const auto& f : fronts) counts[f->name()] = f->connections();
        sendJson(response, counts);
    });
    // Handshakes that resumed an earlier session, by front.
    server.Get("/resumptions", [&fronts](const httplib::Request&, httplib::Response& response) {
        Json counts = Json::object();
        for (const auto& f : fronts) counts[f->name()] = f->resumptions();
        sendJson(response, counts);
    });
    // {"front", "certificate"}: later connections to the front get that certificate ("" for its own).
    server.Post("/certificate", withJson([&fronts](const Json& body) {
        // The first front of that name decides. A missing "certificate" member counts as "", and
        // both an unknown front and a certificate refused by the front end in a 400.
        const std::string name = body.at("front").get<std::string>();
        for (const auto& f : fronts) {
            if (f->name() != name) continue;
            if (!f->useCertificate(body.value("certificate", std::string())))
                throw std::invalid_argument("the front has no such certificate");
            return Json::object();
        }
        throw std::invalid_argument("no front " + name);
    }));
    server.Get("/requests", [&](const httplib::Request& request, httplib::Response& response) {
        sendJson(response, recorder.list(request.get_param_value("front")));
    });
    server.Delete("/requests", [&](const httplib::Request&, httplib::Response& response) {
        recorder.clear();
        sendJson(response, Json::object());
    });
    server.Post("/faults", withJson([&](const Json& body) {
        faults.add(body);
        return Json::object();
    }));
    server.Post("/faults/release", withJson([&](const Json& body) {
        faults.release(body.at("name").get<std::string>());
        return Json::object();
    }));
    server.Post("/faults/drop", withJson([&](const Json& body) {
        faults.drop(body.at("name").get<std::string>());
        return Json::object();
    }));
    server.Get("/faults/held", [&](const httplib::Request&, httplib::Response& response) {
        sendJson(response, faults.held());
    });
    server.Delete("/faults", [&](const httplib::Request&, httplib::Response& response) {
        faults.clear();
        sendJson(response, Json::object());
    });
    // Answers with the service's time after the change, so the caller sees the effect of what it
    // set.
    server.Post("/clock", withJson([&](const Json& body) {
        service.setClock(body);
        return Json{{"now", service.now()}};
    }));
    server.Post("/accounts", withJson([&](const Json& body) {
        const auto& account = service.addAccount(body.at("userName"), body.at("password"));
        return Json{{"id", account.id}};
    }));
    server.Post("/tokens", withJson([&](const Json& body) {
        // Both members are optional and may come together; the lifetime is set before the tokens
        // are expired.
        if (body.contains("lifetime")) service.setTokenLifetime(body["lifetime"]);
        if (body.value("expireAll", false)) service.expireAccessTokens();
        return Json::object();
    }));
    server.Post("/languages", withJson([&](const Json& body) {
        // The check also catches an empty body, which withJson() turns into an object and not a
        // list.
        if (!body.is_array()) throw std::invalid_argument("a list of language records is expected");
        service.setLanguages(body);
        return Json::object();
    }));
    server.Post("/cloud/options", withJson([&](const Json& body) {
        service.setCloudOptions(body);
        return service.cloudOptions();
    }));
    server.Post("/readymade", withJson([&](const Json& body) {
        if (!body.is_array()) throw std::invalid_argument("a list of ready-made folders is expected");
        service.setReadyMade(body);
        return Json::object();
    }));
    server.Post("/cloud", withJson([&](const Json& body) { return applyCloudOperation(service, body); }));
    server.Get("/secrets", [&](const httplib::Request&, httplib::Response& response) {
        sendJson(response, service.secrets());
    });
    server.Post("/reset", withJson([&](const Json&) {
        // Every front goes back to its own certificate, and the logs and faults are emptied.
        // Clearing the faults also wakes the requests waiting in Faults::hold(), so none stays
        // blocked on a name from before the reset.
        service.reset();
        for (const auto& f : fronts) f->useCertificate("");
        pdfLog.clear();
        faults.clear();
        recorder.clear();
        return Json::object();
    }));
    // The process sends SIGTERM to itself, so a stop asked for here takes the same way as one sent
    // from outside.
    server.Post("/quit", [](const httplib::Request&, httplib::Response& response) {
        sendJson(response, Json::object());
        ::kill(::getpid(), SIGTERM);
    });
}

} // namespace fake
