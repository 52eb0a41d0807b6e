/*
 * Runs the real sync engines as device A against a fake cloud service, lets a device B change that
 * cloud through control requests, and checks that both sides end alike. A test changes A through
 * its stores or behind their back on disk, then calls settle(), which asks both roots for a
 * session and waits for idle engines. expectConverged() then compares disk, cloud and journal.
 * Time is shared state: the second A last settled in and the optional simulated clock decide when
 * B may act. Checks made as sessions end run inside the engines' hook, so what they find is
 * gathered under a mutex and reported later from the test.
 */
#include "sync/scenario/Harness.h"

#include "platform/AtomicFile.h"
#include "support/FileSystemProbe.h"

#include "api/API.h"
#include "platform/Clock.h"
#include "settings/ApplicationSettings.h"
#include "store/Store.h"
#include "journal/CloudDatabase.h"
#include "journal/CloudStoreJournal.h"
#include "sync/FileSystem.h"
#include "sync/Invariants.h"
#include "documentstore/StandardFileSystem.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <future>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <utility>

namespace fs = std::filesystem;

namespace scenario {
namespace {

// The two top folders of the library, each with its own engine and journal. Paths in this harness
// begin with one of them, as in "Drills/Warm-ups/Rondo.drl".
constexpr const char* kRoots[] = {"Drills", "Sessions"};

// A file that cannot be opened reads as empty text. So the log of an engine that has not written
// yet has size 0, and a mark taken then covers whatever comes later.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Whole seconds, because the cloud's times have no finer part and the two are compared for
// equality. A file that is gone gives -1.
std::int64_t modificationTime(const fs::path& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? std::int64_t(info.st_mtime) : -1;
}

bool isSession(const std::string& path) { return path.ends_with(".ses"); }

// The name the fake keeps: sessions without their ".ses".
std::string cloudName(const std::string& name) { return isSession(name) ? name.substr(0, name.size() - 4) : name; }

// "Drills/Warm-ups/Rondo.drl" gives "Drills/Warm-ups"; a root such as "Drills" has no parent and
// gives an empty string.
std::string parentOf(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// Without a slash rfind gives npos, and npos + 1 wraps to 0, so the whole path is the name.
std::string nameOf(const std::string& path) { return path.substr(path.rfind('/') + 1); }

// The search goes on one character after each hit, so overlapping hits would count too; the log
// markers looked for here cannot overlap themselves.
int count(const std::string& text, const std::string& what) {
    int n = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

} // namespace

// The path only picks the kind of document. Identity and version go into a comment in the XML,
// which documentMark() reads back, so a failure can tell which text ended up where.
std::string documentText(const std::string& path, const std::string& identity, int version) {
    const std::string mark = "<!-- identity " + identity + " version " + std::to_string(version) + " -->";
    // Written as the store's loader would repair them, so reading one for an upload leaves the file alone.
    if (isSession(path)) {
        return "<session version=\"4\" name=\"Undefined\" layout=\"0\">" + mark +
               "<notes><training hour=\"0\" min=\"0\" duration=\"N/A\" level=\"1\" date=\"01/01/22\"><objective/></training>"
               "</notes></session>";
    }
    return "<dril version=\"4\" fieldZoom=\"1\" backType=\"blue_back\" grassType=\"vertical\" showGoals=\"true\" "
           "showLines=\"true\">" + mark + "</dril>";
}

// Reads "rondo" and 1 from "<!-- identity rondo version 1 -->". The identity must hold no white
// space, or the pattern does not match and the text counts as unmarked.
std::optional<std::pair<std::string, int>> documentMark(const std::string& text) {
    static const std::regex mark("<!-- identity (\\S+) version (\\d+) -->");
    std::smatch m;
    if (!std::regex_search(text, m, mark)) return std::nullopt;
    return std::make_pair(m[1].str(), std::stoi(m[2].str()));
}

// A missing path and a document without a mark both give nullopt; so does a folder, whose bytes
// stay empty.
std::optional<std::pair<std::string, int>> markAt(const Tree& tree, const std::string& path) {
    const auto it = tree.find(path);
    return it == tree.end() ? std::nullopt : documentMark(it->second.bytes);
}

// Without a slash find gives npos and the whole path comes back, so "Drills" is its own root.
std::string rootOf(const std::string& path) { return path.substr(0, path.find('/')); }

// The form the stores and the journal use: "Drills/Warm-ups/Rondo.drl" becomes
// "Warm-ups/Rondo.drl", and the root itself becomes an empty string.
std::string insideRoot(const std::string& path) {
    const auto slash = path.find('/');
    return slash == std::string::npos ? std::string() : path.substr(slash + 1);
}

// Serves for failure messages and also as a fingerprint: expectConverged() compares two of these
// texts to see whether a run changed a path, mark, time or cloud id.
std::string describe(const Tree& tree) {
    std::string out;
    for (const auto& [path, item] : tree) {
        out += "  " + path + (item.folder ? "/" : "");
        if (!item.folder) {
            const auto mark = documentMark(item.bytes);
            // A marked document shows as [rondo v1]. One without a mark shows its first 40 bytes,
            // so a change further in would not be seen in this text.
            out += mark ? " [" + mark->first + " v" + std::to_string(mark->second) + "]" : " [" + item.bytes.substr(0, 40) + "]";
        }
        out += " t=" + std::to_string(item.time) + (item.cloudId != -1 ? " id=" + std::to_string(item.cloudId) : "") + "\n";
    }
    return out;
}

Json cannedReply(int status, const std::string& body, const char* type = "application/json; charset=utf-8") {
    return {{"action", "reply"}, {"status", status}, {"body", body}, {"contentType", type}};
}

// The list is built on first use and lives until the process ends, so references into it stay
// valid. The last four entries answer with status 200: the transport looks fine and the body alone
// shows that something is wrong.
const std::vector<FaultKind>& faultKinds() {
    static const std::vector<FaultKind> kinds = {
        {"Unauthorised", cannedReply(401, R"({"Message":"Authorization has been denied for this request."})")},
        {"ServerError", cannedReply(500, R"({"Message":"An error has occurred."})")},
        {"TimeOut", {{"action", "stall"}}},
        {"DroppedBeforeTheService", {{"action", "dropBeforeStatus"}}},
        {"DroppedAfterTheService", {{"action", "dropAfterStatus"}}, true},
        {"CutMidBody", {{"action", "truncate"}}, true},
        {"NotJson", cannedReply(200, "<html><body>Service busy</body></html>", "text/html")},
        {"NoData", cannedReply(200, R"({"Success":true})"), false, false, true, true},
        {"WrongTypes",
         cannedReply(200, R"({"Success":true,"Data":{"Id":"seven","CurrentDateTimeUnix":"soon","LastModifiedDateUnix":"late"}})"),
         false, false, true},
        {"SuccessFalse", cannedReply(200, R"({"Success":false,"Notifications":[{"Title":"Error","Details":"Refused"}]})"),
         false, true},
    };
    return kinds;
}

// ---- set-up

bool Harness::isChild() { return std::getenv(CHILD_VARIABLE) != nullptr; }

// Sets up either a fresh home with a new account, or, in a child process, the home and settings of
// the test that started it. The journal provider, the caches, the timings and the session check
// must be in place before a test starts A's engines.
void Harness::SetUp() {
    ApiFixture::SetUp();
    platform::Clock::useFake(false);
    if (const char* parentSettings = std::getenv(CHILD_VARIABLE)) {
        homePath_ = std::getenv("HOME");
        adoptParentSettings(parentSettings);
        // As the program's start does (store::Store::loadFromFile): a write of the settings file a kill cut short
        // leaves its temporary beside it.
        const fs::path stored = store::Store::get_STORE_FILE_NAME();
        platform::removeStaleTemporaries(stored.parent_path().string(),
                                         [&](std::string_view target) { return target == stored.filename().string(); });
    } else {
        // The account must exist at the service before signIn() below uses it. A child skips this,
        // since its parent has added the account to the same service.
        home_.emplace();
        homePath_ = home_->path();
        fake().addAccount(USER, PASSWORD);
        // A new library: no server time stored by an earlier test (on another account and clock).
        for (const char* root : kRoots) store::Store::get_instance()->remove("cloud." + std::string(root) + ".timestamp");
    }
    utils::CloudStoreJournal::install();
    // Holds the undoing of the install above: when TearDown() resets it, the provider is set back
    // to an empty one.
    journalProvider_.emplace(testsupport::ScopedHook::restoring([] { utils::StoreJournal::setProvider({}); }));
    for (const char* root : kRoots) utils::StandardFileSystem::resetAllCacheForFolder(root);
    // Short waits keep tests on the wall clock quick. These values are shared by the whole
    // process, so TearDown() puts the defaults back; keepFetchThrottle() restores just the
    // throttle for tests that need it.
    auto& timing = utils::FileSystem::timing();
    timing.poll = 0.02;
    timing.pause = 0;
    timing.closePoll = 0.02;
    timing.retryFirst = 0.3;
    timing.retryMax = 1;
    timing.offlineRetry = 0.3;
    timing.localRetry = 0.3;
    timing.fetchThrottle = 0;
    // The hook captures this fixture, so it has to be taken out before the fixture goes away;
    // TearDown() does so once A has stopped.
    sessionCheck_.emplace(testsupport::ScopedHook::viaSetter(
        &utils::FileSystem::setSessionCheckForTests, [this](const std::string& root) { checkSession(root); }));
    signIn();
}

void Harness::TearDown() {
    // A stops first, with the session check still installed, so breaches found in its last
    // sessions are still reported by the next line. After that the hook can go.
    stopA();
    expectNoSessionBreaches("in the test's sessions");
    sessionCheck_.reset();
    if (simulated_) {
        // The hook that installed the simulated clock goes before this fixture's own hold on that
        // clock; then the service runs on real time again for the next test.
        clock_.reset();
        simulated_.reset();
        fake().control("POST", "/clock", {{"real", true}});
    }
    // VELLORA_SCENARIO_LOGS=<folder> keeps each case's whole fssp.log and sfs.log there, for a look at a failure.
    if (const char* keep = std::getenv("VELLORA_SCENARIO_LOGS")) {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = info ? std::string(info->test_suite_name()) + "." + info->name() : "case";
        // Names of parameterised tests contain slashes, which would read as folders:
        // "Group/Case.Name/0" is kept as "Group_Case.Name_0".
        std::replace(name.begin(), name.end(), '/', '_');
        const std::string kept = std::string(keep) + "/" + name;
        // The folder named by the variable has to exist already, since opening a stream for
        // writing creates the file but no folders.
        std::ofstream(kept + ".fssp.log", std::ios::binary) << fssp();
        std::ofstream(kept + ".sfs.log", std::ios::binary) << readFile(library() + "/sfs.log");
    }
    clearFaults();
    journalProvider_.reset();
    utils::FileSystem::timing() = {};
    ApiFixture::TearDown();
}

// The login answers through a callback, so the events are pumped until it has run. The account is
// then put in the settings under the key of the cached profile.
void Harness::signIn() {
    bool done = false, ok = false;
    api::API::login(USER, PASSWORD, [&](bool success, const auto&) {
        ok = success;
        done = true;
    });
    ASSERT_TRUE(pumpUntil([&] { return done; }));
    ASSERT_TRUE(ok);
    settings->put("profile.cache.userAccount",
                  std::async(std::launch::async, [] { return api::API::account.userInfo.getBlocked(); }).get()->result);
}

// A child goes on with the parent's settings (stored server times among them) and writes them back there.
void Harness::adoptParentSettings(const std::string& file) {
    auto shared = std::make_shared<testsupport::FileSettings>(file);
    // Parsing without exceptions turns a missing or half-written file into a value that is not an
    // object, and the child then starts with no stored settings instead of failing here.
    const auto stored = platform::Json::parse(readFile(file), nullptr, false);
    if (stored.is_object()) {
        for (const auto& [key, value] : stored.items()) shared->put(key, value);
    }
    // These three come from the child's own fixture and must be put after the copy above, or the
    // parent's values would replace them.
    for (const char* key : {api::API::API_URL_KEY, api::API::CA_BUNDLE_KEY, api::API::PDF_HOST_KEY}) {
        shared->put(key, settings->get(key));
    }
    // The fixture and the services must hold the same object, and the API is told last. Otherwise
    // one part would write settings that another does not see.
    settings = shared;
    services.settings = shared;
    api::API::setServices(services);
}

// ---- device A

void Harness::startA() {
    drills_ = utils::FileSystem::getDrillsFileSystem();
    sessions_ = utils::FileSystem::getSessionsFileSystem();
}

// The engines are closed before the handles to them are dropped, and the journals after both. With
// drills_ empty, the next storeA() or kick() starts A again.
void Harness::stopA() {
    utils::FileSystem::closeFileSystems(false, true);
    drills_.reset();
    sessions_.reset();
    // Journals the engines did not close (none were handed out) are closed too: the next test has another library.
    for (const char* root : kRoots) utils::CloudDatabase::getInstance(root)->close();
}

// Makes A start as if it had not synced before, while the library on disk is left as it is: the
// stored server time, root and owner of both roots go, as do the cached folder contents. A itself
// starts again at its next use.
void Harness::restartA() {
    stopA();
    utils::FileSystem::deleteFileSystems();
    for (const char* root : kRoots) {
        for (const char* key : {".timestamp", ".root", ".owner"})
            store::Store::get_instance()->remove("cloud." + std::string(root) + key);
        utils::StandardFileSystem::resetAllCacheForFolder(root);
    }
}

// Starts A on first use, so a test need not call startA(). A root other than "Sessions" leads to
// the drills store.
utils::FileSystemInterface& Harness::storeA(const std::string& root) {
    if (!drills_) startA();
    return root == "Sessions" ? *sessions_ : *drills_;
}

std::string Harness::library() const { return homePath_ + "/Documents/Vellora"; }
std::string Harness::home() const { return homePath_; }

// Splits the path for the right store: "Drills/Finishing.drl" is saved as "Finishing.drl" in the
// drills store.
bool Harness::saveA(const std::string& path, const std::string& text) {
    return storeA(rootOf(path)).saveXML(insideRoot(path), text);
}

bool Harness::createFolderA(const std::string& path) { return storeA(rootOf(path)).createFolderItem(insideRoot(path)); }

// A move the coach makes here is a step of its own: one the cloud refused and A undid, made again, is refused anew.
void Harness::movedOnA(const std::string& path, const std::string& to) {
    // The text has to match the engine's own wording of the step, for example "MOVE Finishing.drl
    // to Warm-ups/Finishing.drl". Without an engine for the root there is nothing to tell.
    if (const auto engine = utils::FileSystem::engineOf(rootOf(path)))
        engine->stepMadeAgainForTests("MOVE " + insideRoot(path) + " to " + to);
}

bool Harness::renameA(const std::string& path, const std::string& newName) {
    const std::string inside = insideRoot(path);
    const auto slash = inside.rfind('/');
    if (!storeA(rootOf(path)).renameItem(inside, newName)) return false;
    // The target is the old folder plus the new name: "Warm-ups/Rondo.drl" renamed to "Circle.drl"
    // is noted as "Warm-ups/Circle.drl". A failed rename returns above and leaves the engine's
    // record alone.
    movedOnA(path, (slash == std::string::npos ? "" : inside.substr(0, slash + 1)) + newName);
    return true;
}

// Both paths are taken inside the root of the first one, so a move stays within one store. A
// folder path that is just the root gives an empty target folder, and the step then names the file
// alone.
bool Harness::moveA(const std::string& path, const std::string& folderPath) {
    if (!storeA(rootOf(path)).moveItem(insideRoot(path), insideRoot(folderPath))) return false;
    const std::string folder = insideRoot(folderPath), name = path.substr(path.rfind('/') + 1);
    movedOnA(path, folder.empty() ? name : folder + "/" + name);
    return true;
}

bool Harness::deleteA(const std::string& path) { return storeA(rootOf(path)).deleteItem(insideRoot(path)); }

// Puts a rename exactly inside a chosen engine step: the session runs up to the pause, the file
// gets its new name while the worker stands there, and the worker goes on. Both sides must still
// come out equal.
void Harness::renameWhilePausedAndSettle(PausedAtStep& pause, const std::string& path, const std::string& newName) {
    kick();
    ASSERT_TRUE(waitFor([&] { return pause.reached(); }));
    ASSERT_TRUE(renameA(path, newName));
    pause.go();
    settle();
    expectConverged();
}

// A common starting point: a drill in a folder, a drill directly under its root and a session,
// uploaded and confirmed equal on both sides.
void Harness::syncedLibrary() {
    ASSERT_TRUE(saveA("Drills/Warm-ups/Rondo.drl", documentText("Rondo.drl", "rondo", 1)));
    ASSERT_TRUE(saveA("Drills/Finishing.drl", documentText("Finishing.drl", "finishing", 1)));
    ASSERT_TRUE(saveA("Sessions/Monday.ses", documentText("Monday.ses", "monday", 1)));
    settle();
    expectConverged();
}

namespace {

// Writes the whole text through `fd` and, on the simulated clock, gives the file that clock's time through it too: A's
// engine may move the file between the two, and the time goes with it, as a save's own would.
void writeOpen(int fd, const std::string& text, bool simulated) {
    // One write may take just part of the text, so the rest is sent again from where it stopped.
    // The descriptor belongs to this function from here on and is closed at its end, so callers
    // must not use it again.
    for (std::size_t written = 0; written < text.size();) {
        const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n <= 0) break;
        written += std::size_t(n);
    }
    if (simulated) {
        const double now = utils::SyncClock::get().now();
        const double whole = std::floor(now);
        // A time of 1000.25 becomes 1000 seconds and 250000000 nanoseconds. The cap matters when
        // the fraction rounds up to a full second: 1000000000 is not a valid nanosecond count and
        // the call would refuse it.
        const timespec time{time_t(whole), long(std::min(999999999.0, (now - whole) * 1e9))};
        const timespec times[2] = {time, time};
        ::futimens(fd, times);
    }
    ::close(fd);
}

} // namespace

// Changes the library without A's stores knowing, as another program would. The lock keeps
// checkSession() from reading the library while the file is empty or half written.
void Harness::writeBehind(const std::string& path, const std::string& text) {
    std::lock_guard still(behind_);
    const fs::path file = library() + "/" + path;
    fs::create_directories(file.parent_path());
    // On the simulated clock the file gets that clock's time, which the file system does not know.
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd != -1) writeOpen(fd, text, simulated_ != nullptr);
}

bool Harness::editBehind(const std::string& path, const std::function<std::string()>& text) {
    // Spelling out the function type picks the overload that hands over the old text, which is
    // ignored here.
    return editBehind(path, std::function<std::string(const std::string&)>([&](const std::string&) { return text(); }));
}

// Edits an existing file and returns false if there is none. The callback runs while the lock is
// held and the file is already emptied, so it should just make the new text and not call back into
// the functions that change files behind the store.
bool Harness::editBehind(const std::string& path, const std::function<std::string(const std::string& before)>& text) {
    std::lock_guard still(behind_);
    const fs::path file = library() + "/" + path;
    // One descriptor serves for reading, emptying and writing. If an engine moves the file in
    // between, the edit follows the file to its new place instead of creating a second one at the
    // old path.
    const int fd = ::open(file.c_str(), O_RDWR);
    if (fd == -1) return false;
    std::string before;
    char buffer[4096];
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) before.append(buffer, std::size_t(n));
    // Truncating does not move the read position. After 200 bytes were read, writing without the
    // seek would start at offset 200 and leave 200 zero bytes in front of the new text.
    if (::ftruncate(fd, 0) != 0 || ::lseek(fd, 0, SEEK_SET) != 0) {
        ::close(fd);
        return false;
    }
    writeOpen(fd, text(before), simulated_ != nullptr);
    return true;
}

// Keeps a file open across engine work, like an editor that opened it earlier: a later save()
// reaches the same file even if it was moved meanwhile.
std::optional<Harness::OpenBehind> Harness::openBehind(const std::string& path) {
    std::lock_guard still(behind_);
    const int fd = ::open((library() + "/" + path).c_str(), O_RDWR);
    if (fd == -1) return std::nullopt;
    return OpenBehind(*this, fd);
}

// Works once: the descriptor is handed to writeOpen(), which closes it, and a second call finds -1
// and returns false. No seek is needed, because nothing was read and the position is still 0. If
// truncating fails, the descriptor stays here for the destructor.
bool Harness::OpenBehind::save(const std::string& text) {
    std::lock_guard still(harness_->behind_);
    if (fd_ == -1 || ::ftruncate(fd_, 0) != 0) return false;
    writeOpen(std::exchange(fd_, -1), text, harness_->simulated_ != nullptr);
    return true;
}

// Closes a file that was opened but not saved; after a save the field is -1 and there is nothing
// left to close.
Harness::OpenBehind::~OpenBehind() {
    if (fd_ != -1) ::close(fd_);
}

void Harness::removeBehind(const std::string& path) {
    std::lock_guard still(behind_);
    // Tells the session check that items may be missing on disk without A having deleted them. The
    // next settle() that succeeds clears it.
    removedBehind_ = true;
    fs::remove_all(library() + "/" + path);
}

// A plain store over the same folder as A's, made apart from drills_ and sessions_, with the file
// extension that belongs to the root.
std::shared_ptr<utils::FileSystemInterface> Harness::bareStore(const std::string& root) {
    return std::make_shared<utils::StandardFileSystem>(library() + "/" + root, root, root == "Drills" ? ".drl" : ".ses");
}

Tree Harness::localTree() const {
    // A's engines may take a file away while the tree is read (a save's temporary, a folder moved aside): the
    // read is made again, as a person looking a moment later would see the library.
    for (int attempt = 0;; ++attempt) {
        try {
            return readLocalTree();
        } catch (const fs::filesystem_error&) {
            // Up to 51 reads are made, attempts 0 to 50; an error in the last one reaches the
            // caller.
            if (attempt == 50) throw;
        }
    }
}

// Builds a new tree at each call, so an attempt that broke off leaves nothing behind. The root
// folders themselves are not entries, while the cloud does list them; expectConverged() evens that
// out.
Tree Harness::readLocalTree() const {
    Tree tree;
    for (const char* root : kRoots) {
        const fs::path base = library() + "/" + root;
        if (!fs::exists(base)) continue;
        for (auto it = fs::recursive_directory_iterator(base); it != fs::recursive_directory_iterator(); ++it) {
            Item item;
            item.folder = it->is_directory();
            if (!item.folder) item.bytes = readFile(it->path());
            item.time = modificationTime(it->path());
            tree[std::string(root) + "/" + fs::relative(it->path(), base).string()] = item;
        }
    }
    return tree;
}

// ---- device B

Json Harness::deviceB(Json op) {
    // Cloud times have whole seconds: a change B makes within the second A last settled in would carry the time A
    // already holds for the item, and no rule could tell it apart. B acts as a person would, a moment later.
    // A test that stops the service's clock makes B act within that second on purpose.
    if (op["op"] != "tree" && settledSecond_ != -1 && !clockStopped_) {
        if (simulated_) advancePast(settledSecond_);
        while (std::int64_t(serviceNow()) <= settledSecond_) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    op["userName"] = USER;
    return fake().control("POST", "/cloud", op);
}

// Paths lose their leading slash so that they compare with the local ones. The cloud can hold two
// items at one path but the tree cannot: the first stays, and the path is noted in duplicates_,
// which starts empty at each call, for expectConverged() to report.
Tree Harness::cloudTree() {
    Tree tree;
    duplicates_.clear();
    for (const auto& entry : deviceB({{"op", "tree"}})) {
        const std::string path = entry["Path"].get<std::string>().substr(1);
        Item item;
        item.folder = entry["Kind"] == "folder";
        if (!item.folder) item.bytes = entry["Xml"];
        item.time = entry["LastModifiedDateUnix"];
        item.cloudId = entry["Id"];
        if (!tree.emplace(path, item).second) duplicates_.push_back(path);
    }
    return tree;
}

// Asks the service anew at each call, because ids can change between steps. A path the cloud lacks
// throws, which ends the test at the wrong step instead of sending a meaningless id.
std::int64_t Harness::cloudIdOf(const std::string& path) {
    const Tree tree = cloudTree();
    const auto it = tree.find(path);
    if (it == tree.end()) throw std::runtime_error("device B sees no " + path);
    return it->second.cloudId;
}

// For documents: the kind follows from the extension alone, so a folder would be taken for a
// drill.
Json Harness::itemSpec(const std::string& path) {
    return {{"kind", isSession(path) ? "session" : "drill"}, {"id", cloudIdOf(path)}};
}

// The parent must be in the cloud already, or the lookup of its id throws; missing folders on the
// way are not created.
std::int64_t Harness::createFolderB(const std::string& path) {
    return deviceB({{"op", "createFolder"}, {"name", nameOf(path)}, {"parentId", cloudIdOf(parentOf(path))}});
}

// The cloud name of a session goes without its extension, so "Monday.ses" is sent as "Monday",
// while a drill keeps ".drl".
std::int64_t Harness::createDocumentB(const std::string& path, const std::string& text) {
    return deviceB({{"op", "createDocument"},
                    {"kind", isSession(path) ? "session" : "drill"},
                    {"folderId", cloudIdOf(parentOf(path))},
                    {"name", cloudName(nameOf(path))},
                    {"xml", text}});
}

void Harness::editB(const std::string& path, const std::string& text) {
    Json op = itemSpec(path);
    op["op"] = "editDocument";
    op["xml"] = text;
    // A refusal by the service throws, so a test cannot go on in the belief that B changed
    // something.
    if (!deviceB(op).get<bool>()) throw std::runtime_error("device B could not edit " + path);
}

// The tree tells whether the path is a folder or a document, which need different requests. Only a
// document's new name goes through cloudName(); a folder name is sent as it is.
void Harness::renameB(const std::string& path, const std::string& newName) {
    const Tree tree = cloudTree();
    const auto it = tree.find(path);
    if (it == tree.end()) throw std::runtime_error("device B sees no " + path);
    Json op = it->second.folder ? Json{{"op", "renameFolder"}, {"id", it->second.cloudId}, {"name", newName}}
                                : Json{{"op", "renameDocument"}, {"kind", isSession(path) ? "session" : "drill"},
                                       {"id", it->second.cloudId}, {"name", cloudName(newName)}};
    if (!deviceB(op).get<bool>()) throw std::runtime_error("device B could not rename " + path);
}

void Harness::moveB(const std::string& path, const std::string& folderPath) {
    const Tree tree = cloudTree();
    const auto it = tree.find(path);
    if (it == tree.end()) throw std::runtime_error("device B sees no " + path);
    // The target folder is looked up in a fresh tree and must exist, otherwise this throws before
    // the move is asked for.
    const std::int64_t target = cloudIdOf(folderPath);
    Json op = it->second.folder ? Json{{"op", "moveFolder"}, {"id", it->second.cloudId}, {"parentId", target}}
                                : Json{{"op", "moveDocument"}, {"kind", isSession(path) ? "session" : "drill"},
                                       {"id", it->second.cloudId}, {"folderId", target}};
    if (!deviceB(op).get<bool>()) throw std::runtime_error("device B could not move " + path);
}

void Harness::deleteB(const std::string& path) {
    const Tree tree = cloudTree();
    const auto it = tree.find(path);
    if (it == tree.end()) throw std::runtime_error("device B sees no " + path);
    Json op = it->second.folder ? Json{{"op", "deleteFolder"}, {"id", it->second.cloudId}}
                                : Json{{"op", "deleteDocument"}, {"kind", isSession(path) ? "session" : "drill"},
                                       {"id", it->second.cloudId}};
    if (!deviceB(op).get<bool>()) throw std::runtime_error("device B could not delete " + path);
}

void Harness::logChangeB(const std::string& kind, std::int64_t id, const std::string& cloudPath,
                         const std::string& action) {
    // The path is sent exactly as given, so the caller writes it in the cloud's form, and the
    // reply is not looked at.
    deviceB({{"op", "logChange"}, {"kind", kind}, {"id", id}, {"path", cloudPath}, {"action", action}});
}

// ---- the service

void Harness::fault(Json spec) {
    // Two flags, because a fault's effects outlast it: clearFaults() ends the first, while the
    // second stays until a settle() succeeds with no fault armed. Until then checkSession() does
    // not compare the two trees.
    faultsArmed_ = faultsSeen_ = true;
    fake().addFault(spec);
}

void Harness::clearFaults() {
    fake().control("DELETE", "/faults");
    faultsArmed_ = false;
}

void Harness::skewClock(double seconds) {
    // With 1000 as the settled second, a skew of 2.5 gives 1002 and one of -2.5 gives 997. Left
    // alone, a clock set back would make B wait through the whole skew; -1 means A has not settled
    // yet and stays.
    fake().control("POST", "/clock", {{"advance", seconds}});
    // The second A last settled in, read on the service's new clock.
    if (settledSecond_ != -1) settledSecond_ += std::int64_t(std::floor(seconds));
}

void Harness::stopClock() {
    // Giving the service its own current time as a fixed value stops the clock there. From then on
    // deviceB() no longer waits for the next second.
    fake().control("POST", "/clock", {{"now", serviceNow()}});
    clockStopped_ = true;
}

void Harness::runClock() {
    fake().control("POST", "/clock", {{"real", true}});
    clockStopped_ = false;
}

// Call this before the steps whose times matter. The service starts at offset 0, and
// advanceClock() sends it the total offset, not the step, so the two clocks cannot drift apart
// through rounding.
void Harness::useSimulatedClock() {
    simulated_ = std::make_shared<utils::SimulatedSyncClock>();
    clock_.emplace(testsupport::ScopedHook::viaSetter(&utils::SyncClock::install, simulated_));
    fake().control("POST", "/clock", {{"offset", 0.0}});
}

void Harness::advanceClock(double seconds) {
    if (!simulated_) throw std::logic_error("advanceClock needs the simulated clock");
    // Written as a negation so that NaN is turned away along with zero and negative steps.
    if (!(seconds > 0)) return;
    // The service takes the very offset, so its times and A's stay one clock. It moves first: A's engines wake on
    // A's own clock, and a session they begin in between would read the service's time from before the move, a
    // whole step behind A's, and take that for the offset between the two clocks.
    fake().control("POST", "/clock", {{"offset", simulated_->offset() + seconds}});
    simulated_->advance(seconds);
}

void Harness::advancePast(std::int64_t second) {
    // With the service at 1000.4 and second 1000 to be passed, the step is 1001 - 1000.4 + 0.001 =
    // 0.601, which ends at 1001.001. A clock that already shows a later second is left alone.
    const double now = serviceNow();
    // Just past the turn of the second, as a person acting a moment later would be.
    if (std::int64_t(std::floor(now)) <= second) advanceClock(double(second + 1) - now + 0.001);
}

// An empty request sets nothing and just brings back the service's time.
double Harness::serviceNow() { return fake().control("POST", "/clock", Json::object())["now"].get<double>(); }

void Harness::hold(const std::string& name, const std::string& targetRegex, bool after) {
    // A hold counts as a fault, so the session checks skip the tree comparison from here on;
    // releasing the hold does not change that, clearFaults() and a settle do.
    fault({{"action", "hold"}, {"name", name}, {"path", targetRegex}, {"after", after}});
}

bool Harness::waitHeld(const std::string& name) {
    // Goes through waitFor(), so events are pumped and retry pauses skipped while A is on its way
    // to the held request.
    return waitFor([&] { return isHeld(name); });
}

bool Harness::isHeld(const std::string& name) { return fake().control("GET", "/faults/held").contains(name); }

void Harness::release(const std::string& name) { fake().control("POST", "/faults/release", {{"name", name}}); }

void Harness::dropHold(const std::string& name) { fake().control("POST", "/faults/drop", {{"name", name}}); }

Harness::FlagKeptAtSessionEnd::FlagKeptAtSessionEnd(Harness& harness, std::string root, std::string line)
    : harness_(harness),
      hook_(testsupport::ScopedHook::viaSetter(
          &utils::FileSystem::setSessionEndHookForTests,
          [this, root = std::move(root), line = std::move(line)](const std::string& ended) {
              std::lock_guard lock(mutex_);
              // Returns true one time: at the first end of a session of this root once the log
              // holds the line. The whole log is searched, so a line written before this object
              // was made counts as well.
              if (kept_ || ended != root || harness_.fssp().find(line) == std::string::npos) return false;
              return kept_ = true;
          })) {}

bool Harness::FlagKeptAtSessionEnd::waitKept() {
    return harness_.waitFor([this] {
        std::lock_guard lock(mutex_);
        return kept_;
    });
}

Harness::PausedAtStep::PausedAtStep(std::string root, std::string step, int count)
    : left_(count),
      hook_(testsupport::ScopedHook::viaSetter(
          &utils::FileSystem::setStepHookForTests,
          [this, root = std::move(root), step = std::move(step)](const std::string& r, const std::string& s) {
              // The hook is called for the steps of both roots, so other roots and steps leave
              // before the lock is taken.
              if (r != root || s != step) return;
              std::unique_lock lock(mutex_);
              // With a count of 2, the first pass lowers it to 1 and goes on, the second reaches 0
              // and pauses, and later passes see 0 and go straight through.
              if (left_ == 0 || --left_ != 0) return;
              reached_ = true;
              wake_.notify_all();
              // Bounded on the wall clock: a test that failed meanwhile lets go as it ends.
              wake_.wait_for(lock, std::chrono::seconds(60), [this] { return going_; });
          })) {}

bool Harness::PausedAtStep::reached() {
    std::lock_guard lock(mutex_);
    return reached_;
}

// The flag is set under the lock so that the worker cannot miss the wake-up between testing it and
// falling asleep. Called before the step is reached, it makes the pause end at once.
void Harness::PausedAtStep::go() {
    {
        std::lock_guard lock(mutex_);
        going_ = true;
    }
    wake_.notify_all();
}

// The pattern may match anywhere in the target; anchor it where a longer address must not count.
// Requests are counted from the last clearRequests().
int Harness::countRequests(const std::string& method, const std::string& targetRegex) {
    const std::regex target(targetRegex);
    int n = 0;
    for (const auto& r : fake().requests()) {
        if (r["method"] == method && std::regex_search(r["target"].get<std::string>(), target)) ++n;
    }
    return n;
}

void Harness::clearRequests() { fake().control("DELETE", "/requests"); }

// ---- running A

void Harness::kick() {
    std::optional<SessionsHeld> held;
    kick(held);
}

// Asks both roots for a session. On the simulated clock with kickInOrder_ set, no session can
// begin until both flags are up, and letGo() then starts them in a fixed order. A caller that
// passes its own hold can prepare more before that.
void Harness::kick(std::optional<SessionsHeld>& held, const std::function<bool()>& waited) {
    if (!drills_) startA();
    if (simulated_ && kickInOrder_ && !held) held.emplace(*this);
    drills_->set_needsSync(true);
    sessions_->set_needsSync(true);
    letGo(held, waited);
}

void Harness::letGo(std::optional<SessionsHeld>& held, const std::function<bool()>& waited) {
    // Without a hold, a simulated clock or a wish for order, or when one of the roots was not
    // asked for work, there is no order to keep: the hold is dropped and both workers may run.
    if (!held || !simulated_ || !kickInOrder_ || !drills_ || !drills_->get_needsSync() || !sessions_->get_needsSync()) {
        held.reset();
        // The workers look for work between pauses on the engine's clock: on the simulated one they look at once.
        if (simulated_) advanceClock(utils::FileSystem::timing().poll);
        return;
    }
    // Only the drills root is asked while no session can begin; the sessions root is asked once the drills worker
    // took its session, and waits for the flag behind it.
    const std::size_t mark = fssp().size();
    // The sessions flag is taken back while nothing can start. Done after the release, its worker
    // could be first and the order would be left to chance.
    sessions_->set_needsSync(false);
    held.reset();
    advanceClock(utils::FileSystem::timing().poll);
    // Any of three signs is enough: the drills flag was taken, the caller's own condition holds,
    // or the start line is in the log. The result is not used, because the sessions root must get
    // its flag back in each case.
    waitFor([&] {
        return !drills_->get_needsSync() || (waited && waited()) ||
               fssp().find("] SESSION START " + library() + "/Drills", mark) != std::string::npos;
    });
    sessions_->set_needsSync(true);
}

bool Harness::enginesIdle() const { return utils::FileSystem::enginesIdle(); }

Harness::SessionsHeld::SessionsHeld(Harness& harness) : harness_(harness) {
    // Takes the engines' own "a session is running" flag once it is free, so workers believe a
    // session is under way and wait. Test and set happen under one lock, or a worker could begin
    // in between.
    held_ = harness_.waitFor([] {
        std::lock_guard lock(utils::FileSystemProbe::_syncingMutex);
        if (utils::FileSystemProbe::syncing) return false;
        utils::FileSystemProbe::syncing = true;
        return true;
    });
    if (!held_) ADD_FAILURE() << "A hangs: a session never ends";
}

Harness::SessionsHeld::~SessionsHeld() {
    // If the flag was not obtained it belongs to a running session, and clearing it would let a
    // second one start beside it.
    if (!held_) return;
    std::lock_guard lock(utils::FileSystemProbe::_syncingMutex);
    utils::FileSystemProbe::syncing = false;
}

// The condition is tested before the time, so even a limit of 0 gives it one chance. The limit
// runs on the wall clock, which keeps a hung engine from blocking a test whose simulated clock
// stands still.
bool Harness::waitFor(const std::function<bool()>& done, double seconds) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) return false;
        for (const char* root : kRoots) {
            const auto engine = utils::FileSystem::engineOf(root);
            // An engine that met the same refused step in two sessions in a row would go on like
            // that, so the wait ends early. The failure is recorded once per test, but each later
            // wait still returns false while the engine reports the step.
            const std::string step = engine ? engine->refusedTwice() : "";
            if (step.empty()) continue;
            if (!std::exchange(refusedTwiceReported_, true))
                ADD_FAILURE() << "A ended two sessions of " << root << " in a row in the same refused step: " << step;
            return false;
        }
        pump(1);
        // Nothing happens while the engines wait out a retry pause: the simulated clock skips it.
        if (simulated_) {
            if (const auto due = utils::FileSystem::retryDue()) {
                // With a retry due at 12 and A's clock at 10, the clock moves by 2.001, just past
                // the moment. A retry already due needs no move.
                const double left = *due - simulated_->steady();
                if (left > 0) advanceClock(left + 0.001);
            }
        }
    }
    return true;
}

// Reads the whole file at each call. Callers keep its size as a mark and later look at what
// follows the mark.
std::string Harness::fssp() const { return readFile(library() + "/" + utils::FileSystem::LOG_NAME); }

bool Harness::sessionEnded(const std::string& log, const std::string& root, bool success) const {
    return log.find("] SESSION END " + library() + "/" + root + ": " + (success ? "SUCCESS" : "FAIL")) != std::string::npos;
}

void Harness::keepFetchThrottle() {
    if (!simulated_) throw std::logic_error("the fetch throttle's time passes on the simulated clock only");
    // A newly made Timing carries the default. throttled_ then makes settle() pass that time
    // first, as a fetch would otherwise be held back.
    utils::FileSystem::timing().fetchThrottle = utils::FileSystem::Timing{}.fetchThrottle;
    throttled_ = true;
}

void Harness::letTimePass(double seconds, bool held) {
    // The caller already holds the sessions here. Taking a second hold would wait for a flag that
    // this very caller keeps set.
    if (held) {
        advanceClock(seconds);
        return;
    }
    // Without the hold a session could begin at the new time before the caller has done what
    // should come first.
    SessionsHeld still(*this);
    advanceClock(seconds);
}

// Brings A to rest: waits out running sessions, asks for new ones and waits until both engines are
// idle again. It then keeps the log part and the service's second for later steps and checks what
// must hold at rest. The limit catches engines that keep starting sessions without an end.
void Harness::settle(int sessionLimit) {
    const std::size_t mark = fssp().size();
    // Sessions already running (started by A's own saves) end first: asked for during one, the next session would be
    // its follow-up, which reuses its change lists, and what B did since would wait for a later session.
    if (!waitFor([&] { return enginesIdle(); }, 120)) ADD_FAILURE() << "A hangs: no idle engines before the settle";
    if (throttled_) letTimePass(utils::FileSystem::timing().fetchThrottle + 1);
    kick();
    for (const char* root : kRoots) ASSERT_NE(utils::FileSystem::engineOf(root), nullptr) << "A has no engine for " << root;
    // The lower of mark and size is used because substr throws when the start lies beyond the end,
    // which would happen if the log had become shorter than the mark.
    const auto since = [&] { return fssp().substr(std::min(mark, fssp().size())); };
    bool tooMany = false;
    // A session that was already running at the mark ends here without a start line, so the engines' own state
    // decides, not the count of lines: an engine with work asked for is never idle.
    const bool settled = waitFor([&] {
        // The assignment also ends the wait with true, so the two outcomes are told apart below by
        // tooMany and not by the wait's result.
        if (count(since(), "] SESSION START") > sessionLimit) return tooMany = true;
        return enginesIdle();
    }, 120);
    lastSettle_ = since();
    // deviceB() compares against this second before B's next change.
    settledSecond_ = std::int64_t(serviceNow());
    ASSERT_TRUE(settled && !tooMany) << (tooMany ? "A never settles: more than " + std::to_string(sessionLimit) +
                                                       " sessions"
                                                 : std::string("A hangs: no idle engines"))
                                     << "\nfssp.log of this settle:\n"
                                     << lastLines(lastSettle_, 60);
    // No cloud tree is at hand here, so the two checks that need one wait for expectConverged().
    expectInvariantsHold(nullptr);
    expectNoSessionBreaches("in the sessions up to this settle");
    // Settled with no fault armed: what a fault did is known here now, and what was removed behind the store's back.
    if (!faultsArmed_) faultsSeen_ = false;
    removedBehind_ = false;
}

// Runs as a session ends, through the hook set in SetUp(). The lock keeps a test from changing
// files between the reading of the disk and of the cloud. It builds the cloud's tree itself
// because cloudTree() would rewrite duplicates_, which belongs to the test's own thread.
void Harness::checkSession(const std::string& root) {
    std::lock_guard still(behind_);
    std::vector<std::string> found;
    try {
        // The root here and the cloud's, item for item: paths, kinds, texts and document times. A fault may have lost
        // a reply whose change the service made: until a later fetch brings it, A's journal cannot know it although
        // both trees agree.
        const std::string prefix = root + "/";
        bool agree = !faultsSeen_;
        Tree here, there;
        if (agree) {
            here = localTree();
            // The slash in the prefix also leaves out the root folder itself, which the cloud
            // lists and the disk reading does not.
            std::erase_if(here, [&](const auto& e) { return !e.first.starts_with(prefix); });
            for (const auto& entry : deviceB({{"op", "tree"}})) {
                const std::string path = entry["Path"].get<std::string>().substr(1);
                if (!path.starts_with(prefix)) continue;
                Item item;
                item.folder = entry["Kind"] == "folder";
                if (!item.folder) item.bytes = entry["Xml"];
                item.time = entry["LastModifiedDateUnix"];
                // The insertion stands first so that it happens even after a disagreement was
                // found. A second item at the same path makes the trees count as different.
                agree = there.emplace(path, item).second && agree;
            }
        }
        // Sizes are compared first because std::equal here gets no end for the second tree. Folder
        // times are left out: a folder's time on disk changes with its contents.
        agree = agree && here.size() == there.size() &&
                std::equal(here.begin(), here.end(), there.begin(), [](const auto& a, const auto& b) {
                    return a.first == b.first && a.second.folder == b.second.folder &&
                           (a.second.folder || (a.second.bytes == b.second.bytes && a.second.time == b.second.time));
                });
        std::set<std::string> documents;
        for (const auto& [path, item] : there)
            if (!item.folder) documents.insert(insideRoot(path));
        // The cloud's documents are passed along only if both trees agree. During an unfinished
        // exchange a difference from the journal is normal and says nothing.
        found = utils::invariants::betweenSessions(
            *utils::CloudDatabase::getInstance(root), library() + "/" + root,
            {.cloudDocuments = agree ? &documents : nullptr, .removedBehind = removedBehind_});
    } catch (const std::exception& e) {
        // Thrown into the worker, it would fail the session: the test fails instead.
        found.push_back(std::string("the check could not look: ") + e.what());
    }
    if (found.empty()) return;
    // Another lock than the one on the library: the test may collect breaches while an engine adds
    // some.
    std::lock_guard lock(breachesMutex_);
    for (const auto& breach : found) sessionBreaches_ += "  " + root + ": " + breach + "\n";
}

std::string Harness::takeSessionBreaches() {
    std::lock_guard lock(breachesMutex_);
    // Reading empties the text, so one breach is not reported again at the next check.
    return std::exchange(sessionBreaches_, {});
}

void Harness::expectNoSessionBreaches(const std::string& when) {
    const std::string breaches = takeSessionBreaches();
    if (!breaches.empty())
        ADD_FAILURE() << "what must hold between two sessions does not, " << when << ": " << breaches.substr(2)
                      << "fssp.log:\n" << lastLines(fssp(), 60);
}

void Harness::expectInvariantsHold(const Tree* cloud) {
    namespace invariants = utils::invariants;
    std::string breaches;
    for (const char* root : kRoots) {
        const auto journal = utils::CloudDatabase::getInstance(root);
        const std::string folder = library() + "/" + root;
        auto found = invariants::whenIdle(*journal, folder);
        // The cloud tree must be complete here. A filtered one would lack documents the journal
        // rightly knows, so expectConverged() passes it only when nothing is skipped.
        if (cloud) {
            const auto rows = journal->getFiles();
            std::set<std::string> documents;
            for (const auto& [path, item] : *cloud)
                if (!item.folder && rootOf(path) == root) documents.insert(insideRoot(path));
            for (auto more : {invariants::noSyncedRowOverANewerText(rows, folder),
                              invariants::noDocumentHereOnlyAndInTheCloud(rows, documents)})
                found.insert(found.end(), more.begin(), more.end());
        }
        for (const auto& breach : found) breaches += "  " + std::string(root) + ": " + breach + "\n";
    }
    EXPECT_EQ(breaches, "") << "what must hold whenever A is idle does not";
}

bool Harness::runSessions(int sessions) {
    std::optional<SessionsHeld> held;
    return runSessions(sessions, held);
}

bool Harness::runSessions(int sessions, std::optional<SessionsHeld>& held) {
    // The mark comes before the kick, or a quick session could end unseen. End lines of both roots
    // count, including that of a session already running; unlike settle(), this does not wait for
    // idle engines.
    const std::size_t mark = fssp().size();
    kick(held);
    return waitFor([&] { return count(fssp().substr(std::min(mark, fssp().size())), "] SESSION END") >= sessions; });
}

std::string Harness::storedTimestamp(const std::string& root) {
    return store::Store::get_instance()->getString("cloud." + root + ".timestamp").value_or("");
}

// Reads the stored time as UTC and ignores what follows the seconds. "1970-01-02T00:00:10" gives
// 86410, since tm counts years from 1900 and months from 0. A missing or differently shaped value
// gives -1.
std::int64_t Harness::storedSeconds(const std::string& root) {
    std::tm t{};
    if (std::sscanf(storedTimestamp(root).c_str(), "%d-%d-%dT%d:%d:%d", &t.tm_year, &t.tm_mon, &t.tm_mday, &t.tm_hour,
                    &t.tm_min, &t.tm_sec) != 6)
        return -1;
    t.tm_year -= 1900;
    t.tm_mon -= 1;
    return std::int64_t(::timegm(&t));
}

std::string Harness::lastLines(const std::string& text, int lines) const {
    std::size_t at = text.size();
    // The first step back lands on the final newline, hence one step more than lines. For
    // "a\nb\nc\n" and 2 lines the steps reach offsets 5, 3 and 1, and the text from 2 on is
    // "b\nc\n". A shorter text is returned whole.
    for (int i = 0; i <= lines && at != std::string::npos && at > 0; ++i) at = text.rfind('\n', at - 1);
    return at == std::string::npos || at == 0 ? text : text.substr(at + 1);
}

// ---- checks

void Harness::expectConverged(const std::function<bool(const std::string&)>& skip, bool checkLog) {
    // The cloud is read here even if much is skipped, because this call also refills duplicates_,
    // tested next.
    Tree local = localTree(), cloud = cloudTree();
    if (skip) std::erase_if(duplicates_, skip);
    // The message is built only when the check fails, so front() is not reached with an empty
    // list.
    EXPECT_TRUE(duplicates_.empty()) << "in the cloud twice: " << duplicates_.front();
    // The cloud lists the root folders as items and the disk reading does not; without this they
    // would show up as differences.
    for (const char* root : kRoots) cloud.erase(root);
    if (skip) {
        std::erase_if(local, [&](const auto& e) { return skip(e.first); });
        std::erase_if(cloud, [&](const auto& e) { return skip(e.first); });
    }
    std::string diff;
    for (const auto& [path, item] : local) {
        const auto other = cloud.find(path);
        if (other == cloud.end()) {
            diff += "  only on A: " + path + "\n";
        } else if (item.folder != other->second.folder) {
            diff += "  kinds differ: " + path + "\n";
        } else if (!item.folder && item.bytes != other->second.bytes) {
            // One difference is reported per item: where the contents differ the times are not
            // mentioned. Folder times are not compared at all.
            diff += "  contents differ: " + path + "\n";
        } else if (!item.folder && item.time != other->second.time) {
            diff += "  times differ: " + path + " A " + std::to_string(item.time) + ", cloud " +
                    std::to_string(other->second.time) + "\n";
        }
    }
    for (const auto& [path, item] : cloud) {
        if (!local.contains(path)) diff += "  only in the cloud: " + path + "\n";
    }
    EXPECT_EQ(diff, "") << "A:\n" << describe(local) << "cloud:\n" << describe(cloud) << "fssp.log of the last settle:\n"
                        << lastLines(lastSettle_, 60);
    expectJournalMatches(cloud, skip);
    if (!skip) expectInvariantsHold(&cloud);
    if (checkLog) {
        // The settling run itself may log lines worded as failures (a cloud item that is not on disk yet); once
        // both sides agree, one more run must find nothing to do and fail at nothing.
        const std::string before = describe(localTree()) + describe(cloudTree());
        settle();
        EXPECT_EQ(lastSettle_.find(": FAIL"), std::string::npos) << "a FAIL line in the final settling run:\n"
                                                                  << lastLines(lastSettle_, 60);
        EXPECT_EQ(describe(localTree()) + describe(cloudTree()), before) << "the final settling run changed a side";
    }
}

// Looks both ways: a row must have an item in the cloud, and an item must have exactly one row,
// with the same id, a synced action and no trace of a move.
void Harness::expectJournalMatches(const Tree& cloud, const std::function<bool(const std::string&)>& skip) {
    using utils::FileSystemCloudAction;
    // The three states in which a row has no work pending; another action means that A still
    // intends to do something although it is idle.
    const std::set<FileSystemCloudAction> synced = {
        FileSystemCloudAction::CLOUD_ACTION_CLOUD_UPDATED_CLIENT_SYNCED_UNKNOWN,
        FileSystemCloudAction::CLOUD_ACTION_CLOUD_UPDATED_CLIENT_SYNCED_UPLOADED,
        FileSystemCloudAction::CLOUD_ACTION_CLOUD_UPDATED_CLIENT_SYNCED_DOWNLOADED};
    std::string problems;
    for (const char* root : kRoots) {
        const auto journal = utils::CloudDatabase::getInstance(root);
        std::set<std::string> rowPaths;
        for (const auto& row : journal->getFiles()) {
            const std::string path = std::string(root) + "/" + row.filePath;
            if (skip && skip(path)) continue;
            rowPaths.insert(path);
            if (!cloud.contains(path))
                problems += "  a row for an item the cloud does not have: " + path + " (" +
                            utils::cloudActionToString(row.action) + ", cloud id " + std::to_string(row.cloudId) + ")\n";
        }
        for (const auto& [path, item] : cloud) {
            if (rootOf(path) != root) continue;
            const auto rows = journal->getCloudActions2(insideRoot(path));
            // With no row or several there is no single one to compare, so the count is reported
            // and the finer checks are passed over.
            if (rows.size() != 1) {
                problems += "  " + std::to_string(rows.size()) + " rows for " + path + "\n";
                continue;
            }
            const auto& row = rows.front();
            if (row.cloudId != item.cloudId)
                problems += "  " + path + ": row id " + std::to_string(row.cloudId) + ", cloud id " +
                            std::to_string(item.cloudId) + "\n";
            if (!synced.contains(row.action))
                problems += "  " + path + ": pending action " + utils::cloudActionToString(row.action) + "\n";
            if (row.filePathMovedFrom || row.filePathMovedFromOrigin) problems += "  " + path + ": still marked as moved\n";
        }
    }
    EXPECT_EQ(problems, "") << "journal rows differ from the cloud";
}

// A picture of the home without the library, to compare before and after a step and find files
// written where they do not belong. The logs of child processes lie directly in the home and are
// part of it.
std::map<std::string, std::string> Harness::outsideLibrary() const {
    std::map<std::string, std::string> files;
    const fs::path libraryPath = library();
    for (auto it = fs::recursive_directory_iterator(homePath_); it != fs::recursive_directory_iterator(); ++it) {
        if (it->path() == libraryPath) {
            // Keeps the walk from entering the library; skipping the entry alone would still visit
            // what is inside.
            it.disable_recursion_pending();
            continue;
        }
        files[it->path().string()] = it->is_directory() ? std::string("<folder>") : readFile(it->path());
    }
    return files;
}

// ---- child processes

int Harness::runChild(const std::string& crashPoint) { return runChild(crashPoint, "ScenarioChild.Settle", {}); }

int Harness::runChild(const std::string& crashPoint, const std::string& test,
                      const std::vector<std::string>& variables) {
    return waitChild(startChild(crashPoint, test, variables));
}

pid_t Harness::startChild(const std::string& crashPoint, const std::string& test,
                          const std::vector<std::string>& variables) {
    // A must let go of the library and its journals first, because the child opens the same ones.
    stopA();
    // The number makes a new log per child. waitChild() reads the log of the child started last,
    // so wait for one before starting the next.
    const std::string log = homePath_ + "/child-" + std::to_string(++children_) + ".log";
    childLogPath_ = log;
    // Everything the child needs is made before the fork: between fork and exec only plain system calls run.
    std::vector<std::string> environment;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        // An inherited crash point is dropped, so the child crashes where this call says, or not
        // at all if the argument is empty.
        if (!entry.starts_with("VELLORA_CRASH_POINT=")) environment.push_back(entry);
    }
    // This variable makes the program a child: SetUp() there sees it, keeps the home and takes up
    // the settings in this file. The next variable ties it to the service that is already running.
    environment.push_back(std::string(CHILD_VARIABLE) + "=" + (folder / "store.json").string());
    environment.push_back(std::string(testsupport::FakeService::ATTACH_VARIABLE) + "=" + fake().attachment());
    if (!crashPoint.empty()) environment.push_back("VELLORA_CRASH_POINT=" + crashPoint);
    environment.insert(environment.end(), variables.begin(), variables.end());
    std::vector<char*> envp;
    // These are pointers into the strings of environment, so that vector must not change from here
    // until the child has started.
    for (auto& entry : environment) envp.push_back(entry.data());
    envp.push_back(nullptr);
    // Runs this same test program again, with a filter that picks the wanted test.
    std::string program = "/proc/self/exe", filter = "--gtest_filter=" + test;
    char* argv[] = {program.data(), filter.data(), nullptr};
    // The descriptor itself closes when the new program starts; the copies made for output and
    // error do not inherit that flag and stay open.
    const int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(out, STDOUT_FILENO);
        ::dup2(out, STDERR_FILENO);
        ::execve(program.c_str(), argv, envp.data());
        ::_exit(127);
    }
    ::close(out);
    return pid;
}

int Harness::waitChild(pid_t pid) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    // The child changed the library: this process forgets what it knew of it, as a fresh start would.
    for (const char* root : kRoots) utils::StandardFileSystem::resetAllCacheForFolder(root);
    childLog = readFile(childLogPath_);
    // A normal end gives the exit code, 127 when the program could not be started. An end by
    // signal gives 128 plus its number, so a kill with signal 9 gives 137.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

} // namespace scenario
