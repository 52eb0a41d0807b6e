#include "ArtworkFiles.h"

#include <cmath>
#include <stdexcept>

namespace fs = std::filesystem;

namespace artwork_test {

fs::path buildDir() { return VELLORA_BUILD_DIR; }

nlohmann::json manifest(const std::string& library) {
    return nlohmann::json::parse(artwork::readFile((buildDir() / "lib" / library / "library.json").string()));
}

std::optional<fs::path> symbolFile(const std::string& id) {
    auto colon = id.find(':');
    std::string library = id.substr(0, colon), symbol = id.substr(colon + 1);
    if (!fs::exists(buildDir() / "lib" / library / "library.json")) return std::nullopt;
    auto symbols = manifest(library)["symbols"];
    if (!symbols.contains(symbol)) return std::nullopt;
    return buildDir() / "lib" / library / symbols[symbol].value("file", symbol);
}

std::string partName(const pugi::xml_node& node) {
    if (std::string(node.name()) != "g") return "";
    std::string name = node.attribute("data-name").as_string();
    if (name.empty()) name = node.attribute("id").as_string();
    return name.substr(0, name.find("__"));
}

SymbolTree::SymbolTree(const fs::path& file) : text_(artwork::readFile(file.string())) {
    parsed_ = doc_.load_string(text_.c_str()) && root();
}

int SymbolTree::frames() const { return artwork::frameCount(text_); }

namespace {

bool isFrame(const pugi::xml_node& n) {
    std::string name = partName(n);
    return name.rfind("frame", 0) == 0 && name.size() > 5 && name.find_first_not_of("0123456789", 5) == std::string::npos;
}

// Named children of a node, looking through unnamed groups as the loader does.
void namedChildren(const pugi::xml_node& node, std::vector<pugi::xml_node>& out) {
    for (auto child : node.children("g")) {
        if (!partName(child).empty()) out.push_back(child);
        else namedChildren(child, out);
    }
}

std::optional<pugi::xml_node> findPath(const pugi::xml_node& scope, const std::string& path) {
    auto slash = path.find('/');
    std::string head = path.substr(0, slash);
    std::vector<pugi::xml_node> children;
    namedChildren(scope, children);
    for (auto c : children)
        if (!isFrame(c) && partName(c) == head)
            return slash == std::string::npos ? std::optional(c) : findPath(c, path.substr(slash + 1));
    return std::nullopt;
}

void collect(const pugi::xml_node& node, std::vector<std::string>& names) {
    for (auto c : node.children()) {
        std::string n = partName(c);
        if (!n.empty()) names.push_back(n);
        collect(c, names);
    }
}

}  // namespace

std::optional<std::string> SymbolTree::partId(const std::string& path, int frame) const {
    std::optional<pugi::xml_node> found = findPath(root(), path);
    if (!found)
        for (auto c : root().children("g"))
            if (isFrame(c) && partName(c) == "frame" + std::to_string(frame)) found = findPath(c, path);
    if (!found || !found->attribute("id")) return std::nullopt;
    return std::string(found->attribute("id").as_string());
}

std::vector<std::string> SymbolTree::partNames() const {
    std::vector<std::string> names;
    collect(root(), names);
    return names;
}

int inkPixels(const artwork::Symbol& symbol, const std::string& id, int threshold) {
    artwork::Box box = symbol.ink(id);
    if (box.empty()) return 0;
    box = {std::floor(box.x) - 1, std::floor(box.y) - 1, std::ceil(box.w) + 3, std::ceil(box.h) + 3};
    auto surface = artwork::renderBox(symbol, box, 1.0, id);
    return artwork::coveredPixels(surface.get(), threshold);
}

}  // namespace artwork_test
