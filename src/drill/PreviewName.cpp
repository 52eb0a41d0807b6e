/*
 * Turns an item's path into the file name of its colour preview. The readable part has its
 * separators flattened and a trailing ".drl" cut, while the hash is taken from the untouched path,
 * which keeps apart paths that flatten alike.
 */
#include "drill/PreviewName.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>

namespace drill {

namespace {

constexpr std::string_view kExtension = ".drl";
constexpr std::string_view kColorSuffix = "_Color.png";

// FNV-1a: stable across runs and builds, which the files on disk need.
std::uint32_t pathHash(std::string_view text) {
    std::uint32_t hash = 2166136261u;
    // Bytes are taken unsigned, so the hash does not depend on whether char is signed.
    for (const unsigned char c : text) {
        hash ^= c;
        hash *= 16777619u;
    }
    return hash;
}

bool endsWithExtension(std::string_view name) {
    if (name.size() < kExtension.size()) return false;
    const auto tail = name.substr(name.size() - kExtension.size());
    // Only the name's side is lowered: kExtension must stay lower case for ".DRL" to match.
    return std::equal(tail.begin(), tail.end(), kExtension.begin(),
                      [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
}

} // namespace

std::string PreviewName::flattened(std::string_view itemPath) {
    std::string name(itemPath);
    std::replace(name.begin(), name.end(), '/', '_');
    std::replace(name.begin(), name.end(), '\\', '_');
    return name;
}

std::string PreviewName::colorFileName(std::string_view itemPath) {
    std::string name = flattened(itemPath);
    if (endsWithExtension(name)) name.resize(name.size() - kExtension.size());
    // Exactly "-", eight digits and the terminating NUL.
    char hash[10];
    std::snprintf(hash, sizeof hash, "-%08x", pathHash(itemPath));
    return name + hash + std::string(kColorSuffix);
}

} // namespace drill
