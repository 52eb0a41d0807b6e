#pragma once

#include "FakeItems.h"
#include "editor/pitch/PitchArea.h"
#include "platform/Application.h"
#include "platform/Assets.h"
#include "platform/Stage.h"
#include "support/ScopedHook.h"

#include <gtest/gtest.h>

#include <vector>

namespace pitch_test {

// A headless application with the generated field assets of the build tree and fake pitch objects.
class CanvasFixture : public ::testing::Test {
protected:
    testsupport::ScopedHook assets = testsupport::scopedAssets(); // this fixture's artwork only
    std::vector<testsupport::ScopedHook> hooks;
    CanvasFixture() {
        platform::Assets::setRoot(VELLORA_BUILD_DIR);
        hooks.push_back(testsupport::ScopedHook::viaSetter(&editor::pitch::PitchArea::setObjectFactory,
                                                           std::make_shared<FakeFactory>()));
        hooks.emplace_back(editor::pitch::PitchArea::drawingLineModeOn, false);
    }

    // Where onStage puts a canvas on the 1000 × 700 stage.
    static constexpr platform::Point OFFSET{100, 50};

    std::shared_ptr<editor::pitch::PitchArea> onStage() {
        auto canvas = editor::pitch::PitchArea::create();
        canvas->resize(789, 592);
        canvas->setX(OFFSET.x);
        canvas->setY(OFFSET.y);
        app->stage().addChild(canvas);
        return canvas;
    }

    std::shared_ptr<platform::Application> app =
        platform::Application::create({.width = 1000, .height = 700, .backend = platform::BackendKind::Headless});
};

} // namespace pitch_test
