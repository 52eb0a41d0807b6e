/*
 * Fills a Box with a symbol looked up by id and tints it through the content's colour transform.
 * The tint lives on the content, so it does not pass to a different symbol set later.
 */
#include "common/ui/components/IconButton.h"

#include "constants/AssetLibrary.h"
#include "platform/MovieClip.h"
#include "utils/Trace.h"

namespace common::ui::components {

std::shared_ptr<IconButton> IconButton::create(std::shared_ptr<platform::DisplayObject> content) {
    std::shared_ptr<IconButton> button(new IconButton());
    button->init(std::move(content), {}, {}, 0, 1, 0, 0, {}, {});
    return button;
}

std::string IconButton::set_asset(const std::string& id) {
    asset = id;
    std::shared_ptr<platform::DisplayObject> clip;
    try {
        clip = constants::AssetLibrary::getMovieClip(id);
    } catch (const std::exception& e) {
        utils::trace(utils::here("IconButton", "set_asset"), e.what());
    }
    // Runs after a failed lookup too: the former symbol goes, while asset keeps the requested id.
    set_content(clip);
    return id;
}

std::uint32_t IconButton::get_color() const {
    return get_content() ? get_content()->colorTransform().color() : 0;
}

std::uint32_t IconButton::set_color(std::uint32_t color) {
    if (!get_content()) return color;
    // A new transform replaces the former one, so repeated tints do not add up.
    platform::ColorTransform tint;
    tint.setColor(color);
    get_content()->setColorTransform(tint);
    return color;
}

} // namespace common::ui::components
