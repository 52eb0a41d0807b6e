#pragma once

#include "Main.h"
#include "common/ui/Label.h"
#include "platform/TextField.h"
#include "common/keyboard/XFocusManager.h"
#include "managers/PopupManager.h"
#include "notifications/Notifications.h"
#include "platform/Application.h"
#include "platform/Image.h"
#include "platform/Stage.h"
#include "platform/Trace.h"
#include "support/BuildFonts.h"
#include "support/TempHome.h"
#include "support/ScopedHook.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace popuptest {

// The application object on a headless 1080 × 670 stage with the build's fonts and assets: dialogs go through the
// real overlay and mask. Trace lines are collected; every dialog left open is closed at the end.
struct PopupStage : ::testing::Test {
    testsupport::TempHome home;
    std::shared_ptr<platform::Application> app = platform::Application::create(
        {.width = 1080, .height = 670, .backend = platform::BackendKind::Headless});
    platform::Stage& stage = app->stage();
    platform::Input& input = app->input();
    std::shared_ptr<Main> main;
    std::vector<std::string> traces;
    std::optional<testsupport::ScopedHook> traceSink;

    PopupStage() {
        testsupport::useBuildFonts();
        main = Main::create();
        stage.addChild(main);
        app->runUntilIdle();
        traceSink.emplace(testsupport::scopedTraceSink([this](const std::string& line) { traces.push_back(line); }));
    }
    ~PopupStage() override {
        auto* manager = managers::PopupManager::get_instance();
        while (manager->currentPopup()) manager->closePopup();
        notifications::Notifications::shutdown();
        traceSink.reset();
        common::keyboard::XFocusManager::unlockFocus();
    }

    managers::PopupManager& popups() { return *managers::PopupManager::get_instance(); }
    double depthOf(const std::shared_ptr<platform::DisplayObject>& layer) const {
        return main->get_overlay()->spriteDepths.get(layer.get()).value_or(-1);
    }
    double maskDepth() const { return depthOf(main->get_overlay()->asyncMask()); }
    std::size_t traced(const std::string& text) const {
        return std::count_if(traces.begin(), traces.end(),
                             [&](const std::string& line) { return line.find(text) != std::string::npos; });
    }
    // Frames of the fake clock, ms apart.
    void frames(int n, int ms = 33) {
        for (int i = 0; i < n; ++i) app->advance(ms);
    }
    platform::Image frame(const std::string& name = {}) {
        auto image = app->renderFrame();
        if (!name.empty() && std::getenv("VELLORA_KEEP_IMAGES")) image.savePng("/tmp/" + name + ".png");
        return image;
    }
    // The stage point of a local point of the object.
    static platform::Point at(const platform::DisplayObject& object, double x, double y) {
        return object.localToGlobal({x, y});
    }
    void click(const platform::DisplayObject& object, double x, double y) {
        const auto p = at(object, x, y);
        input.click(p.x, p.y);
        app->runUntilIdle();
    }
    // A text input in the scene that keeps the focus locked while it has it, as the form inputs do.
    std::shared_ptr<platform::TextField> lockingTextInput() {
        auto field = platform::TextField::create();
        field->setType("input");
        field->setWidth(200);
        field->setHeight(30);
        main->sceneLayer->addChild(field);
        field->addEventListener("focusIn", [] { common::keyboard::XFocusManager::lockFocus(); });
        field->addEventListener("focusOut", [] { common::keyboard::XFocusManager::unlockFocus(); });
        return field;
    }
    // Every label caption under the object, each followed by "|".
    static std::string captionsIn(const platform::DisplayObject& root) {
        std::string text;
        if (const auto* label = dynamic_cast<const common::ui::Label*>(&root)) text += label->get_caption() + "|";
        if (const auto* container = dynamic_cast<const platform::DisplayObjectContainer*>(&root))
            for (const auto& child : container->children()) text += captionsIn(*child);
        return text;
    }
    void key(int code) {
        input.keyDown(code);
        input.keyUp(code);
        frames(2);
    }
};

} // namespace popuptest
