/*
 * Keeps one cloud root's folder ids and its local documents' times in step with the service. The
 * ids come from the settings store when its recorded owner is the signed-in user, otherwise from a
 * folder listing, and are then stored for the next start. Creating the root's folder needs the
 * account's top folder id, so initialization has to come first. Requests pass through one helper
 * that counts them while they run, and their results reach the caller through callbacks. Reading a
 * document and stamping its time share the caller's mutation mutex, and item paths become disk
 * paths in one place.
 */
#include "cloudclient/RemoteFileSystem.h"

#include "api/API.h"
#include "store/Store.h"
#include "documents/CorruptFile.h"
#include "documents/DrillValidator.h"
#include "utils/Error.h"
#include "documents/FileSystemNativeExtensions.h"
#include "utils/FileLock.h"
#include "utils/SafePath.h"
#include "utils/StringUtil.h"
#include "utils/SyncClock.h"
#include "documents/StoreLog.h"

// Has to stand before the include: pcre2.h uses it to map the generic names, such as pcre2_match,
// to the 8-bit library, which takes the bytes of a std::string.
#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <cmath>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <fcntl.h>
#include <sys/stat.h>

namespace utils {

std::atomic<int> RemoteFileSystem::activeRequestsCount{0};

// Strings are not converted: 1, 0.5 and true count as true, while 0, null and the text "true" do
// not.
bool RemoteFileSystem::isTrue(const platform::Json& value) {
    return (value.is_boolean() && value.get<bool>()) || (value.is_number() && value.get<double>() != 0);
}

// 12 and 12.9 both give 12. The text "12", null, NaN and infinity give no value, so a caller can
// tell a missing id from a real one.
std::optional<std::int64_t> RemoteFileSystem::integer(const platform::Json& value) {
    if (value.is_number_integer()) return value.get<std::int64_t>();
    if (value.is_number_float() && std::isfinite(value.get<double>())) return std::int64_t(value.get<double>());
    return std::nullopt;
}

namespace {

using platform::Json;
using platform::member;


// A setting that is absent and one whose reading throws both come back as -1, the mark for an
// unknown id throughout this class.
std::int64_t storedId(const std::string& key) {
    try {
        return store::Store::get_instance()->getInt64(key, -1);
    } catch (const std::exception&) {
        return -1;
    }
}

// "-local-<digits>" at the end, any case; compiled once.
const pcre2_code* localCopyPattern() {
    // A function-local static is initialized once even when several threads arrive together. The
    // compiled pattern is then only read, so it can be shared, while the match data has to belong
    // to the single call.
    static const std::unique_ptr<pcre2_code, decltype(&pcre2_code_free)> code = [] {
        const std::string pattern = std::string(RemoteFileSystem::LOCAL_COPY_POSTFIX) + "-\\d+$";
        int error = 0;
        PCRE2_SIZE offset = 0;
        return std::unique_ptr<pcre2_code, decltype(&pcre2_code_free)>(
            pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(), PCRE2_CASELESS, &error,
                          &offset, nullptr),
            &pcre2_code_free);
    }();
    return code.get();
}

} // namespace

// Members are initialized in the order the class declares them, so rootName and fileExtension are
// still intact when the journal, the cache and the ready-made folders take them, and are moved
// from only afterwards. Moving those declarations would hand out emptied strings. The mutex is
// held by reference and must outlive this object.
RemoteFileSystem::RemoteFileSystem(std::string baseFolder, std::string rootName, std::string fileExtension,
                                   bool foldersOnly, std::recursive_mutex& mutationMutex)
    : _baseFolder(std::move(baseFolder)),
      _cloudDatabase(StoreJournal::forRoot(rootName, _baseFolder)),
      _cache(std::make_shared<RemoteFileSystemCache>(rootName)),
      _readyMade(std::make_unique<ReadyMadeFileSystem>(_cache, fileExtension, foldersOnly)),
      _cloudParentFolder(std::move(rootName)),
      _fileExtension(std::move(fileExtension)),
      _mutationMutex(mutationMutex) {}

void RemoteFileSystem::send(const std::function<std::shared_ptr<api::APIRequest2>()>& start, const Handler& onSuccess,
                            const ErrorHandler& onError) {
    ++activeRequestsCount;
    const auto request = start();
    // The count goes down before the handler runs, so a handler that looks at it, or sends another
    // request, no longer finds its own request counted.
    request->success([onSuccess](const Json& reply) {
        --activeRequestsCount;
        onSuccess(reply);
    });
    // The handler holds a plain pointer because the request keeps the handler: a shared pointer
    // here would make the request own itself and never be freed.
    request->error([onError, raw = request.get()](const Json& result) {
        --activeRequestsCount;
        onError(result, raw->httpStatus);
    });
}

// With the root "Drills" the keys are "cloud.Drills.root" and "cloud.Drills.owner".
// removeIdsCacheFromStore spells the same keys out itself, so a change here has to be made there
// too.
std::string RemoteFileSystem::rootKey() const { return "cloud." + _cloudParentFolder + ".root"; }
std::string RemoteFileSystem::ownerKey() const { return "cloud." + _cloudParentFolder + ".owner"; }

// The return value only tells whether the work could start; the outcome goes to the callback. True
// can therefore be returned while the callback got false, for instance when the reply holds no
// folder for this root.
bool RemoteFileSystem::initializeCloudBlocked(const Callback& callback) {
    trace(here(), "initializeCloudBlocked(): init");
    _cache->invalidate();
    if (!api::API::get_loggedIn()) {
        trace(here(), "initializeCloudBlocked(): not logged in");
        callback(false);
        return false;
    }
    const int user = api::API::get_userId();
    // The sentinel test keeps a signed-out user id from being taken for the stored owner, whatever
    // the store returns.
    const bool sameOwner = user != api::API::USERID_NOTLOGGEDIN && storedId(ownerKey()) == user;
    if (sameOwner) {
        _cloudRootFolderId = storedId("cloud.root");
        cloudParentFolderId = storedId(rootKey());
        // One id alone is not enough: with the top folder known but this root's folder missing,
        // the listing is fetched again.
        if (_cloudRootFolderId != -1 && cloudParentFolderId != -1) {
            trace(here(), "initializeCloudBlocked(): get folders from cache");
            callback(true);
            return true;
        }
    } else {
        // Another account's (or an unowned) listing must never be served or its ids sent.
        _cloudRootFolderId = -1;
        cloudParentFolderId = -1;
        _cache->resetCache("Account changed", true);
        ReadyMadeFileSystem::resetRegistries();
    }
    trace(here(), "initializeCloudBlocked(): get folders: ");
    send([] { return api::API::folders.getFolders.prepareAPIRequest("GET")->goBlocked(); },
         [this, callback](const Json& reply) {
             // An answered request can still carry a refusal in its body, so `Success` is checked
             // before the folders are read.
             if (!isSuccess(reply)) {
                 Error::notifyCloudErrorOrReportMessage2(reply, here());
                 return callback(false);
             }
             initializeCloudFoldersCallback(reply);
             trace(here(), "initializeCloud(): cloud parent folder id: " + std::to_string(cloudParentFolderId.load()));
             // False here can also mean that the top folder was found but this root's folder was
             // not. createCloudParentFolderBlocked can then use the top folder id just learned.
             callback(cloudParentFolderId != -1);
         },
         [callback](const Json& result, int) {
             Error::notifyCloudErrorOrReportMessage3(result, here());
             callback(false);
         });
    return true;
}

// Goes through the list twice because a child may be listed before its parent. With the records
// {Id 9, parent 5, "Drills"} and {Id 5, parent null}, the first pass finds 5 as the top folder and
// the second finds 9 as the folder of the root "Drills".
void RemoteFileSystem::initializeCloudFoldersCallback(const Json& reply) {
    const Json& data = member(reply, "Data");
    if (!data.is_array()) return;
    for (const auto& folder : data) {
        const Json& parent = member(folder, "ParentFolderId");
        if (parent.is_null()) {
            if (const auto id = integer(member(folder, "Id"))) {
                _cloudRootFolderId = *id;
                break;
            }
        }
    }
    // A reply without a top folder leaves an id known from before in place; only when there is
    // none does the work end here.
    if (_cloudRootFolderId == -1) return;
    const auto store = store::Store::get_instance();
    store->put("cloud.root", _cloudRootFolderId.load());
    store->put(ownerKey(), api::API::get_userId());
    for (const auto& folder : data) {
        const auto parent = integer(member(folder, "ParentFolderId"));
        const Json& name = member(folder, "FolderName");
        const auto id = integer(member(folder, "Id"));
        // The folder must lie directly under the top folder and match the name exactly, including
        // case. A folder "Drills" deeper in the tree is passed over, and the first match wins.
        if (parent && *parent == _cloudRootFolderId && name.is_string() && name.get<std::string>() == _cloudParentFolder &&
            id) {
            cloudParentFolderId = *id;
            store->put(rootKey(), *id);
            return;
        }
    }
}

bool RemoteFileSystem::createCloudParentFolderBlocked(const Callback& callback) {
    if (!api::API::get_loggedIn()) {
        trace(here(), "createCloudParentFolderBlocked(): " + _cloudParentFolder + ": Not logged in");
        callback(false);
        return false;
    }
    // The new folder is hung under the account's top folder, so without that id no request is
    // made.
    if (_cloudRootFolderId == -1) {
        trace(here(), "createCloudParentFolderBlocked(): " + _cloudParentFolder + ": No parent cloud folder");
        callback(false);
        return false;
    }
    trace(here(), "createCloudParentFolderBlocked(): Creating cloud parent folder: " + _cloudParentFolder + " @ " +
                      std::to_string(_cloudRootFolderId.load()));
    const Json body{{"Name", _cloudParentFolder}, {"ParentFolderId", _cloudRootFolderId.load()}};
    // The starter may capture by reference because send runs it before returning. The two handlers
    // copy what they need, since after a re-send they can run when this call's locals are gone.
    send([&] { return api::API::folders.createFolder.prepareAPIRequest("POST", std::nullopt, body)->goBlocked(); },
         [this, callback](const Json& reply) {
             const auto id = integer(member(member(reply, "Data"), "Id"));
             // A success without a readable Id counts as a failure, as there would be nothing to
             // store or to upload into.
             if (!isSuccess(reply) || !id) {
                 Error::notifyCloudErrorOrReportMessage2(reply, here());
                 return callback(false);
             }
             cloudParentFolderId = *id;
             const auto store = store::Store::get_instance();
             store->put(rootKey(), *id);
             store->put(ownerKey(), api::API::get_userId());
             callback(true);
         },
         [callback](const Json& result, int) {
             Error::notifyCloudErrorOrReportMessage3(result, here());
             callback(false);
         });
    return true;
}

void RemoteFileSystem::log(const std::string& message, const PositionRecord&) {
    StoreLog::write("sfs.log", " [RFS] ", message);
}

// No value means the path was refused. The time readers turn that into -1 and doesFileExist into
// false, while setTimestamp and loadXMLBlocked throw into their own handlers.
std::optional<std::string> RemoteFileSystem::localPath(const std::string& filePath, bool dropLeadingSlash) const {
    return SafePath::join(_baseFolder, filePath, {dropLeadingSlash});
}

std::int64_t RemoteFileSystem::getTimestamp(const std::string& filePath) {
    const auto path = localPath(filePath);
    return path ? FileSystemNativeExtensions::getTimestamp(*path) : -1;
}

std::int64_t RemoteFileSystem::getModificationNanos(const std::string& filePath) {
    const auto path = localPath(filePath);
    return path ? FileSystemNativeExtensions::getModificationNanosQuiet(*path) : -1;
}

namespace {

// An empty file gives an empty text, not a missing one, so setTimestamp can tell an empty document
// from one it could not read.
std::optional<std::string> bytesOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream out;
    out << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return out.str();
}

// A time that says "saved here": the clock's own, as a save's would be.
void markSavedNow(const std::string& path) {
    if (SyncClock::get().stampsFiles()) {
        SyncClock::stamp(path);
        return;
    }
    // UTIME_NOW in the nanoseconds field makes the system use its current time and ignore the
    // seconds, so the zeros are no date.
    const timespec times[2] = {{0, UTIME_NOW}, {0, UTIME_NOW}};
    ::utimensat(AT_FDCWD, path.c_str(), times, 0);
}

// The hook is built on first use and starts out empty, in which case setTimestamp skips it.
std::function<void(const std::string&)>& stampHook() {
    static std::function<void(const std::string&)> hook;
    return hook;
}

} // namespace

void RemoteFileSystem::setStampHookForTests(std::function<void(const std::string& path)> hook) {
    stampHook() = std::move(hook);
}

bool RemoteFileSystem::setTimestamp(const std::string& filePath, std::int64_t expected, std::int64_t cloudTimestamp) {
    const auto path = localPath(filePath);
    // The mutex is recursive, so a thread that already holds it can call this method. It is taken
    // before the file lock; code needing both must keep that order or two threads can block each
    // other.
    std::lock_guard lock(_mutationMutex);
    try {
        if (!path) throw std::runtime_error("Cloud not set timestamps on file");
        FileLock fileLock(*path);
        // A cloud time of -1 means there is none to give. That ends quietly, without the error
        // report that a failed stamp makes.
        if (cloudTimestamp == -1) return false;
        // An editor does not take the lock: its save may land between the check and the stamp, which would give
        // the saved text the cloud's time and hide it for good. The bytes read before the time is checked and
        // after the stamp tell.
        const auto before = bytesOf(*path);
        // The time is checked after the bytes are read, and that order matters. A save between the
        // two changes the time and is caught here; with the order reversed, its text would already
        // be in the first reading and the comparison below would see no change.
        if (expected != -1 && FileSystemNativeExtensions::getModificationNanosQuiet(*path) != expected) {
            trace(here(), "setTimestamp(): " + *path + ": item changed");
            return false;
        }
        if (stampHook()) stampHook()(*path);
        if (!FileSystemNativeExtensions::setTimestamp(*path, cloudTimestamp)) {
            throw std::runtime_error("Cloud not set timestamps on file");
        }
        // Say the file held "A", an editor saved "B", and the stamp then gave "B" the cloud's
        // time. The second reading differs from "A", so the file gets a current time and still
        // counts as changed here. A file that could not be read beforehand is treated the same
        // way, as nothing proves it unchanged.
        if (!before || bytesOf(*path) != before) {
            markSavedNow(*path);
            trace(here(), "setTimestamp(): " + *path + ": saved while it was stamped");
            return false;
        }
        return true;
    } catch (const std::exception& e) {
        Error::reportError(api::API::t("Error") + ": " + api::API::t("Could not set timestamp") + "\n" + e.what(),
                           std::nullopt, here());
        log(std::string("setTimestamp(): An error occured: ") + e.what());
        return false;
    }
}

// With the extension ".drl", "Break.drl" becomes "Break-local.drl", then "Break-local-1.drl", then
// "Break-local-2.drl". The ending is cut off by length without being compared, so the name passed
// in must carry this store's extension.
std::string RemoteFileSystem::addLocalPostfix(const std::string& fileName) const {
    // The smaller of the two sizes keeps the subtraction from wrapping around when the name is
    // shorter than the extension; the base name is then empty.
    std::string name = fileName.substr(0, fileName.size() - std::min(fileName.size(), _fileExtension.size()));
    const std::string postfix = LOCAL_COPY_POSTFIX;
    std::unique_ptr<pcre2_match_data, decltype(&pcre2_match_data_free)> match(
        pcre2_match_data_create_from_pattern(localCopyPattern(), nullptr), &pcre2_match_data_free);
    // This comparison heeds case while the pattern does not: "Break-LOCAL-7.drl" becomes
    // "Break-local-8.drl", but "Break-LOCAL.drl" becomes "Break-LOCAL-local.drl".
    if (name.size() >= postfix.size() && name.compare(name.size() - postfix.size(), postfix.size(), postfix) == 0) {
        name += "-1";
    } else if (pcre2_match(localCopyPattern(), reinterpret_cast<PCRE2_SPTR>(name.data()), name.size(), 0, 0,
                           match.get(), nullptr) > 0) {
        // The first entry of the offset vector is where the match begins. Skipping the postfix and
        // one more character, the hyphen, leaves just the digits.
        const std::size_t at = pcre2_get_ovector_pointer(match.get())[0];
        const std::string digits = name.substr(at + postfix.size() + 1);
        // Digits beyond what a number holds count as the largest one.
        std::int64_t number = 0;
        // The limit is tested before multiplying, so the number cannot overflow. Stopping at
        // INT64_MAX - 1 leaves room for the 1 added below.
        for (const char c : digits) number = number > (INT64_MAX - 9) / 10 ? INT64_MAX - 1 : number * 10 + (c - '0');
        name = name.substr(0, at) + postfix + "-" + std::to_string(number + 1);
    } else {
        name += postfix;
    }
    return name + _fileExtension;
}

void RemoteFileSystem::resetCache(bool all) { _cache->resetCache("RFS reset request", all); }

// Dropping the listings alone would leave the stored ids in use. With the owner gone as well, the
// next initializeCloudBlocked asks the service again; the ids held in memory stay until then.
void RemoteFileSystem::resetAllCache() {
    resetCache(true);
    removeIdsCacheFromStore(_cloudParentFolder);
}

void RemoteFileSystem::resetFolder(const std::string& folderPath) { _cache->resetFolder(folderPath); }
void RemoteFileSystem::flushCache() { _cache->flush(); }

void RemoteFileSystem::resetFolderHolding(std::int64_t cloudId, bool folder) {
    _cache->resetFolderHolding(cloudId, folder);
}

void RemoteFileSystem::removeIdsCacheFromStore(const std::string& rootName) {
    const auto store = store::Store::get_instance();
    // This key is shared by the roots, so clearing the ids of one makes another fetch its folders
    // too at its next initialization.
    store->remove("cloud.root");
    store->remove("cloud." + rootName + ".root");
    store->remove("cloud." + rootName + ".owner");
}

void RemoteFileSystem::markOpened(const std::string& path) { _readyMade->markOpened(path); }

// `silent` holds back the alert and the report for a corrupt document only. Other errors are still
// reported, and both kinds are logged and give no text.
std::optional<std::string> RemoteFileSystem::loadXMLBlocked(const std::string& filePath, bool silent) {
    std::lock_guard lock(_mutationMutex);
    try {
        const auto path = localPath(filePath, true);
        if (!path) throw CorruptFile("Not a path inside the library", filePath, CorruptFile::NO_CONTENT);
        return DrillValidator::getContent(*path);
    } catch (const CorruptFile& e) {
        if (!silent) {
            // The placeholder is filled in after translation, so a translated text has to keep
            // "{value}" for the path to appear.
            const std::string message = Error::translated(std::string("{value} is empty or corrupt. Please send the file to ") +
                                                             SUPPORT_EMAIL + " for analysis.",
                                                         "10182");
            Error::addAlert(Error::translated("File Error", "10181"), StringUtil::findAndReplaceValue(message, filePath));
            Error::reportError(Error::translated("File Error", "10181") + ": " + e.what() + "\nFile content:\n" +
                                   e.reportContent(),
                               std::nullopt, here());
        }
        log(std::string("loadXMLBlocked(): An error occured: ") + e.what());
    } catch (const std::exception& e) {
        Error::reportError(api::API::t("Error") + ": " + api::API::t("Could not read XML") + "\n" + e.what(),
                           std::nullopt, here());
        log(std::string("loadXMLBlocked(): An error occured: ") + e.what());
    }
    return std::nullopt;
}

// The error-code forms do not throw on a file system error, so a path that cannot be examined
// counts as absent. A folder gives false as well.
bool RemoteFileSystem::doesFileExist(const std::string& filePath) {
    const auto path = localPath(filePath);
    std::error_code error;
    return path && std::filesystem::exists(*path, error) && !std::filesystem::is_directory(*path, error);
}

} // namespace utils
