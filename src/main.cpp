#include "platform/Application.h"

#include <cstdio>
#include <exception>

// The window with an empty stage, until the application object exists.
int main(int, char**) {
    try {
        auto app = platform::Application::create();
        return app->run();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "vellora: %s\n", e.what());
        return 1;
    }
}
