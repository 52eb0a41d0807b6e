#pragma once

#include "common/ui/IconLabel.h"

namespace common::ui {

// An icon and a caption as one button, with an optional hover background (0: none, and no listeners at all).
class ImageLabelButton : public IconLabel {
    PLATFORM_CLASS(ImageLabelButton)

    static std::shared_ptr<ImageLabelButton> create(const std::string& icon, const std::string& caption,
                                                    bool scaleIcon, Label::Format format, double width,
                                                    double size, std::uint32_t hoverColor = 0,
                                                    std::uint32_t backgroundColor = 0, bool html = false,
                                                    double spaceWidth = 0, bool removeListenersOffStage = true);

    void addEventListeners();
    void removeEventListeners();
    void dispose();
    void mouseOverHandler();
    void mouseOutHandler();
    void removedFromStageHandler();

    std::uint32_t _hoverBgColor = 0;

protected:
    ImageLabelButton() = default;
};

} // namespace common::ui
