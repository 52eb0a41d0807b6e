/*
 * Starts the fake service as a child process and talks to it over a plain HTTP control port on the
 * loopback address. The first get() makes certificates in a temporary folder, launches the server
 * and reads its ports from the first line it prints. The helper methods then go through control,
 * which opens a new connection for each call. A process attached to its parent's service owns
 * neither child nor folder, so it skips the reset and the cleanup.
 */
#include "support/FakeService.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <vector>

namespace testsupport {
namespace {

const char* const kProgram = VELLORA_BUILD_DIR "/fakeservice";

// Runs the program with the arguments; with `output`, its standard output's first line is read into it and the
// program keeps running. Returns the child's id.
pid_t launch(const std::vector<std::string>& args, std::string* output) {
    // Close-on-exec drops both pipe ends in the new program; the copy that dup2 makes on standard
    // output does not inherit the flag and stays open.
    int pipeFds[2] = {-1, -1};
    if (output && ::pipe2(pipeFds, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    // Built before the fork, because in a process with several threads the child may safely make
    // only async-signal-safe calls until it execs.
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(kProgram));
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);  // never outlive a crashed test
        // If the parent died before prctl took effect, no death signal will come; the changed
        // parent id shows this.
        if (::getppid() != parent) ::_exit(1);
        if (output) ::dup2(pipeFds[1], STDOUT_FILENO);
        ::execv(kProgram, argv.data());
        ::_exit(127);
    }
    // Nothing has been waited for here: the caller must reap the child.
    if (!output) return pid;
    ::close(pipeFds[1]);
    // Reading byte by byte stops right at the newline. If the child exits early the read ends too,
    // and the output holds only what came before.
    char c;
    while (::read(pipeFds[0], &c, 1) == 1 && c != '\n') *output += c;
    ::close(pipeFds[0]);
    return pid;
}

// One plain HTTP exchange with the control port; returns the reply body, throws unless the status is 200.
std::string controlExchange(int port, const std::string& method, const std::string& path, const std::string& body) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // A service that stopped answering fails the call with a message instead of hanging the test until it is
    // killed; the bound is far beyond any answer (even "hold" faults give up after a minute).
    const timeval bound{120, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &bound, sizeof bound);
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &bound, sizeof bound);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(std::uint16_t(port));
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        throw std::runtime_error("fake service control port unreachable");
    }
    std::string request = method + " " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n" +
                          "Content-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) +
                          "\r\n\r\n" + body;
    // send may take only part of the request, so the loop goes on from where it stopped.
    // MSG_NOSIGNAL turns a closed connection into an error instead of a SIGPIPE that would end the
    // test. After an error the reply check below decides the outcome.
    for (std::size_t at = 0; at < request.size();) {
        const ssize_t n = ::send(fd, request.data() + at, request.size() - at, MSG_NOSIGNAL);
        if (n <= 0) break;
        at += std::size_t(n);
    }
    std::string reply;
    char buffer[65536];
    // The request asks for Connection: close, so the reply is read until the peer closes and its
    // length header is not needed.
    ssize_t n;
    while ((n = ::recv(fd, buffer, sizeof buffer, 0)) > 0) reply.append(buffer, std::size_t(n));
    ::close(fd);
    // The first 12 characters are compared, which is exactly "HTTP/1.1 200"; the body starts 4
    // characters after the head's end, past the blank line.
    const auto headEnd = reply.find("\r\n\r\n");
    if (reply.compare(0, 12, "HTTP/1.1 200") != 0 || headEnd == std::string::npos) {
        throw std::runtime_error("fake service control call failed: " + method + " " + path + ": " + reply);
    }
    return reply.substr(headEnd + 4);
}

} // namespace

FakeService& FakeService::get() {
    static FakeService service;
    return service;
}

FakeService::FakeService() {
    // On this path pid_ stays -1 and folder_ stays empty, which is how reset and the destructor
    // know that the service belongs to another process.
    if (const char* attached = std::getenv(ATTACH_VARIABLE)) {
        ports_ = nlohmann::json::parse(attached);
        caFile_ = ports_.at("ca").get<std::string>();
        return;
    }
    char pattern[] = "/tmp/vellora-fake-XXXXXX";
    if (!::mkdtemp(pattern)) throw std::runtime_error("mkdtemp failed");
    folder_ = pattern;
    // The certificates must be finished before the server is launched on the same folder, so this
    // first child is waited for and its exit status checked.
    int status = 0;
    ::waitpid(launch({"certs", folder_}, nullptr), &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) throw std::runtime_error("fakeservice certs failed");
    std::string line;
    // Returns once the first line has arrived, so the ports are known before any caller can use
    // them.
    pid_ = launch({"serve", "--certs", folder_}, &line);
    ports_ = nlohmann::json::parse(line);
    caFile_ = ports_.at("ca").get<std::string>();
}

FakeService::~FakeService() {
    // The child is reaped before its folder is removed, so the server is not left running without
    // its files.
    if (pid_ > 0) {
        ::kill(pid_, SIGTERM);
        ::waitpid(pid_, nullptr, 0);
    }
    std::error_code ignored;
    if (!folder_.empty()) std::filesystem::remove_all(folder_, ignored);
}

// An unknown front name throws, because at does not add missing keys.
std::uint16_t FakeService::port(const std::string& front) const { return ports_.at(front).get<std::uint16_t>(); }

std::string FakeService::baseUrl(const std::string& front) const {
    return "https://localhost:" + std::to_string(port(front));
}

nlohmann::ordered_json FakeService::control(const std::string& method, const std::string& path,
                                            const nlohmann::json& body) {
    const std::string reply = controlExchange(ports_.at("control").get<int>(), method, path, body.dump());
    // An empty reply becomes an empty object, so calls without a result need no special handling.
    return reply.empty() ? nlohmann::ordered_json::object() : nlohmann::ordered_json::parse(reply);
}

nlohmann::ordered_json FakeService::requests(const std::string& front) {
    auto list = control("GET", "/requests?front=" + front);
    for (auto& r : list) {
        // Replaces the base64 text in place, so tests compare the plain bytes; parts is present
        // only in some requests.
        r["body"] = decodeBase64(r["body"]);
        r["raw"] = decodeBase64(r["raw"]);
        if (r.contains("parts")) {
            for (auto& p : r["parts"]) p["data"] = decodeBase64(p["data"]);
        }
    }
    return list;
}

void FakeService::addFault(const nlohmann::json& spec) { control("POST", "/faults", spec); }

void FakeService::reset() {
    if (pid_ > 0) control("POST", "/reset");
}

nlohmann::json FakeService::addAccount(const std::string& userName, const std::string& password) {
    return control("POST", "/accounts", {{"userName", userName}, {"password", password}});
}

// Collects 6 bits per character and emits a byte whenever 8 are held. "TWE=" gives 19, 22 and 4:
// after W, 12 bits hold 1238, and 1238 >> 4 is 77, "M"; after E comes 97, "a". The "=" ends the
// loop and the 2 bits left over are dropped. Any other character outside the alphabet, a line
// break included, ends decoding as well.
std::string FakeService::decodeBase64(const std::string& text) {
    static const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    unsigned value = 0;
    int bits = 0;
    for (const char c : text) {
        const auto at = alphabet.find(c);
        if (at == std::string::npos) break;
        value = (value << 6) | unsigned(at);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out += char((value >> bits) & 0xFF);
        }
    }
    return out;
}

} // namespace testsupport
