#pragma once

#include "common/ui/Col.h"
#include "common/ui/components/RadioButton.h"
#include "common/ui/components/RadioButtonGroup.h"
#include "common/ui/components/RoundedButton.h"

#include <cstdint>
#include <memory>
#include <string>

namespace popups::export_::exportjpeg {

// The left column of the JPEG export: the heading, three resolutions, cropping No / Yes, Cancel and Save. It keeps
// no export state: every choice leaves as a "popup_action" (PopupEvent) on the column, and the controller asks
// getResolution. After it has left the stage it raises nothing.
class ExportJPEGOptions : public common::ui::Col {
    PLATFORM_CLASS(ExportJPEGOptions)

    // The output image of the whole page at each resolution, as its label names it.
    struct OutputSize {
        int width;
        int height;
    };
    static constexpr OutputSize HIGH = {2364, 1773};
    static constexpr OutputSize MEDIUM = {1576, 1182};
    static constexpr OutputSize LOW = {788, 592};
    // The page the factors map from.
    static constexpr double PAGE_WIDTH = 432;
    static constexpr double PAGE_HEIGHT = 324;

    static const std::string cancelAction;
    static const std::string saveAction;
    static const std::string hideCroppingAction;
    static const std::string showCroppingAction;

    static std::shared_ptr<ExportJPEGOptions> create(int width, int height, std::uint32_t backgroundColor = 0x717171);

    // Output pixels per page unit across; getVerticalResolution is the factor down (they differ only at Low).
    double getResolution() const { return getOutputSize().width / PAGE_WIDTH; }
    double getVerticalResolution() const { return getOutputSize().height / PAGE_HEIGHT; }
    OutputSize getOutputSize() const;
    bool isFullColour() const { return true; }

    void addEventListeners();
    void removeEventListeners();

    std::shared_ptr<common::ui::components::RoundedButton> cancelButton;
    std::shared_ptr<common::ui::components::RoundedButton> saveButton;
    int panelWidth = 0;
    int panelHeight = 0;
    std::unique_ptr<common::ui::components::RadioButtonGroup> croppingGroup;
    std::shared_ptr<common::ui::components::RadioButton> noCroppingButton;
    std::shared_ptr<common::ui::components::RadioButton> croppingButton;
    std::unique_ptr<common::ui::components::RadioButtonGroup> resGroup;
    std::shared_ptr<common::ui::components::RadioButton> highRes;
    std::shared_ptr<common::ui::components::RadioButton> mediumRes;
    std::shared_ptr<common::ui::components::RadioButton> lowRes;

protected:
    ExportJPEGOptions() = default;
    void init(int width, int height, std::uint32_t backgroundColor);

private:
    void noCroppingButtonHandler();
    void croppingButtonHandler();
    void cancelButtonHandler();
    void saveButtonHandler();
    void raise(const std::string& action);
    void onRemovedFromStage();
    void addShifted(const std::shared_ptr<platform::DisplayObject>& label);
};

} // namespace popups::export_::exportjpeg
