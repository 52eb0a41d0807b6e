#pragma once

#include "popups/Popup.h"

#include <memory>
#include <string>
#include <vector>

namespace popups::pitchAngles {

// The pitch-view picker: the 49 views as thumbnails on the tabs "3D", "3D Eye Level" and "2D". A pick bubbles out
// as "menu_button_click" with the view's name; `getPitchIdByButtonName` turns it into the pitch id. The next
// picker of the run opens on the tab shown last.
class PitchAngles : public Popup {
    PLATFORM_CLASS(PitchAngles)
public:
    static constexpr unsigned WIDTH = 725;
    static constexpr unsigned HEIGHT = 630;
    static constexpr const char* TAB_3D = "3d";
    static constexpr const char* TAB_3D_EYE = "3d-eye-level";
    static constexpr const char* TAB_2D = "2d";

    static const std::vector<std::string> items_3d;
    static const std::vector<std::string> items_3dEye;
    static const std::vector<std::string> items_2d;

    static std::shared_ptr<PitchAngles> create();
    // "1" to "49", or "0" for a name in none of the lists.
    static std::string getPitchIdByButtonName(const std::string& name);
    static const std::string& lastActiveTab() { return _lastActiveTab; }

protected:
    PitchAngles() = default;
    void init();

private:
    void onAddedToStage();
    void onRemovedFromStage();
    void onTabChange();

    static inline std::string _lastActiveTab = TAB_3D;
};

} // namespace popups::pitchAngles
