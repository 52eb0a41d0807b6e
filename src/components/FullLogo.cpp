#include "components/FullLogo.h"

#include "platform/Assets.h"
#include "platform/Bitmap.h"
#include "platform/MovieClip.h"

namespace components {

std::shared_ptr<FullLogo> FullLogo::create() {
    std::shared_ptr<FullLogo> logo(new FullLogo());
    logo->init();
    return logo;
}

void FullLogo::init() {
    // Missing artwork is traced by the asset system; the logo then keeps its place empty.
    const auto mark = platform::Bitmap::create(platform::Assets::getBitmapData("assets:vllogo_bitmap"));
    mark->setSmoothing(false);
    if (mark->bitmapData()) {
        mark->setWidth(MARK_SIZE);
        mark->setHeight(MARK_SIZE);
    }
    addChild(mark);
    if (const auto text = platform::Assets::getMovieClip("assets:vllogo_text")) {
        text->setX(MARK_SIZE + TEXT_GAP);
        text->setWidth(TEXT_WIDTH);
        text->setHeight(TEXT_HEIGHT);
        addChild(text);
    }
}

} // namespace components
