#include "sync/Library.h"

#include "DrillGenerator.h"

#include "drill/DrillData.h"
#include "utils/Base64.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace bench_support {

Library Library::generate(int drills, int folders) {
    Library library;
    for (int f = 0; f < folders; ++f) {
        char name[32];
        std::snprintf(name, sizeof name, "Folder %02d", f + 1);
        library.folders.push_back(name);
    }
    for (int d = 0; d < drills; ++d) {
        char name[32];
        std::snprintf(name, sizeof name, "Drill %04d.drl", d + 1);
        Drill drill{d % folders, name, generatedDrill(d + 1, true), {}};
        const auto png = utils::Base64::decodeToByteArray(drill::DrillData::getFileThumbnailBase64(drill.text));
        if (png) drill.png.assign(png->begin(), png->end());
        library.drills.push_back(std::move(drill));
    }
    return library;
}

void Library::write(const std::string& root) const {
    for (const auto& folder : folders) std::filesystem::create_directories(root + "/" + folder);
    for (const auto& drill : drills) {
        std::ofstream(root + "/" + folders[std::size_t(drill.folder)] + "/" + drill.name, std::ios::binary) << drill.text;
    }
}

std::size_t Library::bytes() const {
    std::size_t total = 0;
    for (const auto& drill : drills) total += drill.text.size();
    return total;
}

} // namespace bench_support
