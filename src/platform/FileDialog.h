#pragma once

#include "platform/DialogBackend.h"
#include "platform/EventDispatcher.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

// A file chosen through the system's open or save dialog. Events, always from a later pass: "select" (a file was
// chosen; for saveBytes it has been written), "cancel", "complete" after load(), and IoErrorEvent "ioError".
// One dialog per object at a time. Main thread.
class FileDialog : public EventDispatcher {
public:
    // path: the file this object points at, where the next dialog starts.
    static std::shared_ptr<FileDialog> create(std::string path = {});
    ~FileDialog() override;

    // The open dialog; true when it could be shown. Throws std::logic_error while a dialog is open or when no
    // application runs.
    bool browse(const std::vector<FileFilter>& filters = {});
    // startPath: a folder, or a file whose folder to start in; empty = this object's path, else Documents.
    bool browseForOpen(const std::string& title, const std::string& startPath = {});
    // The save dialog (no type filter); on accept the bytes are written atomically to the chosen path.
    void saveBytes(std::string bytes, const std::string& suggestedName, const std::string& title = {});
    // Reads the chosen file into data() now; "complete" or "ioError" follows.
    void load();
    bool isOpen() const { return open_; }

    const std::string& path() const { return path_; }
    // The file the last answer's "ioError" concerns (a failed write, or the location a failing chooser named);
    // empty when it named none. A failure leaves path() as it was.
    const std::string& failedPath() const { return failedPath_; }
    std::string name() const;
    std::uint64_t size() const;
    bool exists() const;
    bool isDirectory() const;
    const std::string& data() const { return data_; }

protected:
    explicit FileDialog(std::string path) : path_(std::move(path)) {}

private:
    void show(dialog::Request request);
    void answered(const dialog::Answer& answer);
    void stopPumping();
    std::string startFolder(const std::string& startPath) const;

    std::string path_;
    std::string failedPath_;
    std::string data_;
    std::string pendingBytes_;
    dialog::Request::Kind kind_ = dialog::Request::Kind::Open;
    bool open_ = false;
    // While open, the toolkit gets a turn on every pass of the application's loop.
    std::weak_ptr<EventDispatcher> app_;
    uint64_t pump_ = 0;
};

} // namespace platform
