#pragma once

#include "constants/StyleSetup.h"
#include "common/keyboard/XFocusManager.h"
#include "common/keyboard/XKeyboardManager.h"
#include "platform/Application.h"
#include "platform/Image.h"
#include "platform/Shape.h"
#include "platform/Sprite.h"
#include "platform/Trace.h"
#include "qv/signals/XSignalManager.h"
#include "support/ScopedHook.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace uitest {

// A headless stage with the build's fonts, the keyboard hub set up, trace lines collected and pixel probes on the rendered frame.
struct UiStage : ::testing::Test {
    std::shared_ptr<platform::Application> app = platform::Application::create(
        {.width = 400, .height = 300, .backend = platform::BackendKind::Headless});
    platform::Stage& stage = app->stage();
    platform::Input& input = app->input();
    qv::signals::XSignalManager signals;
    common::keyboard::XKeyboardManager hub{signals};
    std::vector<std::string> traces;
    std::mutex tracesMutex;
    const testsupport::ScopedHook traceSink = testsupport::scopedTraceSink([this](const std::string& line) {
        std::lock_guard lock(tracesMutex);
        traces.push_back(line);
    });

    UiStage() {
        useBuildFonts();
        hub.setup(stage);
    }
    // The lines so far, for a test whose workers may still be tracing.
    std::vector<std::string> traceLines() {
        std::lock_guard lock(tracesMutex);
        return traces;
    }
    ~UiStage() override {
        common::keyboard::XFocusManager::unlockFocus();
        hub.cleanup();
    }

    template <class T> std::shared_ptr<T> show(std::shared_ptr<T> object, double x = 0, double y = 0) {
        object->setX(x);
        object->setY(y);
        stage.addChild(object);
        return object;
    }
    // The frame, written to /tmp/<name>.png for a look when VELLORA_KEEP_IMAGES is set.
    platform::Image frame(const std::string& name = {}) {
        auto image = app->renderFrame();
        if (!name.empty() && std::getenv("VELLORA_KEEP_IMAGES")) image.savePng("/tmp/" + name + ".png");
        return image;
    }
    static std::uint32_t rgb(const platform::Image& image, int x, int y) { return image.at(x, y) & 0xFFFFFF; }
};

// A solid rectangle w × h from the origin.
inline std::shared_ptr<platform::Sprite> block(double w, double h, std::uint32_t color = 0x336699) {
    auto s = platform::Sprite::create();
    s->graphics().beginFill(color, 1);
    s->graphics().drawRect(0, 0, w, h);
    s->graphics().endFill();
    return s;
}

} // namespace uitest
