// The synchronisation engine against the fake web service over TLS on loopback, on a generated library of drills
// (about 30 KB each with a thumbnail): a first full sync of the library from a signed-in engine until it is idle
// (upload), then the same account into an empty second library (download). A plain client does the same folder
// creations and uploads, then the same downloads, one request per connection, one at a time: the fake's raw
// transfer time. Each engine figure runs in a process of its own, with the action pause at 0 and at the product's
// 0.01 s, right after a raw figure of its own, so both meet about the same load on a shared machine. Prints each
// time, the time per drill and the ratio to raw (targets at pause 0: upload <= 1.5, download <= 2).
// The raw client makes a full TLS handshake per request; beside it the same client resuming the TLS session of the
// request before, as the transport does. Each figure also gives the handshakes the fake resumed per 1,000
// connections it accepted on the api port.
// The first sync after "Restart App" (journals, local tree caches and settings gone, the drills kept) runs in the
// library the engine upload filled, beside the engine download of the same account as its baseline: once with the
// cloud as the library left it, once after the other device renamed a tenth of the folders (their drills are found
// by their bytes), each with the requests and bytes it took.
// A rename in a library in step on both devices (1,000 drills in 5 folders of 200, filled by an engine upload at the
// product's pause): the other device renames a folder, then this one renames another; each figure gives the time
// until this engine is done and idle again and what it asked of the service (targets: the listing only and no
// download for the other device's rename; no request for the whole history for either).
// Sizes: VELLORA_BENCH_SYNC_DRILLS (1000), VELLORA_BENCH_SYNC_FOLDERS (50); VELLORA_BENCH_SYNC_TIMEOUT (600 s per
// engine run); VELLORA_BENCH_SYNC_KEEP keeps the libraries for a look afterwards.
#include "platform/Trace.h"
#include "support/FakeService.h"
#include "sync/EngineRun.h"
#include "sync/Library.h"
#include "sync/RawClient.h"

#include <benchmark/benchmark.h>

#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using bench_support::EngineRun;
using bench_support::Library;
using bench_support::RawClient;
using Clock = std::chrono::steady_clock;

constexpr const char* kPassword = "Corner-fl4g";
constexpr double kPauses[] = {0, 0.01};

// What the fake received during one figure, by kind of request ("POST /api/drills", "GET /api/drills/#/getXml"):
// how many, and their bytes (the parts' contents for a multipart body, else the body), also counted with every run
// of digits as one character, since each account has its own ids. Sign-in is left out: every figure signs in before
// its clock starts.
struct Workload {
    std::map<std::string, int> requests;
    std::map<std::string, std::size_t> bytes;
    std::map<std::string, std::size_t> bytesWithoutIds;
    int fullHistory = 0;   // change lists asked from the start of time
};

// The fake's counts of accepted connections and resumed handshakes on the api port.
struct Handshakes {
    int connections = 0;
    int resumed = 0;
};

Handshakes handshakeCounts(testsupport::FakeService& fake) {
    return {fake.control("GET", "/connections")["api"].get<int>(), fake.control("GET", "/resumptions")["api"].get<int>()};
}

std::size_t decodedSize(const std::string& base64) {
    std::size_t padding = 0;
    for (auto it = base64.rbegin(); it != base64.rend() && *it == '='; ++it) ++padding;
    return base64.size() / 4 * 3 - padding;
}

// The text with each run of digits as one '#'.
std::string withoutIds(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) {
            out += text[i];
        } else if (i == 0 || !std::isdigit(static_cast<unsigned char>(text[i - 1]))) {
            out += '#';
        }
    }
    return out;
}

std::string requestKind(const std::string& method, const std::string& target) {
    return method + " " + withoutIds(target.substr(0, target.find('?')));
}

Workload recordedWorkload(testsupport::FakeService& fake) {
    Workload w;
    for (const auto& r : fake.control("GET", "/requests?front=api")) {
        const std::string kind = requestKind(r["method"], r["target"]);
        if (kind == "POST /Token" || kind == "GET /api/Account/GetUserInfo") continue;
        ++w.requests[kind];
        if (r["target"].get<std::string>().find("GetAllAfterTime?timestamp=1970") != std::string::npos) ++w.fullHistory;
        if (r.contains("parts")) {
            for (const auto& part : r["parts"]) {
                w.bytes[kind] += decodedSize(part["data"]);
                w.bytesWithoutIds[kind] += decodedSize(part["data"]);
            }
        } else {
            const std::string body = testsupport::FakeService::decodeBase64(r["body"]);
            w.bytes[kind] += body.size();
            w.bytesWithoutIds[kind] += withoutIds(body).size();
        }
    }
    return w;
}

int envNumber(const char* name, int fallback) {
    const char* text = std::getenv(name);
    return text && std::atoi(text) > 0 ? std::atoi(text) : fallback;
}

// What every benchmark of the run shares: the fake, the generated library and a scratch folder.
struct Run {
    Run()
        : fake(testsupport::FakeService::get()),
          library(Library::generate(envNumber("VELLORA_BENCH_SYNC_DRILLS", 1000),
                                    envNumber("VELLORA_BENCH_SYNC_FOLDERS", 50))) {
        char pattern[] = "/tmp/vellora-bench-sync-XXXXXX";
        folder = ::mkdtemp(pattern);
    }
    ~Run() {
        if (std::getenv("VELLORA_BENCH_SYNC_KEEP")) {
            std::printf("libraries kept in %s\n", folder.c_str());
            return;
        }
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }
    // A fresh account of the fake for one figure.
    std::string account(const std::string& name) {
        const std::string user = name + "@bench.example";
        fake.addAccount(user, kPassword);
        return user;
    }
    RawClient client(const std::string& user, RawClient::Resumption resumption = RawClient::Resumption::Off) {
        RawClient c(fake.apiUrl(), fake.caFile(), resumption);
        c.signIn(user, kPassword);
        return c;
    }
    EngineRun engineRun(const std::string& phase, const std::string& home, const std::string& user, double pause) {
        return {phase, home, fake.apiUrl(), fake.caFile(), user, kPassword, pause, int(library.drills.size()),
                double(envNumber("VELLORA_BENCH_SYNC_TIMEOUT", 600)), {}};
    }

    testsupport::FakeService& fake;
    Library library;
    std::string folder;
    // By pause and resumption: the drills of the raw upload, for the raw download, and the accounts they went to.
    std::map<std::pair<double, bool>, std::vector<std::int64_t>> rawIds;
    std::map<std::pair<double, bool>, std::string> rawAccounts;
    std::map<double, std::string> uploadedAccounts;  // by pause: accounts the engine filled
    std::map<std::string, double> seconds;           // figures by benchmark name
    std::map<std::string, Workload> workloads;       // what the fake received, by benchmark name
    std::map<std::string, Handshakes> handshakes;    // the figure's connections and resumed handshakes, by name
    Handshakes handshakesAtStart;
};

Run& run() {
    static Run r;
    return r;
}

double since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// Forgets the requests recorded so far and notes the handshake counts: a figure's clock starts next.
void startRecording() {
    run().fake.control("DELETE", "/requests");
    run().handshakesAtStart = handshakeCounts(run().fake);
}

void record(benchmark::State& state, const std::string& name, double seconds) {
    state.SetIterationTime(seconds);
    state.counters["ms/drill"] = seconds * 1000 / double(run().library.drills.size());
    run().seconds[name] = seconds;
    run().workloads[name] = recordedWorkload(run().fake);
    const Handshakes now = handshakeCounts(run().fake), before = run().handshakesAtStart;
    run().handshakes[name] = {now.connections - before.connections, now.resumed - before.resumed};
}

int cloudDrills(RawClient& client, std::int64_t folder) {
    const auto content = client.folderContent(folder);
    int n = int(content["Drills"].size());
    for (const auto& sub : content["Folders"]) n += cloudDrills(client, sub["Id"].get<std::int64_t>());
    return n;
}

std::string tagOf(double pause) { return std::to_string(int(std::lround(pause * 1000))); }

std::string figureName(const char* who, const char* phase, double pause) {
    std::ostringstream name;
    name << who << " " << phase << (std::string(who).starts_with("raw") ? " beside pause " : ", pause ") << pause
         << " s";
    return name.str();
}

const char* rawName(bool resuming) { return resuming ? "raw resuming" : "raw"; }

void rawUpload(benchmark::State& state, double pause, bool resuming) {
    auto& r = run();
    const auto resumption = resuming ? RawClient::Resumption::Allowed : RawClient::Resumption::Off;
    for (auto _ : state) {
        const std::string user = r.account((resuming ? "rawr-" : "raw-") + tagOf(pause));
        auto client = r.client(user, resumption);
        const auto root = client.drillsRootId();
        startRecording();
        std::vector<std::int64_t> folderIds, drillIds;
        const auto start = Clock::now();
        for (const auto& name : r.library.folders) folderIds.push_back(client.createFolder(name, root));
        for (const auto& d : r.library.drills) {
            drillIds.push_back(client.uploadDrill(folderIds[std::size_t(d.folder)], d.name, d.text, d.png));
        }
        record(state, figureName(rawName(resuming), "upload", pause), since(start));
        r.rawIds[{pause, resuming}] = drillIds;
        r.rawAccounts[{pause, resuming}] = user;
    }
}

void rawDownload(benchmark::State& state, double pause, bool resuming) {
    auto& r = run();
    if (!r.rawIds.count({pause, resuming})) return state.SkipWithError("the raw upload did not run");
    const auto& ids = r.rawIds[{pause, resuming}];
    for (auto _ : state) {
        auto client = r.client(r.rawAccounts[{pause, resuming}],
                               resuming ? RawClient::Resumption::Allowed : RawClient::Resumption::Off);
        startRecording();
        std::size_t differing = 0;
        const auto start = Clock::now();
        for (std::size_t i = 0; i < ids.size(); ++i) {
            differing += client.downloadDrill(ids[i]) != r.library.drills[i].text;
        }
        record(state, figureName(rawName(resuming), "download", pause), since(start));
        if (differing) state.SkipWithError("downloaded drills differ from the uploaded ones");
    }
}

void engineUpload(benchmark::State& state, double pause) {
    auto& r = run();
    for (auto _ : state) {
        const std::string tag = "engine-" + tagOf(pause);
        const std::string user = r.account(tag);
        const std::string home = r.folder + "/" + tag + "-upload";
        r.library.write(home + "/Documents/Vellora/Drills");
        startRecording();
        const auto seconds = r.engineRun("upload", home, user, pause).measure();
        if (!seconds) return state.SkipWithError("the engine did not settle (see above)");
        record(state, figureName("engine", "upload", pause), *seconds);
        auto client = r.client(user);
        if (const int inCloud = cloudDrills(client, client.drillsRootId()); inCloud != int(r.library.drills.size())) {
            return state.SkipWithError((std::to_string(inCloud) + " drills reached the cloud").c_str());
        }
        r.uploadedAccounts[pause] = user;
    }
}

// The files of the second library that differ from the generated drills.
std::size_t differingDrills(const Library& library, const std::string& root) {
    std::size_t differing = 0;
    for (const auto& d : library.drills) {
        std::ifstream in(root + "/" + library.folders[std::size_t(d.folder)] + "/" + d.name, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        differing += text.str() != d.text;
    }
    return differing;
}

void engineDownload(benchmark::State& state, double pause) {
    auto& r = run();
    const auto account = r.uploadedAccounts.find(pause);
    if (account == r.uploadedAccounts.end()) return state.SkipWithError("the engine upload did not settle");
    for (auto _ : state) {
        std::ostringstream home;
        home << r.folder << "/engine-" << tagOf(pause) << "-download";
        startRecording();
        const auto seconds = r.engineRun("download", home.str(), account->second, pause).measure();
        if (!seconds) return state.SkipWithError("the engine did not settle (see above)");
        record(state, figureName("engine", "download", pause), *seconds);
        if (const auto n = differingDrills(r.library, home.str() + "/Documents/Vellora/Drills")) {
            state.SkipWithError((std::to_string(n) + " downloaded drills differ from the uploaded ones").c_str());
        }
    }
}

// "Restart App" in a library: its journals, local tree caches and settings file go; documents and cloud listing
// caches stay.
void resetLibrary(const std::string& home) {
    const fs::path library = fs::path(home) / "Documents/Vellora";
    for (const auto& entry : fs::directory_iterator(library)) {
        const std::string name = entry.path().filename().string();
        if (name == "store.json" || name.starts_with("FileSystem-Drills.db") || name.starts_with("FileSystem-Sessions.db") ||
            name.ends_with("-Local.ser"))
            fs::remove(entry.path());
    }
}

std::string resetName(bool renamed, double pause) {
    return figureName("engine", renamed ? "after a reset, folders renamed there" : "after a reset", pause);
}

void engineReset(benchmark::State& state, double pause, bool renamed) {
    auto& r = run();
    const auto account = r.uploadedAccounts.find(pause);
    if (account == r.uploadedAccounts.end()) return state.SkipWithError("the engine upload did not settle");
    for (auto _ : state) {
        const std::string home = r.folder + "/engine-" + tagOf(pause) + "-upload";
        resetLibrary(home);
        if (renamed) {
            auto client = r.client(account->second);
            const auto folders = client.folderContent(client.drillsRootId())["Folders"];
            for (std::size_t i = 0; i < folders.size(); i += 10) {
                const auto& folder = folders[i];
                r.fake.control("POST", "/cloud",
                               {{"op", "renameFolder"}, {"userName", account->second}, {"id", folder["Id"]},
                                {"name", folder["FolderName"].get<std::string>() + " renamed"}});
            }
        }
        startRecording();
        const auto seconds = r.engineRun("reset", home, account->second, pause).measure();
        if (!seconds) return state.SkipWithError("the engine did not settle (see above)");
        record(state, resetName(renamed, pause), *seconds);
        auto client = r.client(account->second);
        if (const int inCloud = cloudDrills(client, client.drillsRootId()); inCloud != int(r.library.drills.size()))
            state.SkipWithError((std::to_string(inCloud) + " drills in the cloud after the reset").c_str());
    }
}

constexpr double kRenamePause = 0.01;
constexpr int kRenameFolders = 5;
const char* const kRenames[] = {"renamed there", "renamed here"};

std::string renameName(const std::string& phase) {
    return phase == "renamed there" ? "engine, other device renames a folder of 200"
                                    : "engine, a folder of 200 renamed here";
}

struct RenameLibrary {
    std::string user, home;
    int drills = 0;
};

// The library both renames run in: filled once by an engine upload.
std::optional<RenameLibrary>& renameLibrary() {
    static std::optional<RenameLibrary> library;
    return library;
}

void engineRename(benchmark::State& state, const std::string& phase) {
    auto& r = run();
    auto& library = renameLibrary();
    if (!library) {
        const Library drills = Library::generate(int(r.library.drills.size()), kRenameFolders);
        RenameLibrary made{r.account("rename"), r.folder + "/rename", int(drills.drills.size())};
        drills.write(made.home + "/Documents/Vellora/Drills");
        auto upload = r.engineRun("upload", made.home, made.user, kRenamePause);
        if (!upload.measure()) return state.SkipWithError("the library's upload did not settle");
        library = made;
    }
    ::setenv(testsupport::FakeService::ATTACH_VARIABLE, r.fake.attachment().c_str(), 1);
    for (auto _ : state) {
        auto rename = r.engineRun(phase, library->home, library->user, kRenamePause);
        rename.folder = phase == "renamed there" ? "Folder 01" : "Folder 02";
        const auto seconds = rename.measure();
        if (!seconds) return state.SkipWithError("the rename did not settle (see above)");
        // The child emptied the request log as its rename began: what is recorded now is the rename's.
        record(state, renameName(phase), *seconds);
    }
}

void printSummary() {
    auto& r = run();
    const auto& lib = r.library;
    std::printf("\n%zu drills in %zu folders, %.1f KB per drill on average (thumbnail included), one request per "
                "connection for raw\n",
                lib.drills.size(), lib.folders.size(), double(lib.bytes()) / double(lib.drills.size()) / 1024);
    // Each figure: time, time per drill, the handshakes resumed per 1,000 connections, ratios to the raw figures.
    const auto line = [&](const std::string& name, const char* raw, const char* rawResuming, const char* target) {
        const auto it = r.seconds.find(name);
        if (it == r.seconds.end()) return (void)std::printf("%-42s not measured\n", name.c_str());
        std::printf("%-42s %8.2f s %8.2f ms/drill", name.c_str(), it->second,
                    it->second * 1000 / double(lib.drills.size()));
        if (const auto h = r.handshakes.find(name); h != r.handshakes.end() && h->second.connections > 0)
            std::printf("   %4.0f resumed per 1000 (%d connections)",
                        1000.0 * h->second.resumed / h->second.connections, h->second.connections);
        if (raw && r.seconds.count(raw)) std::printf("   %.2f x raw", it->second / r.seconds[raw]);
        if (rawResuming && r.seconds.count(rawResuming))
            std::printf("   %.2f x raw resuming", it->second / r.seconds[rawResuming]);
        if (target) std::printf("   (target %s)", target);
        std::printf("\n");
    };
    for (const double pause : kPauses) {
        const std::string rawUp = figureName("raw", "upload", pause), rawDown = figureName("raw", "download", pause);
        const std::string resumingUp = figureName("raw resuming", "upload", pause),
                          resumingDown = figureName("raw resuming", "download", pause);
        line(rawUp, nullptr, nullptr, nullptr);
        line(resumingUp, rawUp.c_str(), nullptr, nullptr);
        line(figureName("engine", "upload", pause), rawUp.c_str(), resumingUp.c_str(),
             pause == 0 ? "<= 1.5 x raw" : nullptr);
        line(rawDown, nullptr, nullptr, nullptr);
        line(resumingDown, rawDown.c_str(), nullptr, nullptr);
        line(figureName("engine", "download", pause), rawDown.c_str(), resumingDown.c_str(),
             pause == 0 ? "<= 2 x raw" : nullptr);
    }
    // The first sync after a reset, with the first sync of an empty library (the engine download) as its baseline.
    for (const double pause : kPauses) {
        const std::string download = figureName("engine", "download", pause);
        for (const bool renamed : {false, true}) {
            const std::string name = resetName(renamed, pause);
            const auto it = r.seconds.find(name);
            if (it == r.seconds.end()) {
                std::printf("%-42s not measured\n", name.c_str());
                continue;
            }
            std::printf("%-42s %8.2f s %8.2f ms/drill", name.c_str(), it->second,
                        it->second * 1000 / double(lib.drills.size()));
            if (r.seconds.count(download) && r.seconds[download] > 0)
                std::printf("   %.2f x the engine download", it->second / r.seconds[download]);
            std::printf("\n");
        }
    }
    for (const double pause : kPauses) {
        for (const char* phase : {"upload", "download"}) {
            const std::string full = figureName("raw", phase, pause), resuming = figureName("raw resuming", phase, pause);
            if (r.seconds.count(full) && r.seconds.count(resuming) && r.seconds[resuming] > 0)
                std::printf("TLS session resumption, raw %s beside pause %g s: %.2f ms/drill full handshakes, %.2f "
                            "resuming: %.2f x faster (target >= 1.5)\n",
                            phase, pause, r.seconds[full] * 1000 / double(lib.drills.size()),
                            r.seconds[resuming] * 1000 / double(lib.drills.size()), r.seconds[full] / r.seconds[resuming]);
        }
    }
    std::printf("\nRequests the fake received (sign-in left out), with the bytes they sent:\n");
    const auto describe = [&](const std::string& name, const char* rawName) {
        const auto it = r.workloads.find(name);
        if (it == r.workloads.end()) return;
        const Workload& w = it->second;
        std::printf("%s:\n", name.c_str());
        const auto raw = rawName ? r.workloads.find(rawName) : r.workloads.end();
        for (const auto& [kind, n] : w.requests) {
            std::printf("  %6d x %-32s %10zu bytes", n, kind.c_str(), w.bytes.at(kind));
            if (raw != r.workloads.end()) {
                const auto same = raw->second.requests.find(kind);
                if (same == raw->second.requests.end()) {
                    std::printf("   (not in raw)");
                } else if (same->second == n && raw->second.bytes.at(kind) == w.bytes.at(kind)) {
                    std::printf("   (as raw)");
                } else if (same->second == n && raw->second.bytesWithoutIds.at(kind) == w.bytesWithoutIds.at(kind)) {
                    std::printf("   (as raw but for the ids)");
                } else {
                    std::printf("   (raw: %d, %zu bytes)", same->second, raw->second.bytes.at(kind));
                }
            }
            std::printf("\n");
        }
        if (raw == r.workloads.end()) return;
        for (const auto& [kind, n] : raw->second.requests) {
            if (!w.requests.count(kind)) std::printf("  %6d x %-32s only in raw\n", n, kind.c_str());
        }
    };
    for (const char* phase : kRenames) {
        const std::string name = renameName(phase);
        const auto it = r.seconds.find(name);
        if (it == r.seconds.end()) {
            std::printf("%-46s not measured\n", name.c_str());
            continue;
        }
        const Workload& w = r.workloads[name];
        int requests = 0, downloads = 0, fullHistory = 0;
        std::size_t bytes = 0;
        for (const auto& [kind, n] : w.requests) {
            requests += n;
            bytes += w.bytes.at(kind);
            if (kind.ends_with("/getXml")) downloads += n;
        }
        fullHistory = w.fullHistory;
        std::printf("%-46s %8.2f s   %d requests, %zu bytes sent, %d downloads, %d asking for the whole history"
                    "   (target: %s)\n",
                    name.c_str(), it->second, requests, bytes, downloads, fullHistory,
                    std::string(phase) == "renamed there" ? "the listing only, 0 downloads, 0 whole history"
                                                          : "0 whole history");
    }
    for (const char* phase : kRenames) describe(renameName(phase), nullptr);
    for (const double pause : kPauses) {
        const std::string rawUp = figureName("raw", "upload", pause), rawDown = figureName("raw", "download", pause);
        describe(rawUp, nullptr);
        describe(figureName("raw resuming", "upload", pause), rawUp.c_str());
        describe(figureName("engine", "upload", pause), rawUp.c_str());
        describe(rawDown, nullptr);
        describe(figureName("raw resuming", "download", pause), rawDown.c_str());
        describe(figureName("engine", "download", pause), rawDown.c_str());
        for (const bool renamed : {false, true}) describe(resetName(renamed, pause), nullptr);
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::string(argv[1]) == EngineRun::kFlag) {
        try {
            return EngineRun::fromArguments({argv + 2, argv + argc}).runHere();
        } catch (const std::exception& e) {
            std::fprintf(stderr, "engine run failed: %s\n", e.what());
            return 2;
        }
    }
    platform::setTraceSink([](const std::string&) {});
    benchmark::Initialize(&argc, argv);
    const auto add = [](const std::string& name, auto fn) {
        benchmark::RegisterBenchmark(name.c_str(), fn)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
    };
    for (const double pause : kPauses) {
        add(figureName("raw", "upload", pause), [pause](benchmark::State& s) { rawUpload(s, pause, false); });
        add(figureName("raw resuming", "upload", pause), [pause](benchmark::State& s) { rawUpload(s, pause, true); });
        add(figureName("engine", "upload", pause), [pause](benchmark::State& s) { engineUpload(s, pause); });
        add(figureName("raw", "download", pause), [pause](benchmark::State& s) { rawDownload(s, pause, false); });
        add(figureName("raw resuming", "download", pause),
            [pause](benchmark::State& s) { rawDownload(s, pause, true); });
        add(figureName("engine", "download", pause), [pause](benchmark::State& s) { engineDownload(s, pause); });
        for (const bool renamed : {false, true})
            add(resetName(renamed, pause), [pause, renamed](benchmark::State& s) { engineReset(s, pause, renamed); });
    }
    for (const char* phase : kRenames)
        add(renameName(phase), [phase](benchmark::State& s) { engineRename(s, phase); });
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    printSummary();
    return 0;
}
