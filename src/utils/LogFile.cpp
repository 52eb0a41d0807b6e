/*
 * Appends lines to named logs in the library folder and cuts a log that has grown too big back to
 * its newest part. append and truncate both hand the cutting to keepTail, each while holding the
 * mutex that lockFor keeps for that file name. append takes its sizes from the limits table, which
 * has a mutex of its own, while truncate gets them from its caller. Failures of the file system
 * are reported through return values and traces, not thrown to the caller.
 */
#include "utils/LogFile.h"

#include "settings/ApplicationSettings.h"
#include "utils/SafePath.h"

#include "platform/Clock.h"
#include "platform/Trace.h"
#include "utils/SyncClock.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <algorithm>
#include <cstdint>
#include <ctime>
#include <map>
#include <mutex>
#include <stdexcept>

namespace utils {
namespace {

// Entries are never removed and a map does not move its nodes, so the reference stays valid after
// the registry lock is gone, even while other names are added.
std::mutex& lockFor(const std::string& name) {
    static std::mutex registry;
    static std::map<std::string, std::mutex> locks;
    std::lock_guard guard(registry);
    return locks[name];
}

// write may take only part of the bytes, so the loop goes on from where it stopped. An interrupted
// call is repeated; a result of 0 counts as failure, or the loop could spin without progress.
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

constexpr std::int64_t kMegabyte = 1 << 20;

std::optional<std::int64_t> fileSize(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return std::nullopt;
    return static_cast<std::int64_t>(info.st_size);
}

// Keeps the file's last keep bytes; `wholeLines`: only the whole lines among them, so that a cut made while the
// program writes starts at a line. The kept bytes are written over the file's start and the rest cut off: a
// truncation to nothing and a rewrite would free and take again every block of the file.
void keepTail(const std::string& path, std::int64_t size, std::int64_t keep, bool wholeLines) {
    const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) throw std::runtime_error("cannot open the file");
    // Closes the descriptor on every way out, the throws below included.
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    // keep must lie between 0 and size, since reading starts at size - keep; callers cap it with
    // std::min. The whole tail is held in memory, up to 25 MB for "fssp.log" at its usual limit.
    std::string tail(static_cast<std::size_t>(keep), '\0');
    std::size_t got = 0;
    while (got < tail.size()) {
        const ssize_t n = ::pread(fd, tail.data() + got, tail.size() - got, off_t(size - keep) + off_t(got));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) throw std::runtime_error("cannot read the file");
        // The file ended before the given size: the tail shrinks to what was really read.
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    tail.resize(got);
    std::size_t start = 0;
    // The first kept byte usually falls inside a line, so everything through the first line break
    // goes. A tail of "cd\nef\n" gives start 3 and leaves "ef\n"; a tail without a line break
    // leaves the file empty. With keep equal to size the tail begins at the file's own start and
    // nothing is skipped.
    if (wholeLines && keep < size) {
        const auto newline = tail.find('\n');
        start = newline == std::string::npos ? tail.size() : newline + 1;
    }
    std::size_t done = start;
    while (done < tail.size()) {
        // Byte start of the tail lands at offset 0. The tail was read completely beforehand, so
        // overwriting the file's start cannot destroy bytes still to be copied.
        const ssize_t n = ::pwrite(fd, tail.data() + done, tail.size() - done, off_t(done - start));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) throw std::runtime_error("cannot write the file");
        done += static_cast<std::size_t>(n);
    }
    // Comes last: until here the old bytes still follow the kept ones.
    if (::ftruncate(fd, off_t(tail.size() - start)) != 0) throw std::runtime_error("cannot write the file");
}

std::mutex& limitsMutex() {
    static std::mutex mutex;
    return mutex;
}

// Callers hold limitsMutex for as long as they use the returned reference.
std::map<std::string, LogFile::Limit>& limits() {
    // The sizes the start-up trims the logs to; every other log of the library is held to the common one.
    static std::map<std::string, LogFile::Limit> table{{"fssp.log", {50 * kMegabyte, 25 * kMegabyte}}};
    return table;
}

} // namespace

LogFile::Limit LogFile::limitOf(const std::string& name) {
    std::lock_guard lock(limitsMutex());
    const auto it = limits().find(name);
    // Returned by value, so the caller can use it after the mutex is released.
    return it != limits().end() ? it->second : Limit{10 * kMegabyte, 5 * kMegabyte};
}

void LogFile::setLimit(const std::string& name, std::optional<Limit> limit) {
    std::lock_guard lock(limitsMutex());
    // Without a limit, "fssp.log" gets its starting entry back, while another name loses its entry
    // and so falls to the default in limitOf.
    if (limit) limits()[name] = *limit;
    else if (name == "fssp.log") limits()[name] = {50 * kMegabyte, 25 * kMegabyte};
    else limits().erase(name);
}

bool LogFile::append(const std::string& name, const std::string& line) {
    // Checked before the path is built, so a name with a separator or ".." cannot lead out of the
    // library folder.
    if (!SafePath::isValidSegment(name)) throw std::invalid_argument("Not a log file name: " + name);
    std::string path;
    try {
        path = settings::ApplicationSettings::get_LIBRARY_PATH() + "/" + name;
    } catch (const std::exception&) {
        return false;
    }
    const std::string bytes = line + "\n";
    // Held through the cut below as well. Otherwise another thread could append between the size
    // reading and the cut, and its line would be lost.
    std::lock_guard lock(lockFor(name));
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    const bool ok = writeAll(fd, bytes);
    struct stat info {};
    const bool sized = ::fstat(fd, &info) == 0;
    ::close(fd);
    // Cut back as the start-up does, while the program runs: a log never grows past its limit, whatever writes it.
    if (ok && sized) {
        // limitsMutex is taken here inside the file's lock; setLimit takes it alone, so the two
        // cannot deadlock.
        const Limit limit = limitOf(name);
        if (info.st_size >= limit.limitBytes) {
            try {
                keepTail(path, info.st_size, std::min<std::int64_t>(info.st_size, limit.keepBytes), true);
            } catch (const std::exception& e) {
                // The line is already written by now, so a failed cut is only traced and the
                // result stays true.
                platform::trace("LogFile::append(): " + path + ": cannot cut it back: " + e.what());
            }
        }
    }
    return ok;
}

std::string LogFile::localDateTime() {
    // Read from SyncClock, so the stamps follow a simulated clock when one is installed.
    const std::time_t now = std::time_t(SyncClock::get().nowSeconds());
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return text;
}

std::optional<std::string> LogFile::truncate(const std::string& fileName, int limitMB, int keepMB) {
    std::string path;
    try {
        path = settings::ApplicationSettings::get_LIBRARY_PATH() + "/" + fileName;
        if (::access(path.c_str(), F_OK) != 0) {
            platform::trace("truncateLog(): file does not exist: " + path);
            return path;
        }
        const auto size = fileSize(path);
        if (!size) {
            platform::trace("truncateLog(): " + path + ": no file stat");
            return path;
        }
        // kMegabyte is 64-bit, so the product is not computed in int. The limit itself already
        // triggers the cut: 10 MB means 10485760 bytes or more.
        const std::int64_t limit = limitMB * kMegabyte;
        if (*size < limit) {
            platform::trace("truncateLog(): " + path + ": smaller than " + std::to_string(limitMB) + " MB / " +
                            std::to_string(*size) + " Bytes");
            return path;
        }
        std::lock_guard lock(lockFor(fileName));
        const double started = platform::Clock::msSinceStart() / 1000.0;
        platform::trace("truncateLog(): " + path + ": larger than or as big as " + std::to_string(limitMB) +
                        " MB / " + std::to_string(*size) + " Bytes");
        // Keeps exactly the last keepMB megabytes, so the file may then begin in the middle of a
        // line. A keepMB above the file's size keeps everything.
        keepTail(path, *size, std::min<std::int64_t>(*size, keepMB * kMegabyte), false);
        // -1 in the trace stands for a size that could not be read after the cut.
        const std::int64_t newSize = fileSize(path).value_or(-1);
        const double finished = platform::Clock::msSinceStart() / 1000.0;
        platform::trace("truncateLog(): " + path + ": truncated to " + std::to_string(keepMB) + " MB /" +
                        std::to_string(newSize) + " Bytes / " + std::to_string(finished - started) + "s)");
        return path;
    } catch (const std::exception& e) {
        platform::trace("truncateLog(): " + path + ": an error occurred: " + e.what());
        return std::nullopt;
    }
}

} // namespace utils
