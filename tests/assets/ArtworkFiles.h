#pragma once

#include "../../tools/artwork/Render.h"

#include <nlohmann/json.hpp>
#include <pugixml.hpp>

#include <filesystem>
#include <optional>
#include <regex>
#include <string>
#include <vector>

// The built libraries and images as the program finds them beside itself, and the structure of a symbol file:
// frames ("frameN" groups under the root) and named parts (groups with data-name or an id, "__…" suffix dropped).
namespace artwork_test {

std::filesystem::path buildDir();
nlohmann::json manifest(const std::string& library);
// The symbol file of "library:symbol", or nothing when the library does not list it.
std::optional<std::filesystem::path> symbolFile(const std::string& id);

class SymbolTree {
public:
    explicit SymbolTree(const std::filesystem::path& file);
    const std::string& text() const { return text_; }
    bool parsed() const { return parsed_; }
    int frames() const;
    // The id of the group at the part path ("shirt/base") shown in the frame (1-based; root parts count in every
    // frame), or nothing. The group must carry an id to be found.
    std::optional<std::string> partId(const std::string& path, int frame = 1) const;
    // All part names used anywhere in the file.
    std::vector<std::string> partNames() const;
    pugi::xml_node root() const { return doc_.child("svg"); }

private:
    std::string text_;
    pugi::xml_document doc_;
    bool parsed_ = false;
};

std::string partName(const pugi::xml_node& node);

// The direction symbols of the figure trees, with the offset each is placed at when it has no centre point.
struct Figure {
    std::string id;
    double offsetX, offsetY;
    bool keeper;
};
std::vector<Figure> figures();
// Every symbol id the program asks for, the composed ones and the figures included.
std::vector<std::string> allIds();
// What the code looks for in a symbol: frame count and named parts (paths), and which parts it tints.
struct Structure {
    std::regex id;
    int frames;
    std::vector<std::string> parts, tinted;
};
const std::vector<Structure>& structures();
// Pixels with alpha above the threshold in a rendering of the element (or whole symbol) at scale 1.
int inkPixels(const artwork::Symbol& symbol, const std::string& id, int threshold = 8);

}  // namespace artwork_test
