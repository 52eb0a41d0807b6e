/*
 * Runs the application and turns a std::exception escaping from it into a stderr message and
 * status 1.
 */
#include "ApplicationMain.h"

#include <cstdio>
#include <exception>

int main(int argc, char** argv) {
    ApplicationMain::mapLargeBlocks();
    try {
        return ApplicationMain::main(argc, argv);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "vellora: %s\n", e.what());
        return 1;
    }
}
