/*
 * Draws the substitutes' bench: a translucent panel, a hidden strip that serves as its hit area,
 * and a caption tab on top. Everything is built once in init, which create runs before handing the
 * bench out.
 */
#include "editor/pitch/SubsBench.h"

#include "constants/Typography.h"
#include "language/LanguageManager.h"

namespace editor::pitch {

std::shared_ptr<SubsBench> SubsBench::create() {
    // Plain new, because make_shared cannot reach the protected constructor.
    std::shared_ptr<SubsBench> bench(new SubsBench());
    bench->init();
    return bench;
}

void SubsBench::init() {
    auto& g = graphics();
    g.lineStyle(1, 0x000000, 0.5);
    g.beginFill(0x000000, 0.3);
    g.drawRect(0, 25, WIDTH, 105);
    g.endFill();

    hotArea = platform::Sprite::create();
    hotArea->graphics().lineStyle(1, 0x000000, 1);
    hotArea->graphics().beginFill(0x000000, 1);
    // The strip covers y 75 to 105, well inside the panel's 25 to 130, so the hit area is smaller
    // than what is seen.
    hotArea->graphics().drawRect(0, 75, WIDTH, 30);
    hotArea->graphics().endFill();
    hotArea->setVisible(false);
    addChild(hotArea);
    setHitArea(hotArea);

    auto label = platform::Sprite::create();
    label->graphics().lineStyle(1, 0x000000, 0.8);
    label->graphics().beginFill(0x000000, 0.6);
    // The tab is 25 high and ends where the panel begins.
    label->graphics().drawRect(0, 0, 70, 25);
    label->graphics().endFill();
    addChild(label);

    caption = platform::TextField::create();
    caption->setX(5);
    caption->setY(5);
    caption->setHeight(16);
    caption->setAutoSize("left");
    caption->setSelectable(false);
    caption->setDefaultTextFormat(constants::Typography::getFormatForTextLabels());
    caption->setText(language::LanguageManager::t(CAPTION, CAPTION_KEY));
    label->addChild(caption);
}

} // namespace editor::pitch
