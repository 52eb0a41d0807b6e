#pragma once

#include "documentstore/FileSystemInterface.h"
#include "utils/SyncClock.h"

#include "support/ApiFixture.h"
#include "support/ScopedHook.h"
#include "support/TempHome.h"

#include <nlohmann/json.hpp>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <sys/types.h>

namespace scenario {

using Json = nlohmann::ordered_json;

// One item of a library tree. Keys are library paths: "Drills/Warm-ups/Rondo.drl", "Sessions/Monday.ses".
struct Item {
    bool folder = false;
    std::string bytes;
    std::int64_t time = -1;      // seconds: the file's modification time, or the cloud's last modification
    std::int64_t cloudId = -1;   // cloud trees only
};
using Tree = std::map<std::string, Item>;

// A document whose identity and version are written into its content, so a check can follow it anywhere.
std::string documentText(const std::string& path, const std::string& identity, int version);
// The identity and version a document's content carries, if any.
std::optional<std::pair<std::string, int>> documentMark(const std::string& text);
// The identity and version of the document at a path of a tree, if any.
std::optional<std::pair<std::string, int>> markAt(const Tree& tree, const std::string& path);
// "Drills" or "Sessions" of a library path, and the path inside that root.
std::string rootOf(const std::string& path);
std::string insideRoot(const std::string& path);
std::string describe(const Tree& tree);

// A way the service can fail a request: the fault's JSON without its target.
struct FaultKind {
    const char* name;
    Json spec;
    bool serviceActs = false;   // the service handles the request; only its reply goes wrong
    bool refusal = false;       // the service answers in its own form and says no
    bool dataless = false;      // a success without usable data: what a removal answers when it is made
    bool bare = false;          // a success with nothing but the flag: what a move made may answer too
};
inline void PrintTo(const FaultKind& k, std::ostream* os) { *os << k.name; }
// The transport faults and the malformed replies the engine must survive.
const std::vector<FaultKind>& faultKinds();

// Targets (regexes) of the engine's requests.
namespace target {
inline constexpr const char* SERVER_TIME = "GetServerTime";
inline constexpr const char* FOLDER_CHANGES = "^/api/fs/GetAllAfterTime";
inline constexpr const char* DRILL_CHANGES = "^/api/drills/GetAllAfterTime";
inline constexpr const char* SESSION_CHANGES = "^/api/session/GetAllAfterTime";
inline constexpr const char* LISTING = "^/api/fs/\\d+$";
inline constexpr const char* NEW_UPLOAD = "^/api/(drills|session)\\?";
inline constexpr const char* DOWNLOAD = "/getXml";
inline constexpr const char* DRILL_BY_ID = "^/api/drills/\\d+";   // changed uploads, renames, removals
inline constexpr const char* FOLDER_MOVE = "^/api/fs/+Move";
} // namespace target

// Two devices on one account of the fake web service. Device A is the product: a temporary library with the real
// stores, cloud side, journals and engines (handed out by the engine's own accessors) over TLS to the fake.
// Device B is the fake's second-device interface, which changes the cloud and writes its change log as another
// client would. A test scripts both, settles A (its engines run until idle) and checks that both sides agree.
// Run as a child process (see runChild), the harness takes over the parent's library, settings and service.
class Harness : public testsupport::ApiFixture {
public:
    static constexpr const char* USER = "coach@example.com";
    static constexpr const char* PASSWORD = "Pitch-s1de-pass";
    // Set in a child process: the parent's settings file.
    static constexpr const char* CHILD_VARIABLE = "VELLORA_SCENARIO_SETTINGS";

    static bool isChild();

    // ---- device A
    void startA();   // hands out both stores; their engines start
    void stopA();    // stops both engines and closes the journals, as the application's exit does
    // "Restart App" and a new start: the journals, the local tree caches and the stored server times and cloud
    // folders go, the documents stay (the next startA begins afresh).
    void restartA();
    utils::FileSystemInterface& storeA(const std::string& root);
    std::string library() const;
    std::string home() const;
    // Through the store, as the editor and the library dialogs do (library paths).
    bool saveA(const std::string& path, const std::string& text);
    bool createFolderA(const std::string& path);
    bool renameA(const std::string& path, const std::string& newName);
    bool moveA(const std::string& path, const std::string& folderPath);
    bool deleteA(const std::string& path);
    // A drill in a folder, a drill at the top and a session, saved on A, settled and checked in step with the cloud.
    void syncedLibrary();
    // On disk behind the store's back, with the clock's own time as any editor leaves it (even within the second
    // of the file's last sync).
    void writeBehind(const std::string& path, const std::string& text);
    // The same edit made in place: the file is opened first, and the text, asked for only then, follows it wherever
    // A's engine moves it meanwhile. False (nothing written) when the file no longer stands at `path`.
    bool editBehind(const std::string& path, const std::function<std::string()>& text);
    // The same, `text` given what the opened file held.
    bool editBehind(const std::string& path, const std::function<std::string(const std::string& before)>& text);
    // A file opened for writing behind the store's back and held open, as an editor that saves in place holds it:
    // its save goes through the open file, whichever file that is by then. None when nothing stands at `path`.
    class OpenBehind {
    public:
        OpenBehind(Harness& harness, int fd) : harness_(&harness), fd_(fd) {}
        OpenBehind(OpenBehind&& other) noexcept : harness_(other.harness_), fd_(std::exchange(other.fd_, -1)) {}
        OpenBehind& operator=(OpenBehind&&) = delete;
        ~OpenBehind();
        // The whole text, with the clock's time, and the file closed. False when it could not be written.
        bool save(const std::string& text);

    private:
        Harness* harness_;
        int fd_;
    };
    std::optional<OpenBehind> openBehind(const std::string& path);
    void removeBehind(const std::string& path);
    // A store of the library without an engine (the product while its engines are stopped).
    std::shared_ptr<utils::FileSystemInterface> bareStore(const std::string& root);
    Tree localTree() const;

    // ---- device B
    Json deviceB(Json op);
    Tree cloudTree();
    // The paths two items held in the cloud at the last cloudTree().
    const std::vector<std::string>& twiceInTheCloud() const { return duplicates_; }
    std::int64_t cloudIdOf(const std::string& path);
    std::int64_t createFolderB(const std::string& path);
    std::int64_t createDocumentB(const std::string& path, const std::string& text);
    void editB(const std::string& path, const std::string& text);
    void renameB(const std::string& path, const std::string& newName);
    void moveB(const std::string& path, const std::string& folderPath);
    void deleteB(const std::string& path);
    // A raw change entry as another client would have caused it.
    void logChangeB(const std::string& kind, std::int64_t id, const std::string& cloudPath, const std::string& action);

    // ---- the service
    void fault(Json spec);
    void clearFaults();
    void skewClock(double seconds);
    // Stops the service's clock at its reading now, so every change falls into that one second; runClock lets it
    // run on, unskewed.
    void stopClock();
    void runClock();
    double serviceNow();
    // Puts A and the service on one simulated clock: where a test would wait for the next second of the wall clock,
    // the clock is moved ahead instead, on both sides alike. Undone at the end of the test.
    void useSimulatedClock();
    bool simulatedClock() const { return simulated_ != nullptr; }
    void advanceClock(double seconds);
    // Moves the simulated clock just past the service's second `second` (nothing when it is past already).
    void advancePast(std::int64_t second);
    // Holds the next request whose target matches until released; `after`: the service handles it first.
    void hold(const std::string& name, const std::string& targetRegex, bool after);
    bool waitHeld(const std::string& name);
    bool isHeld(const std::string& name);
    void release(const std::string& name);
    // Releases the name and disarms its holds that caught no request.
    void dropHold(const std::string& name);
    // Recorded requests whose request line starts with `method` and whose target matches the regex.
    int countRequests(const std::string& method, const std::string& targetRegex);
    void clearRequests();

    // ---- running A
    void kick();
    // On the simulated clock, makes every kick start the roots' sessions one after the other, drills first, instead
    // of letting both workers race for the session flag when one advance wakes them together.
    void kickInOrder() { kickInOrder_ = true; }
    // Runs A until both engines are idle. Fails when they never settle within the session limit or a hang bound.
    void settle(int sessionLimit = 16);
    // With the engine's own fetch throttle: every settle first lets the throttle's time pass on the simulated clock,
    // as a coach who waits that long would see the other device's changes.
    void keepFetchThrottle();
    // Lets `seconds` pass on the simulated clock while no session runs (one starting in between would read the
    // service's time on one side of the move and A's on the other). `held`: the test holds the flag already.
    void letTimePass(double seconds, bool held = false);
    // Asks for sessions and runs A until `count` more sessions have ended (failed or not).
    bool runSessions(int count);
    class SessionsHeld;
    // The same, the session flag held meanwhile by `held`, which is let go only once the first session is asked for.
    bool runSessions(int count, std::optional<SessionsHeld>& held);
    // Lets go the flag `held` holds (if any) and wakes A's workers, so that the sessions its engines have asked for
    // begin, in the order kicks use. The wait for the drills worker to take its session also ends once `waited`
    // holds (when the test itself takes the flag from a session that came first).
    void letGo(std::optional<SessionsHeld>& held, const std::function<bool()>& waited = {});
    // Asks both roots for a session, the flag held by `held` until the drills root is asked; `waited` as for letGo.
    void kick(std::optional<SessionsHeld>& held, const std::function<bool()>& waited = {});
    // Pumps the main thread until `done` holds (false after a hang bound, or at once, failing the test, when A ended
    // two sessions of a root in a row in the same refused step: a refused removal or move resolves in the next
    // session, and one retried as it was would be refused in every session).
    bool waitFor(const std::function<bool()>& done, double seconds = 60);
    // While it lives no session of A starts, and the one running has ended: the log, the stored server times and
    // both trees stand still for a check. Takes the engines' own session flag.
    class SessionsHeld {
    public:
        explicit SessionsHeld(Harness& harness);
        // Takes over the flag a session kept for the test as it let go (FileSystem::setSessionEndHookForTests).
        SessionsHeld(Harness& harness, std::adopt_lock_t) : harness_(harness), held_(true) {}
        ~SessionsHeld();
        // Leaves the flag taken as this ends, for another to adopt.
        void keep() { held_ = false; }
        SessionsHeld(const SessionsHeld&) = delete;
        SessionsHeld& operator=(const SessionsHeld&) = delete;

    private:
        Harness& harness_;
        bool held_ = false;
    };
    // Keeps the session flag for the test as the first session of `root` ends whose log holds `line` by then, so that
    // the test acts next, before any other session. `waitKept` waits for that end; the test then takes the flag over
    // with SessionsHeld(harness, std::adopt_lock). Stop A before it goes: the hook goes with it.
    class FlagKeptAtSessionEnd {
    public:
        FlagKeptAtSessionEnd(Harness& harness, std::string root, std::string line);
        bool waitKept();

    private:
        Harness& harness_;
        std::mutex mutex_;
        bool kept_ = false;
        testsupport::ScopedHook hook_;
    };
    // Holds the worker of `root` as it reaches `step` of a session (FileSystem::setStepHookForTests) for the `count`-th
    // time, until `go` (or this ends). Stop A before it goes: the hook goes with it.
    class PausedAtStep {
    public:
        PausedAtStep(std::string root, std::string step, int count = 1);
        ~PausedAtStep() { go(); }
        bool reached();
        void go();

    private:
        std::mutex mutex_;
        std::condition_variable wake_;
        int left_;
        bool reached_ = false, going_ = false;
        testsupport::ScopedHook hook_;
    };
    // Starts A's sessions, renames on A once `pause` holds one at its step, lets it go on, settles, and checks that
    // both sides agree.
    void renameWhilePausedAndSettle(PausedAtStep& pause, const std::string& path, const std::string& newName);
    std::string fssp() const;
    // The engine's invariants (sync/Invariants.h) with A idle; with the cloud's tree also those that hold once both
    // sides agree.
    void expectInvariantsHold(const Tree* cloud);
    // What must hold between two sessions (invariants::betweenSessions) is checked on A's worker after every
    // session of A, each settle and the test's end failing on what was found: the breaches found since the last
    // call, one line each ("<root>: <breach>"), taken (a test that breaks the journal on purpose reads them here).
    std::string takeSessionBreaches();
    // Whether the log text holds the end of a session of the root ("Drills", "Sessions") with that outcome.
    bool sessionEnded(const std::string& log, const std::string& root, bool success) const;
    std::string lastSettleLog() const { return lastSettle_; }
    std::string storedTimestamp(const std::string& root);
    // The stored server time of a root in seconds (-1 when none is stored).
    std::int64_t storedSeconds(const std::string& root);

    // ---- checks
    // Both trees alike (paths, kinds, bytes, A's document times equal to the cloud's), no item twice in the cloud,
    // one synced journal row per item with the cloud's id and no move mark; then one more run of A, which must
    // change nothing and log no FAIL.
    // Items whose library path `skip` accepts are left out (hostile names the engine must not take).
    void expectConverged(const std::function<bool(const std::string&)>& skip = {}, bool checkLog = true);
    void expectJournalMatches(const Tree& cloud, const std::function<bool(const std::string&)>& skip);
    // Every file beside the library (the rest of the temporary home) with its bytes.
    std::map<std::string, std::string> outsideLibrary() const;

    // ---- A in a child process: runs the test "ScenarioChild.Settle" of this executable on this library, with
    // the given crash point armed ("" for none). Stops A first. Returns the exit status; output is in childLog.
    int runChild(const std::string& crashPoint);
    // The same for another test of this executable, with more variables ("NAME=value") in its environment.
    int runChild(const std::string& crashPoint, const std::string& test, const std::vector<std::string>& variables);
    // The same in two steps, for a test that kills the child itself meanwhile.
    pid_t startChild(const std::string& crashPoint, const std::string& test, const std::vector<std::string>& variables);
    int waitChild(pid_t pid);
    std::string childLog;

protected:
    void SetUp() override;
    void TearDown() override;

private:
    // Tells the engine of the root that A moved `path` (root and all) to `to` (inside the root).
    void movedOnA(const std::string& path, const std::string& to);
    void signIn();
    void adoptParentSettings(const std::string& file);
    Json itemSpec(const std::string& path);
    std::string lastLines(const std::string& text, int count) const;
    Tree readLocalTree() const;
    // On A's worker after a session of `root`, the store's operations held off (FileSystem::setSessionCheckForTests):
    // the journal and the folder against what must hold between sessions, and where the root here and the cloud's
    // agree item for item, also what holds once both sides agree.
    void checkSession(const std::string& root);
    void expectNoSessionBreaches(const std::string& when);
    bool enginesIdle() const;

    std::optional<testsupport::TempHome> home_;
    std::string homePath_;
    std::shared_ptr<utils::FileSystemInterface> drills_, sessions_;
    std::vector<std::string> duplicates_;
    std::string lastSettle_;
    bool refusedTwiceReported_ = false;
    std::int64_t settledSecond_ = -1;   // the service's second at the end of the last settle
    bool clockStopped_ = false;
    bool kickInOrder_ = false;
    bool throttled_ = false;
    std::shared_ptr<utils::SimulatedSyncClock> simulated_;
    std::optional<testsupport::ScopedHook> clock_, journalProvider_, sessionCheck_;
    // Held by A's changes behind the store's back, which a session's check must not see half-made.
    std::mutex behind_;
    std::mutex breachesMutex_;
    std::string sessionBreaches_;
    // A fault armed now; one armed since the last settle with none armed (its effect may not be known here yet).
    std::atomic<bool> faultsArmed_{false}, faultsSeen_{false};
    // Something removed behind the store's back since the last settle.
    std::atomic<bool> removedBehind_{false};
    int children_ = 0;
    std::string childLogPath_;
};

} // namespace scenario
