#pragma once

#include <string>
#include <vector>

namespace bench_support {

// A drills library made up for the synchronisation benchmarks: folders "Folder 01" … at the top, the drills
// ("Drill 0001.drl" …) dealt round them, each about 30 KB with its pitch thumbnail.
struct Library {
    struct Drill {
        int folder = 0;
        std::string name;
        std::string text;
        std::string png;  // the thumbnail's picture, as an upload sends it beside the text
    };

    static Library generate(int drills, int folders);
    // Writes the folders and drills under `root` (the library's Drills folder).
    void write(const std::string& root) const;
    std::size_t bytes() const;

    std::vector<std::string> folders;
    std::vector<Drill> drills;
};

} // namespace bench_support
