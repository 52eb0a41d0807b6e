/*
 * Fetches drill and session XML from the cloud, and sends local folders and documents up to it. An
 * upload reads the file under _mutationMutex, releases the lock for the request, and takes it
 * again to journal the accepted result, asking canUpload each time because the file's state may
 * have changed in between. Failed uploads mostly drop the cache, so that later lookups do not rest
 * on a stale listing. Drill pictures can be made ahead by prepareUpload and are handed over
 * through a small queue shared by the whole process.
 */
#include "cloudclient/RemoteFileSystem.h"
#include "utils/CrashPoint.h"

#include "api/API.h"
#include "api/APIFormType.h"
#include "drill/DrillData.h"
#include "drill/XmlText.h"
#include "platform/Assets.h"
#include "utils/Base64.h"
#include "utils/Error.h"
#include "documents/DrillValidator.h"

#include <algorithm>
#include <deque>
#include <mutex>

namespace utils {

using platform::Json;
using platform::member;

namespace {

constexpr const char* kGenericDrillImage = "assets/img/filedialog_grid_file.png";

// A path without a slash comes back whole, and one that ends in a slash gives an empty name:
// "a/b.drl" gives "b.drl", "a/" gives "". createCloudFolder refuses the empty case.
std::string lastPart(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Only text is lowered, so end must be given in lower case: "A.DRL" matches ".drl", but nothing
// matches ".DRL".
bool endsWithCaseless(const std::string& text, const std::string& end) {
    if (text.size() < end.size()) return false;
    for (std::size_t i = 0; i < end.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[text.size() - end.size() + i])) != end[i]) return false;
    }
    return true;
}

// The downloaded text when it is a document with the expected root element: a body text or a JSON string, at most
// the document limit, parsing as XML.
std::optional<std::string> documentText(const Json& result, const char* rootElement) {
    if (!result.is_string()) return std::nullopt;
    const std::string text = result;
    // The size is checked before parsing, so an oversized reply never reaches the XML parser.
    if (text.empty() || text.size() > drill::xml::kMaxDocumentBytes) return std::nullopt;
    pugi::xml_document document;
    if (!document.load_buffer(text.data(), text.size())) return std::nullopt;
    // A document without a root element yields an empty name here and is refused as well. The
    // parsed tree serves only for this check; the caller gets the text exactly as it was
    // downloaded.
    if (std::string(document.document_element().name()) != rootElement) return std::nullopt;
    return text;
}

} // namespace

// ---- download

bool RemoteFileSystem::getCloudDrillXMLBlocked2(const std::string& filePath, std::int64_t cloudId,
                                                const TextCallback& callback) {
    return getCloudXMLBlocked(Kind::DRILL, filePath, cloudId, callback);
}

bool RemoteFileSystem::getCloudSessionXMLBlocked2(const std::string& filePath, std::int64_t cloudId,
                                                  const TextCallback& callback) {
    return getCloudXMLBlocked(Kind::SESSION, filePath, cloudId, callback);
}

// Returns false when a precondition fails and true once the request has been sent, even if the
// download then fails. The text, or nullopt for any failure, comes through the callback, which
// each path calls once.
bool RemoteFileSystem::getCloudXMLBlocked(Kind kind, const std::string& filePath, std::int64_t cloudId,
                                          const TextCallback& callback) {
    const std::string name = kind == Kind::DRILL ? "getCloudDrillXMLBlocked2(): " : "getCloudSessionXMLBlocked2(): ";
    const char* failure = !api::API::get_loggedIn() ? ": Not logged in"
                          : cloudParentFolderId == -1 ? ": No cloud parent folder"
                          : cloudId == -1             ? ": No cloud item"
                                                      : nullptr;
    if (failure) {
        trace(here(), name + filePath + failure);
        callback(std::nullopt);
        return false;
    }
    const auto& entity = kind == Kind::DRILL ? api::API::drills.getDrillXML : api::API::sessions.getSessionXML;
    const char* root = kind == Kind::DRILL ? "dril" : "session";
    send([&] { return entity.prepareAPIRequest("GET", std::to_string(cloudId))->goBlocked(); },
         [callback, root, name, filePath](const Json& result) {
             if (auto text = documentText(result, root)) return callback(text);
             // Never with the body: it is not a document and may be anything.
             Error::notifyCloudErrorOrReport(name + "not a document: " + filePath, false,
                                             member(result, "Request").is_string()
                                                 ? std::optional<std::string>(member(result, "Request").get<std::string>())
                                                 : std::nullopt,
                                             here());
             callback(std::nullopt);
         },
         [callback](const Json& result, int) {
             Error::notifyCloudErrorOrReportMessage3(result, here());
             callback(std::nullopt);
         });
    return true;
}

// ---- upload

bool RemoteFileSystem::uploadToCloudBlocked(const std::string& path, bool isFolder, std::int64_t parentFolderId,
                                            std::int64_t cloudId, const UploadCheck& canUpload,
                                            const UploadDone& onComplete) {
    if (!api::API::get_loggedIn()) {
        trace(here(), "uploadToCloudBlocked(): " + path + ": Not logged in");
        onComplete(false, -1);
        return false;
    }
    if (cloudParentFolderId == -1) {
        trace(here(), "uploadToCloudBlocked(): " + path + ": No parent cloud folder");
        // The cache is dropped here but not after the login check above, where it stays as it was.
        resetCache();
        onComplete(false, -1);
        return false;
    }
    // Tested before the extensions, so a folder named "x.drl" is still created as a folder.
    if (isFolder) return createCloudFolder(path, parentFolderId, canUpload, onComplete);
    if (endsWithCaseless(path, ".drl")) return uploadDrillBlocked(path, parentFolderId, cloudId, canUpload, onComplete);
    if (endsWithCaseless(path, ".ses")) return uploadSessionBlocked(path, parentFolderId, cloudId, canUpload, onComplete);
    return true;
}

bool RemoteFileSystem::createCloudFolder(const std::string& path, std::int64_t parentFolderId,
                                         const UploadCheck& canUpload, const UploadDone& onComplete) {
    const std::string name = lastPart(path);
    if (name.empty()) {
        trace(here(), "createCloudFolder(): no filename: ");
        onComplete(false, -1);
        return false;
    }
    const Json body{{"Name", name}, {"ParentFolderId", parentFolderId}};
    send([&] { return api::API::folders.createFolder.prepareAPIRequest("POST", std::nullopt, body)->goBlocked(); },
         [this, path, parentFolderId, canUpload, onComplete](const Json& reply) {
             const Json& data = member(reply, "Data");
             const auto id = integer(member(data, "Id"));
             // A success without an id counts as a failure too, because both the journal row and
             // the cache entry need the id.
             if (!isSuccess(reply) || !id) {
                 log("Parent folder doesn't exist for path: " + path + " @ " + std::to_string(parentFolderId));
                 Error::notifyCloudErrorOrReportMessage2(reply, here());
                 resetCache();
                 return onComplete(false, -1);
             }
             // Unlike the id, the creation time may be missing: it becomes -1 and the folder is
             // still journalled and cached.
             const std::int64_t created = integer(member(data, "CreationDateUnix")).value_or(-1);
             {
                 // The batch is declared after the lock and so is destroyed before it: the journal
                 // work ends while the mutex is still held.
                 std::lock_guard lock(_mutationMutex);
                 JournalBatch batch(_cloudDatabase.get(), false);
                 // When canUpload now says no, the row is skipped. The folder exists in the cloud
                 // all the same, so the cache entry is still made and success is still reported,
                 // as it is when the journal write fails.
                 if (canUpload(path, true) &&
                     !_cloudDatabase->addCloudAction2(path, true, UPLOADED, std::nullopt, created, *id, true)) {
                     log("createCloudFolder(): addCloudAction(): failed: " + path);
                 }
             }
             _cache->create(path, *id, created, true);
             onComplete(true, *id);
         },
         [this, onComplete](const Json& result, int) {
             Error::notifyCloudErrorOrReportMessage3(result, here());
             resetCache();
             onComplete(false, -1);
         });
    return true;
}

bool RemoteFileSystem::uploadDrillBlocked(const std::string& path, std::int64_t parentFolderId, std::int64_t cloudId,
                                          const UploadCheck& canUpload, const UploadDone& onComplete) {
    // The last argument counts the renames made so far. It starts at 0 here and grows only when
    // uploadDocumentBlocked calls itself.
    return uploadDocumentBlocked(Kind::DRILL, path, parentFolderId, cloudId, canUpload, onComplete, 0);
}

bool RemoteFileSystem::uploadSessionBlocked(const std::string& path, std::int64_t parentFolderId, std::int64_t cloudId,
                                            const UploadCheck& canUpload, const UploadDone& onComplete) {
    return uploadDocumentBlocked(Kind::SESSION, path, parentFolderId, cloudId, canUpload, onComplete, 0);
}

namespace {

// Prefers the thumbnail stored in the drill's text. A missing text, a missing thumbnail, or one
// that decodes to nothing gives the generic picture, and if that asset cannot be read the result
// is an empty string.
std::string imageOf(const std::optional<std::string>& text) {
    const auto thumbnail = text ? drill::DrillData::getFileThumbnailBase64(*text) : std::nullopt;
    if (auto bytes = Base64::decodeToByteArray(thumbnail); bytes && !bytes->empty()) {
        return std::string(bytes->begin(), bytes->end());
    }
    return platform::Assets::getBytes(kGenericDrillImage).value_or(std::string());
}

// Pictures made ahead by prepareUpload, by the text they were made of; each taken once, the last few kept.
constexpr std::size_t kImagesKept = 4;

// A static inside a function is built on first use, and C++ makes that step thread-safe, so the
// order in which files are initialised does not matter.
std::mutex& imagesMutex() {
    static std::mutex mutex;
    return mutex;
}

// Pairs of drill text and picture, oldest first. Callers must hold imagesMutex for as long as they
// use the reference.
std::deque<std::pair<std::string, std::string>>& imagesAhead() {
    static std::deque<std::pair<std::string, std::string>> kept;
    return kept;
}

} // namespace

// Does the slow part of an upload early: the picture is made here, so drillImage can later take it
// while uploadDocumentBlocked holds _mutationMutex. For files other than drills only the
// validator's own preparation runs.
void RemoteFileSystem::prepareUpload(const std::string& fullPath) {
    const auto text = DrillValidator::prepare(fullPath);
    if (!text || !endsWithCaseless(fullPath, ".drl")) return;
    // Made before the lock is taken, so decoding does not hold up a thread that only wants to
    // fetch a picture.
    auto image = imageOf(text);
    std::lock_guard lock(imagesMutex());
    auto& kept = imagesAhead();
    // With four pictures kept, a fifth pushes out the oldest. A drill whose picture was dropped
    // still uploads, since drillImage then makes it again.
    if (kept.size() == kImagesKept) kept.pop_front();
    kept.emplace_back(*text, std::move(image));
}

std::string RemoteFileSystem::drillImage(const std::optional<std::string>& text) const {
    if (text) {
        std::lock_guard lock(imagesMutex());
        auto& kept = imagesAhead();
        // The whole text is the key, so a drill edited after prepareUpload finds no match and gets
        // a picture made from its new text, never the old one.
        const auto it = std::find_if(kept.begin(), kept.end(), [&](const auto& k) { return k.first == *text; });
        if (it != kept.end()) {
            // Moved out before the erase, which destroys the entry and would take the picture with
            // it.
            std::string image = std::move(it->second);
            kept.erase(it);
            return image;
        }
    }
    return imageOf(text);
}

bool RemoteFileSystem::uploadDocumentBlocked(Kind kind, const std::string& path, std::int64_t parentFolderId,
                                             std::int64_t cloudId, const UploadCheck& canUpload,
                                             const UploadDone& onComplete, int renames) {
    const bool isDrill = kind == Kind::DRILL;
    const std::string prefix = isDrill ? "uploadDrillBlocked(): " : "uploadSessionBlocked(): ";
    const char* refusal = !api::API::get_loggedIn() ? ": Not logged in"
                          : parentFolderId == -1    ? ": No cloud folder"
                          : path.empty()            ? ": No filename given"
                                                    : nullptr;
    if (refusal) {
        trace(here(), prefix + path + refusal);
        // As in uploadToCloudBlocked, a missing login leaves the cache alone, while the other
        // refusals drop it.
        if (api::API::get_loggedIn()) resetCache();
        onComplete(false, -1);
        return false;
    }
    std::int64_t localTime = -1;
    std::optional<std::string> text;
    std::string image;
    {
        std::lock_guard lock(_mutationMutex);
        if (isDrill && !doesFileExist(path)) {
            resetCache();
            onComplete(false, -1);
            return false;
        }
        // Read before the text, so a write that slips in between the two without taking the mutex
        // leaves the older time in localTime. documentAccepted later hands this value to
        // setTimestamp.
        localTime = getModificationNanos(path);
        // A no from canUpload and a failed load both leave text empty and end in the same failure
        // just below.
        if (canUpload(path, false)) text = loadXMLBlocked(path, isDrill);
        if (isDrill) image = drillImage(text);
    }
    if (!text) {
        resetCache();
        onComplete(false, -1);
        return false;
    }
    const std::string fileName = lastPart(path);
    api::FileParts parts{std::make_shared<api::APIFileUploadBase>(isDrill ? "drillxml" : "sessionxml", fileName,
                                                                  "application/octet-stream", *text)};
    if (isDrill) {
        parts.push_back(std::make_shared<api::APIFileUploadBase>("image", fileName + ".png", "image/png", image));
    }
    const auto form = std::string(api::APIFormType::MULTIPART_FORMDATA);
    const auto start = [&] {
        // A new document needs its target folder, sent as folderId; an update names the existing
        // item by id and sends no folder.
        if (cloudId == -1) {
            const auto& entity = isDrill ? api::API::drills.createDrill : api::API::sessions.createSession;
            return entity.prepareAPIRequest("POST", std::nullopt, nullptr, form, parts, Json{{"folderId", parentFolderId}})
                ->goBlocked();
        }
        if (isDrill) return api::API::drills.updateDrill.prepareAPIRequest("PUT", std::to_string(cloudId), nullptr, form, parts)->goBlocked();
        return api::API::sessions.updateSession.prepareAPIRequest("POST", std::to_string(cloudId), nullptr, form, parts)
            ->goBlocked();
    };
    send(start,
         [=, this](const Json& reply) {
             if (isSuccess(reply)) {
                 return documentAccepted(kind, path, cloudId, localTime, reply, canUpload, onComplete);
             }
             // The order of the tests matters: sessionNameTaken drops the cache and sends a
             // request of its own, so it runs last, and only for a session with renames left.
             // Counting from 0, the limit allows that many renames and one more upload attempt
             // than that; with a limit of 3, attempts 0 to 2 may rename and attempt 3 may not.
             if (!isDrill && renames < MAX_SESSION_RENAMES && sessionNameTaken(parentFolderId, fileName)) {
                 log("Already exists file path: " + path + " (rename)");
                 const auto slash = path.rfind('/');
                 // Keeps the trailing slash so that the new name can be appended directly:
                 // "/S/a.ses" gives "/S/". A bare file name gives an empty folder.
                 const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
                 const std::string newName = addLocalPostfix(fileName);
                 if (onRename(path, newName)) {
                     // The nested call takes over onComplete and reports the final result, so this
                     // handler must return without calling it again. If onRename fails, control
                     // falls through to the ordinary failure report instead.
                     uploadDocumentBlocked(kind, folder + newName, parentFolderId, cloudId, canUpload, onComplete,
                                           renames + 1);
                     return;
                 }
             }
             if (isDrill) trace(here(), "uploadDrillBlocked(): failed: " + path);
             Error::notifyCloudErrorOrReportMessage2(reply, here());
             resetCache();
             // A refused drill update hands back the id it was given, as the item is already in
             // the cloud; other refusals give -1.
             onComplete(false, isDrill && cloudId != -1 ? cloudId : -1);
         },
         [=, this](const Json& result, int) {
             if (isDrill) trace(here(), "uploadDrillBlocked(): failed: " + path);
             Error::notifyCloudErrorOrReportMessage3(result, here());
             resetCache();
             onComplete(false, -1);
         });
    return true;
}

// A refused session is renamed only when a fresh listing of its folder shows a session of that name, any case.
bool RemoteFileSystem::sessionNameTaken(std::int64_t folderId, const std::string& fileName) {
    resetCache();
    const auto lower = [](std::string text) {
        for (auto& c : text) c = char(std::tolower(static_cast<unsigned char>(c)));
        return text;
    };
    bool taken = false;
    send([&] { return api::API::folders.getFolderContent.prepareAPIRequest("GET", std::to_string(folderId))->goBlocked(); },
         [&](const Json& reply) {
             const Json& sessions = member(member(reply, "Data"), "Sessions");
             if (!isSuccess(reply) || !sessions.is_array()) return;
             for (const auto& session : sessions) {
                 const Json* name = &member(session, "SessionName");
                 if (name->is_null()) name = &member(session, "Title");
                 // Names in the listing are compared with ".ses" added, as fileName carries the
                 // extension: "Run 1" in the cloud matches a local "RUN 1.ses". Once true, taken
                 // stays true for the rest of the list.
                 taken = taken || (name->is_string() && lower(name->get<std::string>() + ".ses") == lower(fileName));
             }
         },
         [](const Json&, int) {});
    return taken;
}

void RemoteFileSystem::documentAccepted(Kind kind, const std::string& path, std::int64_t cloudId,
                                        std::int64_t localTime, const Json& reply, const UploadCheck& canUpload,
                                        const UploadDone& onComplete) {
    const bool isDrill = kind == Kind::DRILL;
    const bool created = cloudId == -1;
    const Json& data = member(reply, "Data");
    // For an update the known id is used and any id in the reply is ignored. For a new item a
    // missing id becomes -1, which the check below rejects together with zero.
    const std::int64_t id = created ? integer(member(data, "Id")).value_or(-1) : cloudId;
    // A missing time becomes -1. That is accepted for a new item, which its id already proves to
    // be stored, but not for an update.
    const std::int64_t cloudTime = integer(member(data, created ? "CreationDateUnix" : "LastModifiedDateUnix")).value_or(-1);
    const std::string prefix = isDrill ? "uploadDrillBlocked(): " : "uploadSessionBlocked(): ";
    if (created && id <= 0) {
        // A success without the new item's id cannot be journalled: the upload counts as failed and is retried.
        log(prefix + "no cloud id in the reply: failed: " + path);
        resetCache();
        onComplete(false, -1);
        return;
    }
    if (!created && cloudTime == -1) {
        // Nor does an update answered without the cloud's new time show that the text was stored: journalled as
        // uploaded, the edit would be replaced by the cloud's older text at the next change there.
        log(prefix + "no cloud time in the reply: failed: " + path);
        resetCache();
        // The item still exists in the cloud under this id, so the id goes back with the failure,
        // whereas a failed creation has none to give.
        onComplete(false, cloudId);
        return;
    }
    VELLORA_CRASH_POINT("upload-accepted");
    {
        std::lock_guard lock(_mutationMutex);
        JournalBatch batch(_cloudDatabase.get(), false);
        // Asked again because the mutex was free during the request and the file may have changed.
        // On a no, neither the journal nor the timestamp is touched, yet the upload still counts
        // as done because the cloud has the text.
        if (canUpload(path, false)) {
            if (!_cloudDatabase->addCloudAction2(path, false, UPLOADED, std::nullopt, cloudTime, id, true)) {
                log((created ? prefix : std::string(isDrill ? "uploadDrill(): " : "uploadSession(): ")) +
                    "addCloudAction(): failed: " + path);
            }
            // Without a valid local time no timestamp is set. This and a failed setTimestamp are
            // only logged; the journal row stands and success is still reported.
            if (localTime == -1) {
                log(prefix + "invalid timestamp: failed: " + path);
            } else if (!setTimestamp(path, localTime, cloudTime)) {
                log(prefix + "timestamp: failed to set timestamp: " + path);
            }
        }
    }
    // Only a new item needs a cache entry created. The call comes after the locked block, so the
    // mutex is not held while the cache and the caller's callback run.
    if (created) _cache->create(path, id, cloudTime, false);
    onComplete(true, id);
}

} // namespace utils
