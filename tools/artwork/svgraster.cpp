#include "Render.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

// Rasterises the interface images: each line of the size table names a PNG (relative to the build root), its SVG
// source (relative to the source folder, "-" for images another tool makes) and the PNG's size in pixels.
namespace fs = std::filesystem;

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: svgraster <size table> <source dir> <build dir>\n";
        return 2;
    }
    try {
        std::ifstream table(argv[1]);
        if (!table) throw std::runtime_error(std::string("cannot read ") + argv[1]);
        int lineNo = 0;
        for (std::string line; std::getline(table, line);) {
            ++lineNo;
            std::istringstream words(line.substr(0, line.find('#')));
            std::string png, source;
            int width = 0, height = 0;
            if (!(words >> png)) continue;
            if (!(words >> source >> width >> height) || width <= 0 || height <= 0)
                throw std::runtime_error("size table line " + std::to_string(lineNo) + ": expected <png> <svg> <w> <h>");
            if (source == "-") continue;
            artwork::Symbol image(artwork::readFile((fs::path(argv[2]) / source).string()));
            artwork::Surface surface = artwork::makeSurface(width, height);
            cairo_t* cr = cairo_create(surface.get());
            image.renderFitted(cr, width, height);
            cairo_destroy(cr);
            fs::path out = fs::path(argv[3]) / png;
            fs::create_directories(out.parent_path());
            if (cairo_surface_write_to_png(surface.get(), out.c_str()) != CAIRO_STATUS_SUCCESS)
                throw std::runtime_error("cannot write " + out.string());
        }
    } catch (const std::exception& e) {
        std::cerr << "svgraster: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
