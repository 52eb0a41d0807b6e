// Generates the MIME type table: extension (lower case) -> type, from the system's media-types table with a
// small override file on top:
//   mimegen <system table> <override table> <header>
#include "Parallel.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>

namespace fs = std::filesystem;

namespace {

std::string lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

// Reads "type ext ext ..." lines; '#' starts a comment. The first type given for an extension is kept.
std::map<std::string, std::string> readTable(const fs::path& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot read " + path.string() + " (on Debian the package media-types provides it)");
    std::map<std::string, std::string> table;
    std::string line;
    while (std::getline(in, line)) {
        line = line.substr(0, line.find('#'));
        std::istringstream words(line);
        std::string type, ext;
        if (!(words >> type)) continue;
        while (words >> ext) table.emplace(lower(ext), lower(type));
    }
    return table;
}

bool plain(const std::string& s) {
    for (char c : s)
        if (c == '"' || c == '\\' || static_cast<unsigned char>(c) < 0x20) return false;
    return true;
}

void writeHeader(const std::map<std::string, std::string>& table, const fs::path& header) {
    fs::create_directories(header.parent_path());
    std::ofstream out(header, std::ios::binary);
    out << "// Generated at build time from the system's media-types table and assets/mime/overrides.types; do not edit.\n"
           "#pragma once\n\n#include <algorithm>\n#include <array>\n#include <string>\n#include <string_view>\n#include <utility>\n\n"
           "namespace api::mime {\n\n"
           "// Extension (lower case, no dot) and its type, sorted by extension.\n"
           "inline constexpr std::array<std::pair<std::string_view, std::string_view>, "
        << table.size() << "> TABLE{{\n";
    for (const auto& [ext, type] : table) {
        if (!plain(ext) || !plain(type)) throw std::runtime_error("unexpected characters in " + ext + " " + type);
        out << "    {\"" << ext << "\", \"" << type << "\"},\n";
    }
    out << "}};\n\n"
           "inline constexpr std::string_view UNKNOWN_TYPE = \"application/octet-stream\";\n\n"
           "// The type registered for a file extension (without the dot, any case); UNKNOWN_TYPE when there is none.\n"
           "inline std::string_view typeOfExtension(std::string_view extension) {\n"
           "    std::string key(extension);\n"
           "    for (char& c : key)\n"
           "        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');\n"
           "    const auto it = std::lower_bound(TABLE.begin(), TABLE.end(), key,\n"
           "                                     [](const auto& entry, const std::string& k) { return entry.first < k; });\n"
           "    return it != TABLE.end() && it->first == key ? it->second : UNKNOWN_TYPE;\n"
           "}\n\n"
           "} // namespace api::mime\n";
    if (!out) throw std::runtime_error("cannot write " + header.string());
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: mimegen <system table> <override table> <header>\n");
        return 2;
    }
    try {
        genkit::Stopwatch watch("mimegen: MIME table generated");
        std::map<std::string, std::string> table = readTable(argv[1]);
        for (const auto& [ext, type] : readTable(argv[2])) table[ext] = type;
        writeHeader(table, argv[3]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "mimegen: %s\n", e.what());
        return 1;
    }
    return 0;
}
