#pragma once

// The program's root view on a headless 1080 × 670 stage, in a home folder of its own under the temporary folder,
// built once per benchmark process.

#include "Main.h"
#include "constants/ManifestResources.h"
#include "platform/Application.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace bench {

struct MainScene {
    std::shared_ptr<platform::Application> app;
    std::shared_ptr<Main> main;
};

inline MainScene& mainScene(const char* name) {
    static MainScene made = [name] {
        const auto home = std::filesystem::temp_directory_path() /
                          (std::string("vellora-bench-") + name + "-" + std::to_string(::getpid()));
        std::filesystem::create_directories(home);
        ::setenv("HOME", home.c_str(), 1);
        constants::ManifestResources::init({{"rootPath", VELLORA_BUILD_DIR}});
        MainScene s{platform::Application::create(
                        {.width = 1080, .height = 670, .backend = platform::BackendKind::Headless}),
                    nullptr};
        s.main = Main::create();
        s.app->stage().addChild(s.main);
        s.app->runUntilIdle();
        s.app->renderFrame();
        return s;
    }();
    return made;
}

} // namespace bench
