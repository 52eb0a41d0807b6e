// The fake web service: HTTPS fronts on loopback, their plain backends, and a control port.
//   fakeservice certs <folder>                     writes the test CA and the server certificates
//   fakeservice serve --certs <folder> [--account <user> <password>]
// `serve` writes the certificates first when the folder has none, then prints one JSON line with the ports.
#include "Certs.h"
#include "Faults.h"
#include "Recorder.h"
#include "Service.h"
#include "TlsFront.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <thread>
#include <vector>

namespace {

int startBackend(httplib::Server& server) {
    const int port = server.bind_to_any_port("127.0.0.1");
    if (port <= 0) throw std::runtime_error("cannot bind a backend port");
    std::thread([&server] { server.listen_after_bind(); }).detach();
    return port;
}

int serve(const std::string& folder, const std::vector<std::pair<std::string, std::string>>& accounts) {
    if (!std::filesystem::exists(folder + "/ca.pem")) fake::writeCertificates(folder);
    // Signals are taken by the main thread alone, so block them before any thread starts.
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGTERM);
    sigaddset(&stop, SIGINT);
    pthread_sigmask(SIG_BLOCK, &stop, nullptr);
    std::signal(SIGPIPE, SIG_IGN);

    static fake::Service service;
    static fake::Recorder recorder;
    static fake::Faults faults;
    static fake::PdfLog pdfLog;
    for (const auto& [user, password] : accounts) service.addAccount(user, password);
    static httplib::Server api, pdf, control;
    fake::installApiRoutes(api, service);
    fake::installCloudRoutes(api, service);
    fake::installAccountRoutes(api, service);
    fake::installPdfRoutes(pdf, pdfLog);
    const int apiBackend = startBackend(api);
    const int pdfBackend = startBackend(pdf);

    static std::vector<std::unique_ptr<fake::TlsFront>> fronts;
    auto front = [&](const char* name, const char* cert, int backend, int onlyVersion = 0) {
        fronts.push_back(std::make_unique<fake::TlsFront>(name, folder + "/" + cert + ".crt",
                                                          folder + "/" + cert + ".key", backend, recorder, faults,
                                                          onlyVersion));
    };
    front("api", "localhost", apiBackend);
    front("pdf", "localhost", pdfBackend);
    front("wronghost", "wronghost", apiBackend);
    front("unknownca", "unknownca", apiBackend);
    front("expired", "expired", apiBackend);
    front("tls10", "localhost", apiBackend, TLS1_VERSION);
    front("tls11", "localhost", apiBackend, TLS1_1_VERSION);
    fronts.push_back(fake::TlsFront::silent("silent", recorder, faults));
    // A second port of the api server, and a server whose certificate a test can switch to a bad one.
    fronts.push_back(fake::TlsFront::twin("twin", *fronts.front()));
    front("changing", "localhost", apiBackend);
    fronts.back()->addCertificate("wronghost", folder + "/wronghost.crt", folder + "/wronghost.key");

    fake::Json ports = fake::Json::object();
    for (const auto& f : fronts) ports[f->name()] = f->port();
    fake::installControl(control, service, recorder, faults, pdfLog, ports, fronts);
    ports["control"] = startBackend(control);
    ports["ca"] = std::filesystem::absolute(folder + "/ca.pem").string();
    for (const auto& f : fronts) f->start();

    std::cout << ports.dump() << std::endl;
    int signal = 0;
    sigwait(&stop, &signal);
    std::fflush(nullptr);
    std::_Exit(0);
}

} // namespace

int main(int argc, char** argv) {
    try {
        const std::vector<std::string> args(argv + 1, argv + argc);
        if (args.size() == 2 && args[0] == "certs") {
            fake::writeCertificates(args[1]);
            return 0;
        }
        if (args.size() >= 3 && args[0] == "serve" && args[1] == "--certs") {
            std::vector<std::pair<std::string, std::string>> accounts;
            if ((args.size() - 3) % 3 != 0) throw std::runtime_error("bad options");
            for (std::size_t i = 3; i < args.size(); i += 3) {
                if (args[i] != "--account") throw std::runtime_error("unknown option " + args[i]);
                accounts.emplace_back(args[i + 1], args[i + 2]);
            }
            return serve(args[2], accounts);
        }
        std::cerr << "usage: fakeservice certs <folder> | fakeservice serve --certs <folder> "
                     "[--account <user> <password>]...\n";
        return 2;
    } catch (const std::exception& e) {
        std::cerr << "fakeservice: " << e.what() << "\n";
        return 1;
    }
}
