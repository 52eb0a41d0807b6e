/*
 * Gives the drill tests byte-exact file reading and writing, modification times, and temporary
 * folders that disappear with their object. TempDir can copy a stored drill under its own path
 * with an aged timestamp, so a test can compare mtimeOf before and after to see whether a file was
 * rewritten.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>

namespace drill_test {

inline std::string fixturePath(const std::string& name) { return std::string(VELLORA_FIXTURES_DIR) + "/drl/" + name; }

// Binary mode keeps \r\n as it is. A file that can't be opened reads as an empty string, with no
// error.
inline std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

inline void writeText(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

inline std::string fixture(const std::string& name) { return readText(fixturePath(name)); }

// Modification time with nanoseconds.
inline timespec mtimeOf(const std::string& path) {
    struct stat st {};
    stat(path.c_str(), &st);
    return st.st_mtim;
}

inline bool sameTime(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

// A fresh folder removed with everything in it.
class TempDir {
public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "vellora-drill-XXXXXX").string();
        path_ = mkdtemp(pattern.data());
    }
    ~TempDir() { std::filesystem::remove_all(path_); }
    // A copy would delete the folder in its destructor while the first object still used it.
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }
    // Writes the text with an old modification time, so that a rewrite would show.
    std::string put(const std::string& name, const std::string& text) const {
        const auto p = file(name);
        std::filesystem::create_directories(std::filesystem::path(p).parent_path());
        writeText(p, text);
        // Set last, because writing the text would move the time to now.
        std::filesystem::last_write_time(p, std::filesystem::file_time_type::clock::now() - std::chrono::hours(48));
        return p;
    }
    std::string copyFixture(const std::string& name) const { return put(name, fixture(name)); }

private:
    std::string path_;
};

} // namespace drill_test
