// Lays out <build>/fonts/ with the program's font file names, each a link to its installed stand-in, and writes
// <build>/manifest/default.json listing the loose asset files (the fonts with their registered names).
#include "constants/FontFiles.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <iostream>

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: fontlinks <build folder>\n";
        return 2;
    }
    const fs::path root = argv[1];
    fs::create_directories(root / "fonts");
    fs::create_directories(root / "manifest");
    nlohmann::ordered_json assets = nlohmann::ordered_json::object();
    for (const auto& font : constants::FontFiles::all()) {
        std::error_code ec;
        const fs::path source = fs::exists(font.source, ec) || !*font.fallback ? font.source : font.fallback;
        if (!fs::exists(source, ec))
            std::cerr << "fontlinks: " << source << " is not installed (run scripts/setup)\n";
        const fs::path link = root / font.file;
        fs::remove(link, ec);
        fs::create_symlink(source, link, ec);
        if (ec) {
            std::cerr << "fontlinks: cannot link " << link << ": " << ec.message() << "\n";
            return 1;
        }
        assets[font.file] = {{"kind", "font"}, {"name", font.name}};
    }
    for (const char* file : {"img/logo.png", "img/logo.svg", "xml/messages.json", "xml/static.xml"})
        assets[file] = {{"kind", "file"}};
    std::ofstream out(root / "manifest" / "default.json");
    out << nlohmann::ordered_json{{"assets", assets}}.dump(2) << "\n";
    return out ? 0 : 1;
}
