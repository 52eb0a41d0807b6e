/*
 * Builds the benchmark library in memory and can put it on disk. Generation fixes folder names,
 * drill texts and thumbnails together, so the written files and a direct upload from memory carry
 * the same drill text.
 */
#include "sync/Library.h"

#include "DrillGenerator.h"

#include "drill/DrillData.h"
#include "utils/Base64.h"
#include "documents/DrillValidator.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace bench_support {

// `folders` must be at least 1 when there are drills, since the modulo below divides by it. With 3
// folders, d = 4 gives "Drill 0005.drl" in index 1, "Folder 02".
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
        // In the form the store's loader keeps: an upload that read another form would write the repair back to
        // disk and send other bytes than the plain client does.
        Drill drill{d % folders, name, utils::DrillValidator::validateDrill(generatedDrill(d + 1, true)), {}};
        // A second repair must change nothing; otherwise loading the file would alter it.
        if (utils::DrillValidator::validateDrill(drill.text) != drill.text)
            throw std::runtime_error("a generated drill is not in its repaired form");
        const auto png = utils::Base64::decodeToByteArray(drill::DrillData::getFileThumbnailBase64(drill.text));
        // When no thumbnail decodes, `png` stays empty.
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

// Counts the drill texts only, without pictures.
std::size_t Library::bytes() const {
    std::size_t total = 0;
    for (const auto& drill : drills) total += drill.text.size();
    return total;
}

} // namespace bench_support
