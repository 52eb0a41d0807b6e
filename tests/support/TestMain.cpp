#include <gtest/gtest.h>

#include <cstdlib>

// Every test runs on the headless backend unless it says otherwise.
int main(int argc, char** argv) {
    setenv("VELLORA_BACKEND", "headless", 0);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
