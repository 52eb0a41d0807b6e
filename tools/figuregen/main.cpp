/*
 * Reads a pose table and turns it into SVG files, one per symbol or preview. The action counts are
 * checked before anything is drawn or written. Each drawing function returns its SVG as text, and
 * write() puts that text on disk, creating folders as needed. An exception ends the run at once,
 * so files written before it stay in place.
 */
#include "Pose.h"
#include "Symbols.h"

#include <filesystem>
#include <fstream>
#include <iostream>

// Writes the figure symbols of the "players" library, the look-editor previews of "items" and the grey dummy of
// "assets" into <out>/<library>/.
namespace fs = std::filesystem;

namespace {

void write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    out << text;
    // A failed open also ends here, because it leaves the stream in a failed state.
    if (!out) throw std::runtime_error("cannot write " + file.string());
}

}  // namespace

int main(int argc, char** argv) {
    // Exit code 2 means wrong usage, 1 a failure during the run.
    if (argc != 3) {
        std::cerr << "usage: figuregen <poses.txt> <out dir>\n";
        return 2;
    }
    try {
        using namespace figuregen;
        PoseTable poses = readPoseTable(argv[1]);
        if (poses.outfield.size() != 8 || poses.keeper.size() != 10)
            throw std::runtime_error("the pose table needs 8 outfield and 10 keeper actions");
        fs::path out = argv[2];
        for (const auto& s : figureSymbols()) write(out / "players" / (s.name + ".svg"), figureSvg(s, poses));
        write(out / "players" / "overHead2.svg", overheadSvg(false, 0, 0));
        write(out / "players" / "gOverHead.svg", overheadSvg(true, 35.75, 15.2));
        write(out / "items" / "player.svg", previewSvg(false, poses));
        write(out / "items" / "goalkeeper.svg", previewSvg(true, poses));
        write(out / "assets" / "player_dummy.svg", dummySvg(poses));
    } catch (const std::exception& e) {
        std::cerr << "figuregen: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
