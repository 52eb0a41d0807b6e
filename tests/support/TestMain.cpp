#include "sync/FileSystem.h"

#include <gtest/gtest.h>

#include <cstdlib>

// Every test runs on the headless backend unless it says otherwise.
int main(int argc, char** argv) {
    setenv("VELLORA_BACKEND", "headless", 0);
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    // A store a test left running must stop before the statics its worker uses are destroyed.
    utils::FileSystem::closeFileSystems();
    return result;
}
