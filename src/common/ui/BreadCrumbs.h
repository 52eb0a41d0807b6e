#pragma once

#include "common/ui/Box.h"

#include <optional>
#include <string>
#include <vector>

namespace platform {
class Event;
}

namespace common::ui {

// The path bar of the file dialogs: "Library", then a crumb per folder behind slanted separators and folder
// icons; leading folders collapse into "..." when the row would pass maxWidth. A click raises a non-bubbling
// BreadCrumbsEvent "CLICK" with the crumb's path.
class BreadCrumbs : public Box {
    PLATFORM_CLASS(BreadCrumbs)

    static std::shared_ptr<BreadCrumbs> create(double maxWidth, double height = 35);

    void updatePath(const std::string& path, std::optional<int> folderKind, int startIndex = 0);
    static std::vector<std::string> splitPath(const std::string& path);
    void dispose();
    double height() const override { return boxHeight.value_or(0); }

    double addText(const std::string& text, double x);
    double addSeparator(double x);
    double addIcon(std::optional<int> folderKind, double x);
    void addClickArea(const std::string& path, bool isLast, double x, double width);

    void clickHandler(platform::Event& event);
    void overHandler(platform::Event& event);
    void outHandler(platform::Event& event);

    double maxWidth = 0;
    std::string _path = "-";
    std::shared_ptr<platform::Sprite> _contentSprite;
    // Texts, separators and icons, above the click areas and transparent to the mouse.
    std::shared_ptr<platform::Sprite> _labels;

protected:
    BreadCrumbs() = default;

private:
    // false when the row was rebuilt with one more folder collapsed.
    bool showFolders(const std::string& path, std::optional<int> folderKind, int startIndex, double x);
};

} // namespace common::ui
