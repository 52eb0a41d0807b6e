// Builds an SQLite database from a DDL/SQL file, vacuumed and with no companion files, and optionally a header
// holding the file's text as a string constant:
//   journaltemplate <sql file> <database> [<header> <namespace> <constant>]
#include "Parallel.h"

#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

namespace fs = std::filesystem;

namespace {

std::string readText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path.string());
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void removeWithCompanions(const fs::path& db) {
    for (const char* suffix : {"", "-journal", "-wal", "-shm"}) fs::remove(db.string() + suffix);
}

void exec(sqlite3* db, const std::string& sql, const fs::path& source) {
    char* error = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        const std::string message = error ? error : "unknown error";
        sqlite3_free(error);
        throw std::runtime_error(source.string() + ": " + message);
    }
}

// Built under a temporary name and renamed into place, so a failed run never leaves a half-made database.
void buildDatabase(const fs::path& sqlFile, const fs::path& target) {
    const std::string sql = readText(sqlFile);
    const fs::path temporary = target.string() + ".tmp";
    removeWithCompanions(temporary);
    fs::create_directories(target.parent_path());
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(temporary.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        throw std::runtime_error("cannot create " + temporary.string());
    }
    try {
        exec(db, sql, sqlFile);
        exec(db, "VACUUM;", sqlFile);
    } catch (...) {
        sqlite3_close(db);
        removeWithCompanions(temporary);
        throw;
    }
    if (sqlite3_close(db) != SQLITE_OK) throw std::runtime_error("cannot close " + temporary.string());
    removeWithCompanions(target);
    fs::rename(temporary, target);
}

void writeHeader(const std::string& sql, const fs::path& header, const std::string& ns, const std::string& constant) {
    const std::string delimiter = "ddl";
    if (sql.find(")" + delimiter + "\"") != std::string::npos) throw std::runtime_error("the SQL text ends the raw string");
    fs::create_directories(header.parent_path());
    std::ofstream out(header, std::ios::binary);
    out << "// Generated at build time; do not edit.\n#pragma once\n\n#include <string_view>\n\nnamespace " << ns
        << " {\n\ninline constexpr std::string_view " << constant << " = R\"" << delimiter << "(" << sql << ")"
        << delimiter << "\";\n\n} // namespace " << ns << "\n";
    if (!out) throw std::runtime_error("cannot write " + header.string());
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3 && argc != 6) {
        std::fprintf(stderr, "usage: journaltemplate <sql file> <database> [<header> <namespace> <constant>]\n");
        return 2;
    }
    try {
        genkit::Stopwatch watch("journaltemplate: database built");
        buildDatabase(argv[1], argv[2]);
        if (argc == 6) writeHeader(readText(argv[1]), argv[3], argv[4], argv[5]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "journaltemplate: %s\n", e.what());
        return 1;
    }
    return 0;
}
