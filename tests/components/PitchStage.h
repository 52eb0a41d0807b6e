#pragma once

#include "components/editor/base/Language.h"
#include "components/editor/base/PitchObject.h"
#include "constants/ManifestResources.h"
#include "editor/commands/Command.h"
#include "editor/commands/events/CommandEvent.h"
#include "platform/Application.h"
#include "platform/Assets.h"
#include "platform/Sprite.h"
#include "support/ScopedHook.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace pitch_test {

// A headless stage on the fake clock with the built symbol libraries, and a canvas sprite that collects the
// command events its objects raise.
class PitchStage : public ::testing::Test {
protected:
    // Set aside first and put back last, after the stage has gone.
    testsupport::ScopedHook assets = testsupport::scopedAssets();

    void SetUp() override {
        constants::ManifestResources::init({{"rootPath", VELLORA_BUILD_DIR}});
        app = platform::Application::create(
            {.width = width, .height = height, .background = background, .backend = platform::BackendKind::Headless});
        canvas = platform::Sprite::create();
        app->stage().addChild(canvas);
        canvas->addEventListener(::editor::commands::events::CommandEvent::COMMAND, [this](platform::Event& e) {
            commands.push_back(static_cast<::editor::commands::events::CommandEvent&>(e).command);
        });
    }
    void TearDown() override {
        canvas.reset();
        app.reset();
    }

    // Puts the object on the canvas at a scene point.
    template <class T> std::shared_ptr<T> place(std::shared_ptr<T> object, double x = 200, double y = 200) {
        object->set_position({x, y});
        canvas->addChild(object);
        return object;
    }
    // Stage point of a local point of a display object.
    static platform::Point at(const platform::DisplayObject& o, double x = 0, double y = 0) {
        return o.localToGlobal({x, y});
    }
    void press(const platform::DisplayObject& o) {
        const auto r = o.getBounds(&app->stage());
        app->input().mouseDown(r.x + r.width / 2, r.y + r.height / 2);
    }
    void release(const platform::DisplayObject& o) {
        const auto r = o.getBounds(&app->stage());
        app->input().mouseUp(r.x + r.width / 2, r.y + r.height / 2);
    }
    // Commits and forgets every collected command, as the editor's history would.
    void commitAll() {
        for (auto& c : commands) c->commit();
        commands.clear();
    }

    int width = 480;
    int height = 360;
    uint32_t background = 0xFFFFFF;
    std::shared_ptr<platform::Application> app;
    std::shared_ptr<platform::Sprite> canvas;
    std::vector<std::shared_ptr<::editor::commands::Command>> commands;
};

// A catalogue that can switch languages, installed into the pitch objects' language seam for one test.
class FakeLanguage {
public:
    FakeLanguage() {
        using L = components::editor::base::Language;
        hooks_.emplace_back(L::t, [this](const std::string& english, const std::string& key) {
            const auto it = texts.find(key);
            return it == texts.end() ? english : it->second;
        });
        hooks_.emplace_back(L::ll, [this](const std::string& id, std::function<void()> callback) {
            callbacks[id] = callback;
            callback();
        });
        hooks_.emplace_back(L::remove_ll, [this](const std::string& id) { callbacks.erase(id); });
    }
    void switchTo(std::map<std::string, std::string> catalogue) {
        texts = std::move(catalogue);
        auto copy = callbacks;
        for (auto& [id, callback] : copy) callback();
    }

    std::map<std::string, std::string> texts;
    std::map<std::string, std::function<void()>> callbacks;

private:
    std::vector<testsupport::ScopedHook> hooks_;
};

} // namespace pitch_test
