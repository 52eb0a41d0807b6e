#include "api/APIFileUpload.h"

#include "api/MimeTypes.h"
#include "platform/Scheduler.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace api {

APIFileUpload::APIFileUpload(std::string fieldName, const std::filesystem::path& file, std::string bytes)
    : APIFileUploadBase(std::move(fieldName), file.filename().string(), getMimeType(file), std::move(bytes)) {}

std::string APIFileUpload::getMimeType(const std::filesystem::path& file) {
    std::string extension = file.extension().string();
    if (!extension.empty()) extension.erase(0, 1);
    return std::string(mime::typeOfExtension(extension));
}

namespace {

// A regular file of at most `limit` bytes; the error text otherwise. Non-blocking open: a FIFO without a writer
// must not hang the open before the type is seen.
std::optional<std::string> readLimited(const std::filesystem::path& file, std::uintmax_t limit, std::string& bytes) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return "Could not read " + file.string() + ": " + std::strerror(errno);
    struct stat info {};
    std::optional<std::string> error;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        error = "Not a regular file: " + file.string();
    } else {
        char buffer[65536];
        while (!error) {
            const std::uintmax_t room = limit + 1 - bytes.size();
            const ssize_t got = ::read(fd, buffer, std::size_t(std::min<std::uintmax_t>(sizeof buffer, room)));
            if (got < 0 && errno == EINTR) continue;
            if (got < 0) error = "Could not read " + file.string() + ": " + std::strerror(errno);
            else if (got == 0) break;
            else bytes.append(buffer, std::size_t(got));
            if (bytes.size() > limit) error = "Larger than " + std::to_string(limit) + " bytes: " + file.string();
        }
    }
    ::close(fd);
    return error;
}

} // namespace

void APIFileUpload::readFile(std::string fieldName, std::filesystem::path file, Ready ready, Failed failed,
                             std::optional<std::uintmax_t> limit) {
    if (limit) {
        std::string bytes;
        if (auto error = readLimited(file, *limit, bytes)) {
            platform::postToMainThread([failed = std::move(failed), error = std::move(*error)] { failed(error); });
            return;
        }
        auto part = std::make_shared<APIFileUpload>(std::move(fieldName), file, std::move(bytes));
        platform::postToMainThread([ready = std::move(ready), part] { ready(part); });
        return;
    }
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    if (in) bytes << in.rdbuf();
    if (!in || in.bad()) {
        platform::postToMainThread([failed = std::move(failed), error = "Could not read " + file.string()] { failed(error); });
        return;
    }
    auto part = std::make_shared<APIFileUpload>(std::move(fieldName), file, bytes.str());
    platform::postToMainThread([ready = std::move(ready), part] { ready(part); });
}

} // namespace api
