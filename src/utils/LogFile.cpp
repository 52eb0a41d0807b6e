#include "utils/LogFile.h"

#include "settings/ApplicationSettings.h"
#include "utils/SafePath.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <map>
#include <mutex>
#include <stdexcept>

namespace utils {
namespace {

std::mutex& lockFor(const std::string& name) {
    static std::mutex registry;
    static std::map<std::string, std::mutex> locks;
    std::lock_guard guard(registry);
    return locks[name];
}

bool writeAll(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace

bool LogFile::append(const std::string& name, const std::string& line) {
    if (!SafePath::isValidSegment(name)) throw std::invalid_argument("Not a log file name: " + name);
    std::string path;
    try {
        path = settings::ApplicationSettings::get_LIBRARY_PATH() + "/" + name;
    } catch (const std::exception&) {
        return false;
    }
    const std::string bytes = line + "\n";
    std::lock_guard lock(lockFor(name));
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    const bool ok = writeAll(fd, bytes);
    ::close(fd);
    return ok;
}

std::string LogFile::localDateTime() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return text;
}

} // namespace utils
