/*
 * Writes text reports for errors that escape the application, by two routes. An uncaught error
 * event reaches handleError, which builds a scrubbed report, runs one hook, writes a numbered file
 * and runs a second hook. A fatal signal goes to a handler that works from buffers filled when the
 * kit was activated. Those buffers, the saved signal actions and the alternate stack belong to the
 * process, not to one kit. setActive turns both routes on or off, and the destructor turns them
 * off.
 */
#include "platform/CrashKit.h"

#include "platform/Application.h"
#include "platform/AtomicFile.h"
#include "platform/SystemInfo.h"
#include "platform/UncaughtErrorEvent.h"

#include <csignal>
#include <cstring>
#include <ctime>
#include <execinfo.h>
#include <fcntl.h>
#include <filesystem>
#include <glib.h>
#include <iostream>
#include <sys/stat.h>
#include <sys/utsname.h>
#include <thread>
#include <unistd.h>

namespace platform {
namespace {

namespace fs = std::filesystem;

std::string g_dataFolder;

// ---- fatal signals: everything the handler touches is prepared before it can run ----

constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr int kSignalCount = sizeof kFatalSignals / sizeof kFatalSignals[0];

// Fixed buffers in static storage, because the handler may run with a damaged heap and must not
// allocate. The previous actions and stack are what install found, kept so that removal can put
// them back.
struct FatalState {
    char path[4096] = {};
    char header[1024] = {};
    struct sigaction previous[kSignalCount] = {};
    stack_t previousStack{};
    bool installed = false;
};
FatalState g_fatal;
// Set by the first fatal signal and not cleared again, so a second one, from the handler itself or
// another thread, cannot truncate the report being written.
std::atomic<bool> g_inFatal{false};
// Room for the handler when the normal stack is used up, as after runaway recursion.
std::unique_ptr<char[]> g_altStack;
constexpr std::size_t kAltStackSize = 64 * 1024;

// write may take only part of the text, so the loop continues from where it stopped. An error or a
// zero result drops the rest.
void writeText(int fd, const char* text) {
    std::size_t len = std::strlen(text);
    while (len > 0) {
        const ssize_t n = ::write(fd, text, len);
        if (n <= 0) return;
        text += n;
        len -= static_cast<std::size_t>(n);
    }
}

const char* signalName(int sig) {
    switch (sig) {
    case SIGSEGV: return "SIGSEGV";
    case SIGBUS: return "SIGBUS";
    case SIGFPE: return "SIGFPE";
    case SIGILL: return "SIGILL";
    case SIGABRT: return "SIGABRT";
    }
    return "signal";
}

// Async-signal-safe: open, write, backtrace_symbols_fd (backtrace is warmed up at install).
void onFatalSignal(int sig) {
    // exchange returns the old value, so one caller gets in and later ones go straight to raise.
    if (!g_inFatal.exchange(true)) {
        const int fd = ::open(g_fatal.path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (fd >= 0) {
            writeText(fd, g_fatal.header);
            writeText(fd, "Signal: ");
            writeText(fd, signalName(sig));
            writeText(fd, "\nStack:\n");
            void* frames[128];
            ::backtrace_symbols_fd(frames, ::backtrace(frames, 128), fd);
            ::close(fd);
        }
    }
    // SA_RESETHAND restored the default action; the re-raised signal ends the process once we return.
    ::raise(sig);
}

void installFatalHandlers(const std::string& path, const std::string& runId) {
    // Both texts are refreshed even when the handlers are already in place, so the fatal file
    // carries the run id of the kit activated last. snprintf cuts overlong text and still
    // terminates it.
    std::snprintf(g_fatal.path, sizeof g_fatal.path, "%s", path.c_str());
    std::snprintf(g_fatal.header, sizeof g_fatal.header, "Run id: %s\n", runId.c_str());
    if (g_fatal.installed) return;
    void* warm[2];
    ::backtrace(warm, 2); // loads the unwinder now, not inside the handler
    g_altStack = std::make_unique<char[]>(kAltStackSize);
    stack_t alt{};
    // The array must outlive the registration, which is why a global owns it. sigaltstack applies
    // to the calling thread alone.
    alt.ss_sp = g_altStack.get();
    alt.ss_size = kAltStackSize;
    ::sigaltstack(&alt, &g_fatal.previousStack);
    struct sigaction action {};
    action.sa_handler = onFatalSignal;
    action.sa_flags = SA_RESETHAND | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (int i = 0; i < kSignalCount; ++i) ::sigaction(kFatalSignals[i], &action, &g_fatal.previous[i]);
    g_fatal.installed = true;
}

void removeFatalHandlers() {
    if (!g_fatal.installed) return;
    // The actions go back before the stack does, so this handler is no longer installed when its
    // stack is withdrawn.
    for (int i = 0; i < kSignalCount; ++i) ::sigaction(kFatalSignals[i], &g_fatal.previous[i], nullptr);
    ::sigaltstack(&g_fatal.previousStack, nullptr);
    g_fatal.installed = false;
}

// ---- report text ----

std::string localTime(std::chrono::system_clock::time_point t, const char* format) {
    const std::time_t tt = std::chrono::system_clock::to_time_t(t);
    std::tm tm{};
    ::localtime_r(&tt, &tm);
    char buf[64];
    std::strftime(buf, sizeof buf, format, &tm);
    return buf;
}

std::string systemBlock() {
    utsname u{};
    ::uname(&u);
    std::string s = "System\n";
    s += "OS: " + SystemInfo::osVersionText() + "\n";
    s += std::string("Kernel: ") + u.sysname + " " + u.release + " " + u.version + " " + u.machine + "\n";
    s += "Memory: " + SystemInfo::memoryText() + "\n";
    s += "CPU: " + SystemInfo::cpuModel() + " (" + std::to_string(std::thread::hardware_concurrency()) +
         " threads)\n";
    s += "Video: " + SystemInfo::videoText() + "\n\n";
    return s;
}

std::string executableName() {
    std::error_code ec;
    // The link names the running binary. When it cannot be read, the name becomes "unknown" and
    // the report goes on.
    const auto exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string("unknown") : exe.filename().string();
}

// Query strings and bearer tokens may carry secrets; a report never does.
std::string scrubSecrets(std::string text) {
    // From each "://" the address runs to the next blank, quote or angle bracket, and everything
    // from its first question mark to that end is erased. A question mark beyond the end belongs
    // to other text and stays.
    for (std::size_t at = text.find("://"); at != std::string::npos; at = text.find("://", at + 3)) {
        const auto end = text.find_first_of(" \t\r\n\"'<>", at);
        const auto query = text.find('?', at);
        if (query != std::string::npos && query < end) text.erase(query, end == std::string::npos ? end : end - query);
    }
    for (const char* scheme : {"Bearer ", "bearer "}) {
        // "Bearer abc x" becomes "Bearer [removed] x". The replacement does not contain the scheme
        // word, so searching on from the next character comes to an end.
        for (std::size_t at = text.find(scheme); at != std::string::npos; at = text.find(scheme, at + 1)) {
            const auto start = at + std::strlen(scheme);
            const auto end = text.find_first_of(" \t\r\n\"'", start);
            text.replace(start, end == std::string::npos ? std::string::npos : end - start, "[removed]");
        }
    }
    return text;
}

} // namespace

CrashKit::CrashKit(std::string runIdPrefix, std::string folder, bool closeOnCrash, bool collectSystemData,
                   Hook customData, Hook postCrash)
    : folder_(std::move(folder)), closeOnCrash_(closeOnCrash), collectSystemData_(collectSystemData),
      customData_(std::move(customData)), postCrash_(std::move(postCrash)),
      startTime_(std::chrono::system_clock::now()), startClock_(std::chrono::steady_clock::now()) {
    // Fixed at construction and used at the start of each file name, so the files of one run sort
    // together.
    runId_ = std::move(runIdPrefix) + localTime(startTime_, "%Y-%m-%d_%H'%M'%S");
}

CrashKit::~CrashKit() { setActive(false); }

// The stage's "uncaughtError" events: recorded, stopped and marked handled so the loop runs on.
void CrashKit::listen(bool on) {
    // The earlier listener goes first, so repeated calls do not record an error twice. The weak
    // reference skips a stage that is already gone.
    if (auto stage = stage_.lock()) stage->removeEventListener(UncaughtErrorEvent::UNCAUGHT_ERROR, {this, "crashKit"});
    stage_.reset();
    Application* app = Application::current();
    if (!on || !app) return;
    stage_ = app->stage().weak_from_this();
    app->stage().addEventListener(UncaughtErrorEvent::UNCAUGHT_ERROR,
                                  listener(this, "crashKit", [this](UncaughtErrorEvent& e) {
                                      e.stopImmediatePropagation();
                                      e.preventDefault();
                                      handleError(e.error.message, e.error.stack);
                                      // Exit comes after handleError, so closing does not cut the
                                      // crash file or the hooks short.
                                      if (closeOnCrash_)
                                          if (Application* current = Application::current()) current->exit(1);
                                  }));
}

void CrashKit::setDataFolder(const std::string& folder) { g_dataFolder = folder; }

// Worked out on each call, so a data folder set after construction still counts. The kit's own
// folder wins, then the data folder, then the user data directory with the executable's name.
std::string CrashKit::crashFolder() const {
    if (!folder_.empty()) return folder_;
    const std::string base = g_dataFolder.empty() ? std::string(g_get_user_data_dir()) + "/" + executableName()
                                                  : g_dataFolder;
    return base + "/Crashes";
}

void CrashKit::setActive(bool active) {
    if (active == active_) return;
    active_ = active;
    listen(active);
    if (!active) {
        removeFatalHandlers();
        return;
    }
    // The signal handler opens a file but makes no directories, so the folder has to exist
    // beforehand. The fatal path is fixed here and does not follow a later setDataFolder until the
    // next activation.
    ensureFolder();
    installFatalHandlers(crashFolder() + "/" + runId_ + "-fatal.txt", runId_);
}

void CrashKit::ensureFolder() const {
    const std::string folder = crashFolder();
    std::error_code ec;
    // create_directories returns true only when it made the folder, so the permissions of an
    // existing one are left alone.
    if (fs::create_directories(folder, ec)) ::chmod(folder.c_str(), 0700);
}

void CrashKit::handleError(const std::string& message, const std::string& stack) {
    // An error that arrives while a report is being made, for example from a hook, goes to stderr
    // only. Without this, a failing hook could recurse and overwrite report_.
    if (handling_.exchange(true)) {
        std::cerr << "CrashKit: error while handling a crash: " << scrubSecrets(message) << std::endl;
        return;
    }
    // Stored before the hooks run, because they read it through reportText(). customData runs
    // ahead of the file write and postCrash after it.
    report_ = buildReport(message, stack);
    runHook(customData_, "customData");
    writeCrashFile();
    runHook(postCrash_, "postCrash");
    handling_ = false;
}

std::string CrashKit::buildReport(const std::string& message, const std::string& stack) const {
    const auto now = std::chrono::system_clock::now();
    // Taken from the steady clock, so setting the system time during the run does not distort the
    // duration.
    const auto sinceStart =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - startClock_);
    std::string r = collectSystemData_ ? systemBlock() : std::string();
    r += "Session\nFile: " + Application::meta("file").value_or(executableName()) +
         "\nPackage: " + Application::meta("packageName").value_or("") +
         "\nVersion: " + Application::meta("version").value_or("") + "\nRun id: " + runId_ +
         "\nStart time: " + localTime(startTime_, "%Y-%m-%d %H:%M:%S") + "\n\n";
    r += "Crash\nCrash time: " + localTime(now, "%Y-%m-%d %H:%M:%S") +
         "\nTime since start: " + std::to_string(sinceStart.count()) + " ms\nError: " + message +
         "\nStack:" + stack + "\n";
    // Scrubbing the finished text covers the message, the stack and the metadata in one pass.
    return scrubSecrets(r);
}

// A hook's exception stops here. If it escaped, handling_ would stay set and later errors would
// get no file.
void CrashKit::runHook(const Hook& hook, const char* name) {
    if (!hook) return;
    try {
        hook(*this);
    } catch (const std::exception& e) {
        std::cerr << "CrashKit: " << name << " failed: " << scrubSecrets(e.what()) << std::endl;
    } catch (...) {
        std::cerr << "CrashKit: " << name << " failed" << std::endl;
    }
}

void CrashKit::writeCrashFile() {
    ++crashCount_;
    // Crashes 1 to 50 get a file each. Later ones rewrite file 50 with the report of crash 50 plus
    // a count, so crash 53 adds "Further crashes in this run: 3".
    const int n = std::min(crashCount_, kMaxFilesPerRun);
    std::string text = report_;
    if (crashCount_ > kMaxFilesPerRun)
        text = lastFileReport_ + "\nFurther crashes in this run: " + std::to_string(crashCount_ - kMaxFilesPerRun) +
               "\n";
    else if (crashCount_ == kMaxFilesPerRun)
        lastFileReport_ = report_;
    ensureFolder();
    const std::string path = crashFolder() + "/" + runId_ + "-" + std::to_string(n) + ".txt";
    const auto written = writeFileAtomic(path, text, {.keepMode = false, .mode = 0600});
    if (!written) std::cerr << "CrashKit: " << written.error << std::endl;
}

} // namespace platform
