#include "ApplicationMain.h"

#include <malloc.h>

#include <cstdio>
#include <exception>

int main(int argc, char** argv) {
    // Pictures, rasters and frames of a megabyte or more get pages of their own, given back when freed. Left to
    // itself the threshold rises with every big block freed (up to 32 MiB), and the freed blocks below it stayed
    // with the allocator by the hundred megabytes.
    mallopt(M_MMAP_THRESHOLD, 1 << 20);
    try {
        return ApplicationMain::main(argc, argv);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "vellora: %s\n", e.what());
        return 1;
    }
}
