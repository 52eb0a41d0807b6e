#pragma once

#include "common/Resizable.h"
#include "platform/MovieClip.h"
#include "platform/Sprite.h"
#include "platform/TextField.h"

#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace platform {
class Stage;
}

// The full-window wait screen: a translucent sheet, a spinner and an optional message, placed on the
// application object above every layer but the top-most. The statics do nothing before the instance exists.
// Main thread.
class LoadView : public platform::Trackable {
public:
    static constexpr double ASYNCMASK_DEPTH = 9999;
    static constexpr double SPINNER_DEPTH = 10000;
    static constexpr double ASYNCTEXT_DEPTH = 10001;
    static constexpr double TEXT_WIDTH = 512;

    using Done = std::function<void(std::any result)>;
    using Work = std::function<void(Done done)>;
    using Completion = std::function<void(std::any result, std::function<void()> hide)>;

    explicit LoadView(const std::shared_ptr<common::Resizable>& parent);
    ~LoadView();
    LoadView(const LoadView&) = delete;
    LoadView& operator=(const LoadView&) = delete;

    static LoadView* get_instance();
    static void showAsyncMask(bool showSpinner = true, const std::optional<std::string>& text = std::nullopt);
    static void hideAsyncMask();
    // Shows the view, lets one frame pass (none with noDelay), then runs the work; its done function hands the
    // result and the hide function to the completion.
    static void load(Work work, Completion completion, const std::optional<std::string>& text = std::nullopt,
                     bool noDelay = false);

    void showAsyncMaskInternal(bool showSpinner, const std::optional<std::string>& text);
    void hideAsyncMaskInternal();
    void loadInternal(Work work, Completion completion, const std::optional<std::string>& text, bool noDelay);
    void resize(const platform::Stage& stage);
    void addedToStageHandler(platform::Event& event);
    void resizeHandler(platform::Event& event);

    const std::shared_ptr<platform::Sprite>& asyncMask() const { return asyncMask_; }
    const std::shared_ptr<platform::MovieClip>& spinner() const { return spinner_; }
    const std::shared_ptr<platform::TextField>& asyncText() const { return asyncText_; }

private:
    std::weak_ptr<common::Resizable> parent_;
    std::shared_ptr<platform::Sprite> asyncMask_;
    std::shared_ptr<platform::MovieClip> spinner_;
    std::shared_ptr<platform::TextField> asyncText_;
};
