/*
 * Reads drill and session files, repairs attributes the program can't use and, where asked, writes
 * the repaired text back. Reading goes through readAndRepair, which checks the extension, loads
 * the file, and then either takes a repair made ahead by prepare or parses and repairs the text
 * now. getContent and renameSession pass the identity taken at reading to replaceIfUnchanged, so a
 * file changed in between is not overwritten. Repairs made ahead sit in one small queue shared
 * between threads under preparedMutex. Paths are normalised first, because the queue finds its
 * entries by path.
 */
#include "documents/DrillValidator.h"

#include "drill/Printer.h"
#include "drill/ToolDefaults.h"
#include "drill/XmlText.h"
#include "platform/AtomicFile.h"
#include "platform/Numbers.h"
#include "platform/Trace.h"
#include "platform/Xml.h"
#include "documents/CorruptFile.h"
#include "utils/CrashPoint.h"
#include "documents/FileIdentity.h"
#include "utils/FileLock.h"
#include "utils/SessionDurations.h"
#include "utils/TextScan.h"
#include "utils/XmlUtils.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <deque>
#include <mutex>
#include <optional>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace utils {
namespace {

// The text and the identity come from the same open descriptor, so they describe one file even if
// the path is replaced during the read.
struct ReadFile {
    std::string text;
    FileIdentity state;
};

enum class Kind { Drill, Session };

struct Read {
    Kind kind;
    ReadFile file;
    std::string repaired;
    // Empty means not yet worked out, which differs from false: getContent then calls undamaged()
    // itself.
    std::optional<bool> undamaged;  // known already when the repair was made ahead
};

// Repairs made ahead (DrillValidator::prepare), each taken by the first read of its file that finds its bytes.
struct Prepared {
    std::string path;
    std::string text;
    std::string repaired;
    bool undamaged = false;
};
constexpr std::size_t kPreparedKept = 4;

std::mutex& preparedMutex() {
    static std::mutex mutex;
    return mutex;
}

// Touch the queue only while holding preparedMutex.
std::deque<Prepared>& prepared() {
    static std::deque<Prepared> kept;
    return kept;
}

std::optional<Prepared> takePrepared(const std::string& path, const std::string& text) {
    std::lock_guard lock(preparedMutex());
    auto& kept = prepared();
    const auto it = std::find_if(kept.begin(), kept.end(), [&](const Prepared& p) { return p.path == path; });
    if (it == kept.end()) return std::nullopt;
    std::optional<Prepared> taken;
    // The entry is erased whether or not the text matches: a match is used up, and a mismatch
    // means the file has changed since, so its repair is of no more use.
    if (it->text == text) taken = std::move(*it);
    kept.erase(it);
    return taken;
}

class FileDescriptor {
public:
    // Owns the descriptor, so that the exceptions thrown in readFile close it as well.
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    int get() const { return fd_; }

private:
    int fd_;
};

// Call it straight after the failing system call, since the message is built from errno.
[[noreturn]] void failRead(const std::string& path, const char* what) {
    throw std::runtime_error(std::string(what) + " " + path + ": " + std::strerror(errno));
}

// The whole file, and the identity it had while it was read. Files over the document limit are unreadable.
ReadFile readFile(const std::string& path) {
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) failRead(path, "Cannot open");
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) failRead(path, "Cannot read");
    // Checked before the buffer is allocated, so an oversized file costs no memory.
    if (static_cast<std::uint64_t>(st.st_size) > drill::xml::kMaxDocumentBytes)
        throw std::runtime_error("File too large: " + path);
    std::string text(static_cast<std::size_t>(st.st_size), '\0');
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::read(fd.get(), text.data() + done, text.size() - done);
        // A signal interrupted the read before any byte arrived; try again.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) failRead(path, "Cannot read");
        // The file became shorter after fstat. The resize below then cuts off the unread zero
        // bytes.
        if (n == 0) break;
        done += static_cast<std::size_t>(n);
    }
    text.resize(done);
    return {std::move(text), FileIdentity::of(st)};
}

std::chrono::system_clock::time_point timePoint(const timespec& t) {
    return std::chrono::system_clock::time_point(std::chrono::duration_cast<std::chrono::system_clock::duration>(
        std::chrono::seconds(t.tv_sec) + std::chrono::nanoseconds(t.tv_nsec)));
}

// Replaces the file under its lock, keeping its modification time, only while it is still the file that was
// read: another save in between (same size and time tick included, as a save replaces the file) wins.
bool replaceIfUnchanged(const std::string& path, const std::string& text, const FileIdentity& read) {
    FileLock lock(path);
    struct stat st {};
    // The comparison has to come after the lock is taken. Done earlier, it would leave a gap in
    // which another holder of the lock could replace the file unnoticed.
    if (::stat(path.c_str(), &st) != 0 || !(FileIdentity::of(st) == read)) return false;
    return platform::writeFileAtomic(path, text, {.mtime = timePoint(read.modified), .onStep = VELLORA_CRASH_STEPS("document")})
        .ok;
}

// A pugi::xml_node is a handle into its document, so a node passed by value still changes the
// document.
void setAttribute(pugi::xml_node element, const char* name, const char* value) {
    auto attribute = element.attribute(name);
    if (!attribute) attribute = element.append_attribute(name);
    attribute.set_value(value);
}

pugi::xml_node childOrAppend(pugi::xml_node parent, const char* name) {
    const auto child = XmlUtils::element(parent, name);
    return child ? child : parent.append_child(name);
}

pugi::xml_node rootOf(const pugi::xml_document& doc) {
    const auto root = doc.document_element();
    if (!root) throw std::runtime_error("First xml element not exists");
    return root;
}

// "" is this program's own value for "no age group" and stays; absent, "null" and "+" forms are repaired.
void repairLevel(pugi::xml_node training) {
    // value() gives "" for a missing attribute as well, so the handle itself must be tested to
    // tell absent from empty.
    const auto level = training.attribute("level");
    const std::string_view value = level.value();
    if (!level || value == "null" || value.find('+') != std::string_view::npos) setAttribute(training, "level", "1");
}

void repairTime(pugi::xml_node element) {
    // "10am" and "7.30" both become "0". With integer false other text stays as it is, even when
    // it is no number.
    DrillValidator::changeNotValidOrContainsPartAttribute(element, "hour", {"am", "pm", "."}, false, "0");
    DrillValidator::changeNotValidOrContainsPartAttribute(element, "min", {"am", "pm", "."}, false, "0");
}

void repairTraining(pugi::xml_node training) {
    repairTime(training);
    DrillValidator::changeNotValidOrContainsPartAttribute(training, "duration", {":", "hour"}, false, "0");
    // A range or an open count isn't reduced to one of its numbers: "10-12" and "8+" both become
    // "1".
    DrillValidator::changeNotValidOrContainsPartAttribute(training, "playersNo", {"+", "-", "x"}, false, "1");
    repairLevel(training);
    // With integer true, text that parseInt rejects is replaced too. The "-" in the list also
    // turns a negative number into "1".
    DrillValidator::changeNotValidOrContainsPartAttribute(training, "measurement", {"-", "x"}, true, "1");
}

void repairMatch(pugi::xml_node match) {
    repairTime(match);
    DrillValidator::changeNotValidAttribute(match, "formation", "1");
    DrillValidator::changeNotValidAttribute(match, "date", "01/Jan/2022");
}

void repairSessionTraining(pugi::xml_node training) {
    childOrAppend(training, "objective");
    repairTime(training);
    // The duration must equal an entry of kSessionDurations exactly; a missing attribute reads as
    // "" and goes through the same test.
    const std::string_view duration = training.attribute("duration").value();
    if (std::find(kSessionDurations.begin(), kSessionDurations.end(), duration) == kSessionDurations.end())
        setAttribute(training, "duration", "N/A");
    repairLevel(training);
    DrillValidator::changeNotValidAttribute(training, "date", "01/01/22");
}

// prepare passes false for takeAhead, so it computes a fresh repair and doesn't use up an entry
// made earlier.
Read readAndRepair(const std::string& path, bool takeAhead = true) {
    // Takes the last four bytes, or the whole path when it is shorter, so "A.DRL" is accepted as
    // ".drl". The cast to unsigned char is needed because std::tolower is undefined for negative
    // values.
    std::string lower = path.size() >= 4 ? path.substr(path.size() - 4) : path;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    if (lower != ".drl" && lower != ".ses") throw CorruptFile("Not supported file type", path, CorruptFile::NO_CONTENT);
    const Kind kind = lower == ".drl" ? Kind::Drill : Kind::Session;
    Read result{kind, {}, {}};
    try {
        result.file = readFile(path);
    } catch (const std::exception&) {
        throw CorruptFile(kind == Kind::Drill ? "Unable to load drill file" : "Unable to load session file", path,
                          CorruptFile::NO_CONTENT, std::current_exception());
    }
    // The repair is the bytes' alone: one made ahead of the same bytes is this one.
    if (takeAhead) {
        // Compares the bytes just read, so a repair of older content isn't used. The entry is gone
        // afterwards, and the next read repairs the text itself.
        if (auto ahead = takePrepared(path, result.file.text)) {
            result.repaired = std::move(ahead->repaired);
            result.undamaged = ahead->undamaged;
            return result;
        }
    }
    const char* corrupt = kind == Kind::Drill ? "Drill is corrupt" : "Session is corrupt";
    try {
        result.repaired = kind == Kind::Drill ? DrillValidator::validateDrill(result.file.text)
                                              : DrillValidator::validateSession(result.file.text);
    } catch (const platform::XmlError& e) {
        // Keeps the parser's message but stores it as a std::runtime_error, so code that rethrows
        // the cause won't see a platform::XmlError.
        throw CorruptFile(corrupt, path, result.file.text, std::make_exception_ptr(std::runtime_error(e.what())));
    } catch (const std::exception&) {
        throw CorruptFile(corrupt, path, result.file.text, std::current_exception());
    }
    return result;
}

// The repair prints the root element alone: what follows it in the file (the line break every saved document ends
// with) is no damage, and a text that differs from the repair only there is left as it is.
bool sameAsRepaired(std::string_view fileText, std::string_view repaired) {
    // The file must begin with the repair byte for byte. "<a/>" followed by a line break matches
    // "<a/>", while an XML declaration in front of the root makes the two differ.
    if (!fileText.starts_with(repaired)) return false;
    const std::string_view rest = fileText.substr(repaired.size());
    return rest.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

// The name without its last four characters (the extension).
std::string withoutExtension(std::string_view name) {
    // Counts characters and not bytes. "Übung.ses" has nine, so the cut is at the start of the
    // sixth, the dot, and leaves "Übung". A name of four characters or fewer gives an empty
    // string.
    std::vector<std::size_t> starts;
    text::forEachChar(name, [&](std::string_view c) { starts.push_back(static_cast<std::size_t>(c.data() - name.data())); });
    return starts.size() <= 4 ? std::string() : std::string(name.substr(0, starts[starts.size() - 4]));
}

} // namespace

// The word "null" counts as no value, like a missing or empty attribute.
bool DrillValidator::attributeIsNotValid(pugi::xml_node element, const char* name) {
    const auto attribute = element.attribute(name);
    const std::string_view value = attribute.value();
    return !attribute || value.empty() || value == "null";
}

bool DrillValidator::attributeIsNotValidOrContains(pugi::xml_node element, const char* name,
                                                   const std::vector<std::string_view>& parts, bool integer) {
    if (attributeIsNotValid(element, name)) return true;
    const std::string_view value = element.attribute(name).value();
    // Matching is case-sensitive, which is why penArrowStroke is checked for both "nan" and "NaN".
    for (const auto part : parts)
        if (value.find(part) != std::string_view::npos) return true;
    return integer && !platform::parseInt(value);
}

void DrillValidator::changeNotValidAttribute(pugi::xml_node element, const char* name, const char* value) {
    if (attributeIsNotValid(element, name)) setAttribute(element, name, value);
}

void DrillValidator::changeNotValidOrContainsPartAttribute(pugi::xml_node element, const char* name,
                                                           const std::vector<std::string_view>& parts, bool integer,
                                                           const char* value) {
    if (attributeIsNotValidOrContains(element, name, parts, integer)) setAttribute(element, name, value);
}

namespace {

// The shapes' file type names: the editor writes no arrow stroke on them, and none of their readers uses one.
bool isShape(std::string_view type) {
    return type == "polygon" || type == "circle" || type == "text" || type == "speechBubble";
}

} // namespace

std::string DrillValidator::validateDrill(std::string_view text) { return repairDrill(text, true); }

// root is a handle into doc, so doc must live until the text is printed. Missing "notes" and
// "tools" elements stay missing, whereas validateSession creates the ones it needs.
std::string DrillValidator::repairDrill(std::string_view text, bool arrowOnShapes) {
    const auto doc = drill::xml::parse(text);
    const auto root = rootOf(doc);
    changeNotValidAttribute(root, "fieldZoom", "1");
    changeNotValidAttribute(root, "backType", "blue_back");
    changeNotValidAttribute(root, "grassType", "vertical");
    changeNotValidAttribute(root, "showGoals", "true");
    changeNotValidAttribute(root, "showLines", "true");
    if (const auto notes = XmlUtils::element(root, "notes")) {
        if (const auto training = XmlUtils::element(notes, "training")) repairTraining(training);
        if (const auto match = XmlUtils::element(notes, "match")) repairMatch(match);
    }
    if (const auto tools = XmlUtils::element(root, "tools")) {
        const std::string noArrow = platform::formatNumber(drill::ToolDefaults::PEN_ARROW_STROKES[0]);
        // A circle without penArrowStroke gets the default when arrowOnShapes is true and is left
        // alone otherwise. A shape that has the attribute is checked in both modes, so "NaN" on it
        // still counts as damage. Comments and text between the tools are skipped.
        for (auto tool : tools.children())
            if (tool.type() == pugi::node_element &&
                (arrowOnShapes || tool.attribute("penArrowStroke") || !isShape(tool.attribute("type").value())))
                changeNotValidOrContainsPartAttribute(tool, "penArrowStroke", {"nan", "NaN"}, false, noArrow.c_str());
    }
    return drill::Printer::print(root);
}

std::string DrillValidator::validateSession(std::string_view text) {
    const auto doc = drill::xml::parse(text);
    auto root = rootOf(doc);
    if (std::string_view(root.name()) == "sessions") root.set_name("session");
    // Just a missing name is filled in; an empty one is kept, unlike layout below, where empty and
    // "null" are replaced as well.
    if (!root.attribute("name")) setAttribute(root, "name", "Undefined");
    changeNotValidAttribute(root, "layout", "0");
    // Creates "notes" and "training" when absent, so the result has a training element with valid
    // defaults even for a bare root.
    repairSessionTraining(childOrAppend(childOrAppend(root, "notes"), "training"));
    return drill::Printer::print(root);
}

// A shape saved without an arrow stroke is how the editor writes it: the stroke the repair gives it changes nothing
// any reader draws, and is no damage to write back.
bool DrillValidator::undamaged(const std::string& text, const std::string& repaired, bool drill) {
    // The plain comparison comes first because the second test parses and prints the whole drill
    // again.
    if (sameAsRepaired(text, repaired)) return true;
    if (!drill) return false;
    try {
        return sameAsRepaired(text, repairDrill(text, false));
    } catch (const std::exception&) {
        return false;
    }
}

// Failures give an empty result without a reason; a later getContent on the same path runs into
// the problem itself and throws CorruptFile.
std::optional<std::string> DrillValidator::prepare(const std::string& path) {
    const std::string normal = normalizePath(path);
    try {
        auto read = readAndRepair(normal, false);
        Prepared ahead{normal, std::move(read.file.text), read.repaired, false};
        // Worked out before the lock is taken, since it may parse the drill again and would hold
        // up other threads.
        ahead.undamaged = undamaged(ahead.text, ahead.repaired, read.kind == Kind::Drill);
        std::lock_guard lock(preparedMutex());
        auto& kept = prepared();
        // Removing the old entry for this path first keeps one entry per path. It also frees a
        // place, so refreshing a file doesn't push out another one when four are kept.
        std::erase_if(kept, [&](const Prepared& p) { return p.path == normal; });
        if (kept.size() == kPreparedKept) kept.pop_front();
        kept.push_back(std::move(ahead));
        return std::move(read.repaired);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::string DrillValidator::getContent(const std::string& path, bool save) {
    const std::string normal = normalizePath(path);
    auto read = readAndRepair(normal);
    // Writing back is a side effect that may fail: if the file changed meanwhile or the write
    // didn't succeed, this is traced and the caller still gets the repaired text.
    if (save && !(read.undamaged ? *read.undamaged : undamaged(read.file.text, read.repaired, read.kind == Kind::Drill)) &&
        !replaceIfUnchanged(normal, read.repaired, read.file.state))
        platform::trace("DrillValidatior::getContent - unable to save " + normal);
    return std::move(read.repaired);
}

bool DrillValidator::renameSession(const std::string& path, const std::string& newFileName) {
    const std::string normal = normalizePath(path);
    const auto read = readAndRepair(normal);
    const auto doc = drill::xml::parse(read.repaired);
    const auto root = rootOf(doc);
    setAttribute(root, "name", withoutExtension(newFileName).c_str());
    const std::string renamed = drill::Printer::print(root);
    // Compared with the text on disk and not with the repair, so a file that already has the right
    // name but needed repair is still written. False means there was nothing to write.
    if (sameAsRepaired(read.file.text, renamed)) return false;
    // Here the write is the purpose of the call, so unlike in getContent a failure is thrown.
    if (!replaceIfUnchanged(normal, renamed, read.file.state))
        throw std::runtime_error("Could not write the session name into " + normal);
    return true;
}

// Works on the text alone and doesn't ask the file system, so symbolic links are not resolved.
// "C:\a\.\b\..\c.drl" becomes "C:/a/c.drl", and "/../a.ses" becomes "/a.ses" because nothing is
// left to remove. The segments are views into slashed, which must stay unchanged until out is
// built.
std::string DrillValidator::normalizePath(std::string_view path) {
    std::string slashed(path);
    std::replace(slashed.begin(), slashed.end(), '\\', '/');
    std::vector<std::string_view> segments;
    std::string_view rest = slashed;
    while (!rest.empty()) {
        const auto slash = rest.find('/');
        const auto segment = rest.substr(0, slash);
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
        if (segment.empty() || segment == ".") continue;
        if (segment == "..") {
            if (!segments.empty()) segments.pop_back();
            continue;
        }
        segments.push_back(segment);
    }
    std::string out = !slashed.empty() && slashed.front() == '/' ? "/" : "";
    for (std::size_t i = 0; i < segments.size(); ++i) out += (i ? "/" : "") + std::string(segments[i]);
    return out;
}

} // namespace utils
