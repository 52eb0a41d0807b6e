#pragma once

#include "platform/DisplayObjectContainer.h"

#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace common::ui {

// What the views need of the application shell; the application fills these in when it starts and a test fills
// them with recorders. Unset, pop-ups have nowhere to go, the wait mask is not shown and the scale ratio is 1.
struct Shell {
    using Layer = std::function<std::shared_ptr<platform::DisplayObjectContainer>()>;
    using Object = std::shared_ptr<platform::DisplayObject>;

    static inline Layer overlay;
    static inline Layer contentAlignedOverlay;
    // Above every other layer, the wait mask included.
    static inline Layer topMostLayer;
    static inline std::function<double()> scaleRatio;
    static inline double innerWidth = 1080;
    static inline double innerHeight = 670;

    // The full-window wait mask, with or without its spinner and text.
    static inline std::function<void(bool showSpinner, const std::optional<std::string>& text)> showAsyncMask;
    static inline std::function<void()> hideAsyncMask;
    // The loading view: shown, one frame later the work runs; its done hands the result and the hide function on.
    using LoadDone = std::function<void(std::any result)>;
    using LoadWork = std::function<void(LoadDone done)>;
    using LoadCompletion = std::function<void(std::any result, std::function<void()> hide)>;
    static inline std::function<void(LoadWork work, LoadCompletion completion, const std::optional<std::string>& text,
                                     bool noDelay)>
        load;

    // A dialog at the dialog depth plus depth; backdrop shields the scene beneath it.
    static inline std::function<void(const Object& popup, double depth, bool backdrop)> addPopup;
    static inline std::function<void(const Object& popup)> removePopup;
    // Lays the layers out again for the window, placing every dialog.
    static inline std::function<void()> relayout;
    // A plain child of the overlay; backdrop dims the scene.
    static inline std::function<void(const Object& object, bool backdrop)> addToOverlay;
    static inline std::function<void(const Object& object)> removeFromOverlay;

    static std::shared_ptr<platform::DisplayObjectContainer> layer(const Layer& which) {
        return which ? which() : nullptr;
    }
    static double ratio() { return scaleRatio ? scaleRatio() : 1; }
    static void asyncMask(bool showSpinner = true, const std::optional<std::string>& text = std::nullopt) {
        if (showAsyncMask) showAsyncMask(showSpinner, text);
    }
    static void noAsyncMask() {
        if (hideAsyncMask) hideAsyncMask();
    }
    // Clears every hook (tests put the shell back as they found it).
    static void reset() {
        overlay = contentAlignedOverlay = topMostLayer = nullptr;
        scaleRatio = nullptr;
        innerWidth = 1080;
        innerHeight = 670;
        showAsyncMask = nullptr;
        hideAsyncMask = nullptr;
        load = nullptr;
        addPopup = nullptr;
        removePopup = nullptr;
        relayout = nullptr;
        addToOverlay = nullptr;
        removeFromOverlay = nullptr;
    }
};

} // namespace common::ui
