/*
 * Runs open and save choosers through the dialog backend and reports the outcome as events. Each
 * request goes through show(), which allows one open dialog at a time and needs a running
 * application; the answer comes back to answered(), which writes the file for a save and then
 * dispatches select, cancel or an I/O error. After a selection, load() reads the chosen file and
 * reports completion through a later call.
 */
#include "platform/FileDialog.h"

#include "platform/Application.h"
#include "platform/AtomicFile.h"
#include "platform/IoErrorEvent.h"
#include "platform/Scheduler.h"

#include <glib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace platform {
namespace {

namespace fs = std::filesystem;

} // namespace

std::shared_ptr<FileDialog> FileDialog::create(std::string path) {
    // Shared ownership is required: show() and load() reach the object again through
    // weak_from_this(), and without an owner their results would be dropped.
    return std::shared_ptr<FileDialog>(new FileDialog(std::move(path)));
}

FileDialog::~FileDialog() { stopPumping(); }

bool FileDialog::browse(const std::vector<FileFilter>& filters) {
    dialog::Request request;
    request.startFolder = startFolder({});
    request.filters = filters;
    show(std::move(request));
    return true;
}

bool FileDialog::browseForOpen(const std::string& title, const std::string& startPath) {
    dialog::Request request;
    request.title = title;
    request.startFolder = startFolder(startPath);
    show(std::move(request));
    return true;
}

void FileDialog::saveBytes(std::string bytes, const std::string& suggestedName, const std::string& title) {
    dialog::Request request;
    request.kind = dialog::Request::Kind::Save;
    request.title = title;
    request.suggestedName = suggestedName;
    request.startFolder = startFolder({});
    request.bytes = bytes;
    // Kept here as well as in the request, because answered() writes the file from this copy.
    pendingBytes_ = std::move(bytes);
    show(std::move(request));
}

void FileDialog::show(dialog::Request request) {
    // Both checks come before any state changes in this method, so a throw leaves open_ and kind_
    // as they were.
    if (open_) throw std::logic_error("a dialog of this FileDialog is already open");
    Application* app = Application::current();
    if (!app) throw std::logic_error("file dialogs need a running application");
    open_ = true;
    kind_ = request.kind;
    std::weak_ptr<EventDispatcher> weak = weak_from_this();
    // The weak reference lets the dialog object be destroyed while the chooser is open; a late
    // answer then does nothing.
    DialogBackend::current().show(request, [weak](dialog::Answer answer) {
        if (auto self = std::static_pointer_cast<FileDialog>(weak.lock())) self->answered(answer);
    });
    app_ = app->weak_from_this();
    pump_ = app->addPassPump([] { DialogBackend::current().pump(); });
}

void FileDialog::stopPumping() {
    // Does nothing if the application is gone or the pump was already removed, so the destructor
    // can call it after answered() has.
    if (auto app = std::static_pointer_cast<Application>(app_.lock())) app->removePassPump(pump_);
    app_.reset();
}

void FileDialog::answered(const dialog::Answer& answer) {
    // Cleared before any event goes out, so a listener can open the next dialog from its handler.
    open_ = false;
    stopPumping();
    const std::string bytes = std::move(pendingBytes_);
    pendingBytes_.clear();
    // A failure names the file it concerns through failedPath() when the chooser named one; path() stays.
    failedPath_.clear();
    if (const auto* fail = std::get_if<dialog::Fail>(&answer)) {
        failedPath_ = fail->path;
        dispatchEvent(IoErrorEvent(IoErrorEvent::IO_ERROR, fail->reason));
        return;
    }
    const auto* accept = std::get_if<dialog::Accept>(&answer);
    // Neither a failure nor an accepted path means the user cancelled.
    if (!accept) {
        dispatchEvent(Event(Event::CANCEL));
        return;
    }
    if (kind_ == dialog::Request::Kind::Save) {
        // The chooser already confirmed any overwrite.
        const auto written = writeFileAtomic(accept->path, bytes);
        // On a failed write, path_ and data_ keep their earlier values.
        if (!written) {
            failedPath_ = accept->path;
            dispatchEvent(IoErrorEvent(IoErrorEvent::IO_ERROR, written.error));
            return;
        }
    }
    path_ = accept->path;
    // The old contents belong to the previous path; load() has to be called to fill them again.
    data_.clear();
    dispatchEvent(Event(Event::SELECT));
}

void FileDialog::load() {
    std::ifstream in(path_, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    // A file that cannot be opened leaves in failed without end of file. An empty file sets the
    // fail bit on bytes, not on in, so it loads as empty data.
    const bool ok = in.good() || in.eof();
    data_ = ok ? bytes.str() : std::string();
    const std::string error = ok ? std::string() : "Cannot read " + path_;
    std::weak_ptr<EventDispatcher> weak = weak_from_this();
    // The data is already in place when load() returns; only the event waits, so listeners added
    // right after the call still hear it.
    callLater(0, [weak, error] {
        auto self = weak.lock();
        if (!self) return;
        if (error.empty()) self->dispatchEvent(Event(Event::COMPLETE));
        else self->dispatchEvent(IoErrorEvent(IoErrorEvent::IO_ERROR, error));
    });
}

std::string FileDialog::name() const { return fs::path(path_).filename().string(); }

std::uint64_t FileDialog::size() const {
    std::error_code ec;
    const auto n = fs::file_size(path_, ec);
    // On an error file_size returns the largest value, not 0, so ec decides. An empty file gives 0
    // as well.
    return ec ? 0 : n;
}

bool FileDialog::exists() const {
    std::error_code ec;
    return !path_.empty() && fs::exists(path_, ec);
}

bool FileDialog::isDirectory() const {
    std::error_code ec;
    return !path_.empty() && fs::is_directory(path_, ec);
}

// Tries startPath, or path_ if that is empty: "/data/in/a.txt" gives "/data/in" if that folder
// exists. A bare "a.txt" that is no folder has no parent and falls through to the documents
// folder, then home.
std::string FileDialog::startFolder(const std::string& startPath) const {
    const std::string from = startPath.empty() ? path_ : startPath;
    std::error_code ec;
    if (!from.empty()) {
        if (fs::is_directory(from, ec)) return from;
        const auto parent = fs::path(from).parent_path();
        if (!parent.empty() && fs::is_directory(parent, ec)) return parent.string();
    }
    const char* documents = g_get_user_special_dir(G_USER_DIRECTORY_DOCUMENTS);
    // GLib owns both strings, so neither is freed; the documents folder may be null when none is
    // set.
    return documents ? documents : g_get_home_dir();
}

} // namespace platform
