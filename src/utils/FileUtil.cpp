/*
 * Works out names and folders for files on disk: a free file name, a document's display name, a
 * trimmed name and the folders above a file. Paths are handled mostly as text, and the disk is
 * touched just to test for entries and to create folders.
 */
#include "utils/FileUtil.h"

#include "utils/TextScan.h"
#include "utils/Trace.h"

#include <filesystem>
#include <vector>

namespace fs = std::filesystem;

namespace utils {
namespace {

// A file or a folder (or any other entry, a dangling link included) is there.
bool exists(const std::string& p) {
    // The link itself is examined, not its target. A path whose status cannot be read counts as
    // absent.
    std::error_code ec;
    return fs::symlink_status(p, ec).type() != fs::file_type::not_found && !ec;
}

// "\" as "/", empty and "." segments dropped, ".." taking the segment before it (a leading "/" stays).
std::string normalise(std::string p) {
    for (char& c : p)
        if (c == '\\') c = '/';
    // The segments are views into p, so p must stay unchanged until the result is joined.
    std::vector<std::string_view> segments;
    std::string_view rest(p);
    while (!rest.empty()) {
        const size_t slash = rest.find('/');
        const std::string_view seg = rest.substr(0, slash);
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
        if (seg.empty() || seg == ".") continue;
        // A ".." with nothing left to take is kept: "a/../../b" becomes "../b".
        if (seg == ".." && !segments.empty() && segments.back() != "..") segments.pop_back();
        else segments.push_back(seg);
    }
    std::string out = p.starts_with('/') ? "/" : "";
    for (size_t i = 0; i < segments.size(); ++i) {
        if (i > 0) out += '/';
        out += segments[i];
    }
    return out;
}

} // namespace

std::string FileUtil::getUniqueFilename(const std::string& p) {
    trace(here("utils.FileUtil", "getUniqueFilename"), ": getUniqueFilename: ", p, exists(p));
    const size_t sep = p.find_last_of("/\\");
    const std::string dir = sep == std::string::npos ? "" : p.substr(0, sep);
    const std::string fileName = sep == std::string::npos ? p : p.substr(sep + 1);
    const size_t dot = fileName.rfind('.');
    // Only the last dot starts the extension, and blanks before it go: "dir/song .txt" gives
    // "song" and ".txt", so the first candidate is "dir/song (1).txt". Without a dot the whole
    // name is the base.
    const std::string_view base = text::trim(std::string_view(fileName).substr(0, dot));
    const std::string ext = dot == std::string::npos ? "" : fileName.substr(dot);
    std::string candidate = p;
    for (int n = 1; exists(candidate); ++n) {
        const std::string name = std::string(base) + " (" + std::to_string(n) + ")" + ext;
        candidate = normalise(dir.empty() ? name : dir + "/" + name);
    }
    return candidate;
}

std::string FileUtil::documentName(const std::string& path) {
    // Only the last extension is cut, so "x/a.b.txt" gives "a.b".
    std::string name = fs::path(path).stem().string();
    const auto first = name.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    const auto last = name.find_last_not_of(" \t\r\n");
    return name.substr(first, last - first + 1);
}

// A name made only of spaces and dots becomes empty.
std::string FileUtil::getValidName(std::string_view name) {
    while (!name.empty() && name.front() == ' ') name.remove_prefix(1);
    while (!name.empty() && (name.back() == ' ' || name.back() == '.')) name.remove_suffix(1);
    return std::string(name);
}

void FileUtil::createPathToFile(const std::string& p) {
    const size_t slash = p.rfind('/');
    if (slash == std::string::npos) return;
    const std::string d = p.substr(0, slash);
    if (d.empty() || exists(d)) return;
    // Parents come first because create_directory makes a single level. For "/a/b/c.txt" with only
    // "/a" present, the inner call finds "/a" and returns, then "/a/b" is created.
    createPathToFile(d);
    fs::create_directory(d);
}

} // namespace utils
