#pragma once

#include "Editor.h"
#include "Main.h"
#include "api/API.h"
#include "platform/Application.h"

#include <chrono>
#include <thread>

namespace main_test {

// The web service behind a refused port: the start-up's language list fails at once and falls back, as on a
// machine without a network.
inline void serviceOutOfReach() { api::API::set_API_URL("https://127.0.0.1:9/"); }

// Frames, with a little real time for the request threads, until the start-up has put the editor up. A test
// that ends earlier would leave the language request running.
inline bool waitForEditor(platform::Application& app) {
    const auto reached = [] {
        auto main = Main::get_instance();
        return main && std::dynamic_pointer_cast<Editor>(main->get_currentScene()) != nullptr;
    };
    for (int i = 0; i < 600 && !reached(); ++i) {
        app.runFrames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return reached();
}

} // namespace main_test
