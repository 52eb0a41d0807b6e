// The kill stress run of bench/kill-stress: a store that saves, moves and renames without pause is killed with
// SIGKILL at a random moment, the library started again and synchronised, and checked, round after round. It runs
// only when VELLORA_KILL_ROUNDS is set (it is no test of the suite: its time is the rounds').
#include "platform/AtomicFile.h"
#include "sync/scenario/Harness.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <array>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <map>
#include <random>
#include <thread>
#include <unistd.h>

using scenario::documentMark;
using scenario::documentText;

namespace {

namespace fs = std::filesystem;

constexpr const char* STATE_VARIABLE = "VELLORA_KILL_STATE";
constexpr const char* SEED_VARIABLE = "VELLORA_KILL_SEED";
const std::array<const char*, 4> kIdentities = {"rondo", "finishing", "week", "monday"};

// What the churning child tells its parent, rewritten in place after each step (one small write: a kill leaves
// the last one whole).
struct State {
    int ready = 0;                      // the child has begun its operations
    int inside = 0;                     // an operation (each one writes) is under way
    int operations = 0;
    int failedOperations = 0;
    int kind = -1;                      // the last operation begun: 0-3 a save, 4-5 a move, 6 a rename, 7 a folder's
    std::array<int, 4> saved{};         // the last version of each document whose save returned
};

void writeState(int fd, const State& state) { (void)::pwrite(fd, &state, sizeof state, 0); }

State readState(const std::string& path) {
    State state;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        (void)::pread(fd, &state, sizeof state, 0);
        ::close(fd);
    }
    return state;
}

// Where each followed document stands in the library (library paths), by the identity its text carries.
std::map<std::string, std::pair<std::string, int>> documentsIn(const scenario::Tree& tree) {
    std::map<std::string, std::pair<std::string, int>> at;
    for (const auto& [path, item] : tree)
        if (const auto mark = documentMark(item.bytes)) at[mark->first] = {path, mark->second};
    return at;
}

std::string fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string parentOf(const std::string& path) { return path.substr(0, path.rfind('/')); }
std::string nameOf(const std::string& path) { return path.substr(path.rfind('/') + 1); }

class KillStressChild : public scenario::Harness {};

// Saves, moves and renames the followed documents and their folders until it is killed.
TEST_F(KillStressChild, Churn) {
    if (!isChild()) GTEST_SKIP() << "runs only as the child process of the kill stress run";
    const int fd = ::open(std::getenv(STATE_VARIABLE), O_WRONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    std::mt19937 random(std::uint32_t(std::atoi(std::getenv(SEED_VARIABLE))));
    State state;
    auto where = documentsIn(localTree());
    for (std::size_t i = 0; i < kIdentities.size(); ++i) state.saved[i] = where.at(kIdentities[i]).second;
    const auto drills = bareStore("Drills"), sessions = bareStore("Sessions");
    state.ready = 1;
    writeState(fd, state);
    for (;;) {
        const std::size_t which = random() % kIdentities.size();
        const std::string identity = kIdentities[which];
        const std::string path = where.at(identity).first;
        const std::string root = scenario::rootOf(path);
        auto& store = root == "Drills" ? *drills : *sessions;
        const std::string inside = scenario::insideRoot(path);
        const std::string extension = root == "Drills" ? ".drl" : ".ses";
        const std::string base = nameOf(path).substr(0, nameOf(path).size() - 4);
        const int kind = int(random() % 8);
        state.inside = 1;
        state.kind = kind;
        writeState(fd, state);
        bool done = false;
        std::string now = path;
        if (kind < 4) {
            const int version = where.at(identity).second + 1;
            done = store.saveXML(inside, documentText(path, identity, version));
            if (done) where[identity].second = state.saved[which] = version;
        } else if (kind < 6) {
            // Into another folder of its root: the top or a folder at the top, under whatever name it has now.
            std::vector<std::string> others;
            const std::string current = inside.find('/') == std::string::npos ? "" : parentOf(inside);
            if (!current.empty()) others.push_back("");
            for (const auto& e : fs::directory_iterator(library() + "/" + root))
                if (e.is_directory() && e.path().filename() != current) others.push_back(e.path().filename().string());
            if (others.empty()) {
                state.inside = 0;
                continue;
            }
            const std::string target = others.at(random() % others.size());
            done = store.moveItem(inside, target);
            now = root + "/" + (target.empty() ? "" : target + "/") + nameOf(path);
        } else if (kind == 6) {
            const std::string name = base.ends_with(" 2") ? base.substr(0, base.size() - 2) : base + " 2";
            done = store.renameItem(inside, name + extension);
            now = parentOf(path) + "/" + name + extension;
        } else {
                // The folder it stands in, renamed back and forth, with whatever else is in it.
                if (inside.find('/') == std::string::npos) {
                    state.inside = 0;
                    continue;
                }
                const std::string folder = parentOf(path), folderName = nameOf(folder);
                const std::string renamed = folderName.ends_with(" 2") ? folderName.substr(0, folderName.size() - 2)
                                                                        : folderName + " 2";
                done = store.renameItem(scenario::insideRoot(folder), renamed);
                if (done)
                    for (auto& [other, at] : where)
                        if (at.first.starts_with(folder + "/"))
                            at.first = parentOf(folder) + "/" + renamed + at.first.substr(folder.size());
            }
            if (done && kind >= 4 && kind < 7) where[identity].first = now;
            ++state.operations;
            if (!done) ++state.failedOperations;
            state.inside = 0;
            writeState(fd, state);
            // The control run stops between two operations, never inside one.
            if (fs::exists(std::string(std::getenv(STATE_VARIABLE)) + ".stop")) ::kill(::getpid(), SIGKILL);
        }
    }

    class KillStress : public scenario::Harness {
    protected:
        // VELLORA_KILL_CLOUD=1: the other device moves or renames a followed document or its folder (after an edit, one
        // round in three), and A's session that carries it out here is killed at a random step of the move or at a
        // random moment. False when the other device could not make it (a name taken).
        bool cloudChange(std::mt19937& random, std::array<int, 4>& versions) {
            const auto there = documentsIn(cloudTree());
            const std::size_t which = random() % kIdentities.size();
            const auto [path, version] = there.at(kIdentities[which]);
            const std::string root = scenario::rootOf(path), folder = parentOf(path);
            const bool inFolder = folder != root;
            const auto toggled = [](const std::string& name, const std::string& extension) {
                const std::string base = name.substr(0, name.size() - extension.size());
                return (base.ends_with(" 2") ? base.substr(0, base.size() - 2) : base + " 2") + extension;
            };
            // The folders at the top of the root but `except`, and the top itself when `from` is not it.
            const auto targets = [&](const std::string& from, const std::string& except) {
                std::vector<std::string> out;
                if (from != root) out.push_back(root);
                for (const auto& [p, item] : cloudTree())
                    if (item.folder && parentOf(p) == root && p != from && p != except) out.push_back(p);
                return out;
            };
            try {
                if (random() % 3 == 0) {
                    editB(path, documentText(path, kIdentities[which], version + 1));
                    versions[which] = version + 1;
                }
                // A folder's move or rename stands for the document's own when it is at the top.
            const int kind = int(random() % 4);
            switch (inFolder ? kind : kind % 2) {
                case 0: renameB(path, toggled(nameOf(path), path.substr(path.size() - 4))); break;
                case 1: {
                    const auto to = targets(folder, "");
                    if (to.empty()) return false;
                    moveB(path, to.at(random() % to.size()));
                    break;
                }
                case 2:
                    if (!inFolder) return false;
                    renameB(folder, toggled(nameOf(folder), ""));
                    break;
                default: {
                    if (!inFolder) return false;
                    const auto to = targets(parentOf(folder), folder);
                    if (to.empty()) return false;
                    moveB(folder, to.at(random() % to.size()));
                }
                }
            } catch (const std::exception& e) {
                std::printf("the other device's change was refused: %s\n", e.what());
                return false;
            }
            return true;
        }
    };

    TEST_F(KillStress, Rounds) {
        const char* roundsText = std::getenv("VELLORA_KILL_ROUNDS");
        if (!roundsText) GTEST_SKIP() << "the kill stress run of bench/kill-stress (VELLORA_KILL_ROUNDS)";
        const int rounds = std::atoi(roundsText);
        ASSERT_TRUE(saveA("Sessions/Plans/Week.ses", documentText("Week.ses", "week", 1)));
        ASSERT_TRUE(createFolderA("Drills/Club"));
        ASSERT_TRUE(createFolderA("Sessions/Archive"));
        syncedLibrary();
        std::map<std::string, std::int64_t> ids;
        for (const auto& [identity, at] : documentsIn(cloudTree())) ids[identity] = cloudIdOf(at.first);
        const std::string statePath = home() + "/kill-state";
        std::mt19937 random(20261230);
        int insideWrite = 0, duplicates = 0, lost = 0, otherFailures = 0, operations = 0, failedOperations = 0;
        int round = 0;
        const auto started = std::chrono::steady_clock::now();
        const bool cloudMoves = std::getenv("VELLORA_KILL_CLOUD") != nullptr;
        std::array<int, 4> cloudVersions{1, 1, 1, 1};
        for (; round < rounds; ++round) {
        if (cloudMoves) {
            if (!cloudChange(random, cloudVersions)) continue;
            static constexpr const char* kSteps[] = {"local-move-written", "local-move-row-added",
                                                     "local-move-rows-below", "local-move-old-row-removed",
                                                     "local-move-committed", ""};
            const std::string point = kSteps[random() % std::size(kSteps)];
            const pid_t child = startChild(point, "ScenarioChild.Settle", {"VELLORA_CRASH_KILL=1"});
            // Without a step armed (or one this move never reaches), a random moment of the session.
            std::this_thread::sleep_for(std::chrono::microseconds(random() % 400000));
            ::kill(child, SIGKILL);
            insideWrite += waitChild(child) == 128 + SIGKILL;
            ++operations;
        } else {
            const int fd = ::open(statePath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
            writeState(fd, State{});
            ::close(fd);
            const pid_t child = startChild("", "KillStressChild.Churn",
                                           {std::string(STATE_VARIABLE) + "=" + statePath,
                                            std::string(SEED_VARIABLE) + "=" + std::to_string(round)});
            while (!readState(statePath).ready) {
                if (::waitpid(child, nullptr, WNOHANG) == child) break;
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
            std::this_thread::sleep_for(std::chrono::microseconds(random() % 60000));
            // VELLORA_KILL_BETWEEN=1, a control run: the child is stopped between two operations, so what fails then
            // is no kill's doing.
            if (std::getenv("VELLORA_KILL_BETWEEN")) std::ofstream(statePath + ".stop") << "stop";
            else ::kill(child, SIGKILL);
            const int status = waitChild(child);
            fs::remove(statePath + ".stop");
            const State churned = readState(statePath);
            if (status != 128 + SIGKILL) {
                ++otherFailures;
                std::printf("round %d: the child ended by itself (%d):\n%s\n", round, status, childLog.c_str());
                continue;
            }
            insideWrite += churned.inside;
            operations += churned.operations;
            failedOperations += churned.failedOperations;
        }
        State state;
        if (cloudMoves) state.saved = cloudVersions;
        else state = readState(statePath);
        if (runChild("") != 0) {
            ++otherFailures;
            std::printf("round %d: the restarted process did not settle:\n%s\n", round, childLog.c_str());
        }
        // One of each here and in the cloud, with its cloud identity and no version older than the last one saved.
        const auto local = localTree(), cloud = cloudTree();
        std::map<std::string, int> hereCount, thereCount;
        for (const auto& [path, item] : local)
            if (const auto mark = documentMark(item.bytes)) ++hereCount[mark->first];
        for (const auto& [path, item] : cloud)
            if (const auto mark = documentMark(item.bytes)) ++thereCount[mark->first];
        const auto here = documentsIn(local), there = documentsIn(cloud);
        for (std::size_t i = 0; i < kIdentities.size(); ++i) {
            const std::string identity = kIdentities[i];
            if (hereCount[identity] != 1 || thereCount[identity] != 1) {
                ++duplicates;
                std::printf("round %d: %s %d times here, %d in the cloud\n", round, identity.c_str(),
                            hereCount[identity], thereCount[identity]);
                continue;
            }
            const auto& [path, version] = there.at(identity);
            if (version < state.saved[i] || here.at(identity) != there.at(identity)) {
                ++lost;
                const std::string sfs = fileText(library() + "/sfs.log");
                std::printf("killed in operation %d; sfs.log ends:\n%s\n", state.kind,
                            sfs.substr(sfs.size() > 6000 ? sfs.size() - 6000 : 0).c_str());
                std::printf("round %d: %s: version %d in the cloud at %s, %d here at %s, %d saved\n", round,
                            identity.c_str(), version, path.c_str(), here.at(identity).second,
                            here.at(identity).first.c_str(), state.saved[i]);
            }
            if (cloud.at(path).cloudId != ids.at(identity)) {
                ++duplicates;
                std::printf("round %d: %s has a new cloud id\n", round, identity.c_str());
            }
        }
        for (auto it = fs::recursive_directory_iterator(library()); it != fs::recursive_directory_iterator(); ++it)
            if (platform::atomicTemporaryTarget(it->path().filename().string())) {
                ++otherFailures;
                std::printf("round %d: left behind: %s\n", round, it->path().c_str());
            }
        if (std::getenv("VELLORA_KILL_VERBOSE") || (round + 1) % 25 == 0)
            std::printf("%d rounds, %d kills inside a write, %d duplicates, %d lost versions, %d other failures\n",
                        round + 1, insideWrite, duplicates, lost, otherFailures);
        std::fflush(stdout);
        // VELLORA_KILL_STOP=1: the run ends at its first failure, whose logs are then the last ones.
        if (std::getenv("VELLORA_KILL_STOP") && duplicates + lost + otherFailures > 0) {
            ++round;
            break;
        }
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("KILL STRESS: rounds %d, kills inside a write %d, operations %d (%d refused), duplicates %d, "
                "lost versions %d, other failures %d, %.0f s\n",
                round, insideWrite, operations, failedOperations, duplicates, lost, otherFailures, seconds);
    EXPECT_EQ(duplicates + lost + otherFailures, 0);
}

} // namespace
