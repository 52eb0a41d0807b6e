/*
 * Declares a button that is usable only when built by create, since the constructor leaves the
 * boxes, text and focus manager null. Action keys are registered separately from focus receivers:
 * the first decide which keys click, the second are passed on to the focus manager.
 */
#pragma once

#include "common/keyboard/XFocusManager.h"
#include "platform/Shape.h"
#include "platform/Sprite.h"
#include "platform/TextField.h"
#include "platform/TextFormat.h"
#include "platform/Timer.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace common::ui::components {

// A plain rectangular text button with a hover fill; each matching action key clicks 125 ms later.
class Button : public platform::Sprite {
    PLATFORM_CLASS(Button)

    static constexpr double kActionKeyDelayMs = 125;

    static std::shared_ptr<Button> create(std::optional<std::string> label, double width, double height,
                                          std::uint32_t color, std::uint32_t hoverColor,
                                          std::optional<platform::TextFormat> format = {});

    const std::optional<std::string>& get_label() const { return label_; }
    // Re-centres the text as well. Needs the text field, which dispose releases.
    std::optional<std::string> set_label(std::optional<std::string> label);
    // Adds to the keys already set and does not replace them. Adding the same key twice still
    // gives one click per press, as the lookup stops at the first match.
    void setActionKey(int keyCode) { actionKeys.push_back(keyCode); }
    void addFocusReceiver(const keyboard::XFocusManager::Focus& receiver,
                          const std::shared_ptr<platform::InteractiveObject>& focusTarget = nullptr);
    void removeAllFocusReceivers() { focusManager->removeAllFocusReceivers(); }
    // Also ends the focus manager and the pending key clicks, so a disposed button never clicks.
    void dispose();

    void onMouseOver();
    void onMouseOut();

    std::unique_ptr<keyboard::XFocusManager> focusManager;
    std::vector<int> actionKeys;

protected:
    Button() = default;

private:
    void keyDown(int keyCode);

    double width_ = 0, height_ = 0;
    std::shared_ptr<platform::Shape> bgBox_;
    std::shared_ptr<platform::Shape> bgHoveredBox_;
    std::shared_ptr<platform::TextField> text_;
    std::optional<std::string> label_;
    // Holds fired timers too, until the next matching key press or dispose removes them.
    std::vector<std::unique_ptr<platform::Timer>> pendingClicks_;
};

} // namespace common::ui::components
