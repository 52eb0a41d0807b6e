/*
 * Builds a path bar as two layers in _contentSprite: invisible click areas at the bottom and a
 * sprite of texts, icons and separators above them. updatePath starts a new row, and showFolders
 * walks the path from left to right, with the text, icon and separator helpers returning the x
 * where the next item can start. If a folder passes the width limit, the row is rebuilt with one
 * more leading folder collapsed. Mouse events bubble from the areas to handlers on _contentSprite,
 * which find the area in the event target.
 */
#include "common/ui/BreadCrumbs.h"

#include "common/ui/BreadCrumbsEvent.h"
#include "constants/AssetLibrary.h"
#include "constants/Typography.h"
#include "language/LanguageManager.h"
#include "platform/Assets.h"
#include "platform/Bitmap.h"
#include "platform/MouseEvent.h"
#include "platform/Shape.h"
#include "platform/TextField.h"
#include "documentstore/StandardFileSystem.h"
#include "utils/TextUtil.h"

namespace common::ui {

namespace {

// A missing kind and a number other than 1, 2 or 3 both get the plain folder icon.
std::string folderIcon(std::optional<int> kind) {
    if (kind == 1) return "assets/img/filedialog_folder_tavesco_icon_small.png";
    if (kind == 2) return "assets/img/filedialog_folder_free_icon_small.png";
    if (kind == 3) return "assets/img/filedialog_folder_purchases_icon_small.png";
    return "assets/img/filedialog_folder_icon_small.png";
}

} // namespace

std::shared_ptr<BreadCrumbs> BreadCrumbs::create(double maxWidth, double height) {
    std::shared_ptr<BreadCrumbs> bar(new BreadCrumbs());
    bar->_contentSprite = platform::Sprite::create();
    // Only the height is given, so Box paints and places nothing until a width is set.
    bar->init(bar->_contentSprite, {}, height, 0, 1, 0, 0, "left", "top");
    bar->maxWidth = maxWidth;
    auto& content = *bar->_contentSprite;
    // The container itself is no mouse target, but its click areas are, and their events bubble up
    // to these listeners.
    content.setMouseEnabled(false);
    content.addEventListener(platform::MouseEvent::CLICK, platform::listener(bar.get(), &BreadCrumbs::clickHandler));
    content.addEventListener(platform::MouseEvent::MOUSE_OVER, platform::listener(bar.get(), &BreadCrumbs::overHandler));
    content.addEventListener(platform::MouseEvent::MOUSE_OUT, platform::listener(bar.get(), &BreadCrumbs::outHandler));
    return bar;
}

// The first character of a virtual path is dropped here and put back as ":" by showFolders. Empty
// segments are kept: "a/b/" gives "a", "b" and "".
std::vector<std::string> BreadCrumbs::splitPath(const std::string& path) {
    if (path.empty()) return {};
    const std::string rest = utils::StandardFileSystem::isVirtual(path) ? path.substr(1) : path;
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t slash; (slash = rest.find('/', start)) != std::string::npos; start = slash + 1)
        parts.push_back(rest.substr(start, slash - start));
    parts.push_back(rest.substr(start));
    return parts;
}

void BreadCrumbs::updatePath(const std::string& path, std::optional<int> folderKind, int startIndex) {
    // _path starts as "-", so a first call with an empty path still builds the row. A new
    // folderKind or startIndex with the same path changes nothing.
    if (path == _path) return;
    _contentSprite->removeChildren();
    _labels = platform::Sprite::create();
    _labels->setMouseEnabled(false);
    _labels->setMouseChildren(false);
    _contentSprite->addChild(_labels);
    const bool noFolders = splitPath(path).empty();
    const double x = addText(language::LanguageManager::t("Library", "10083"), 20);
    addClickArea("", noFolders, 0, x);
    // _path is stored only after a complete row. During a rebuild it must still hold the old path,
    // otherwise the nested updatePath would return at its first check; that nested call stores the
    // path itself.
    if (showFolders(path, folderKind, startIndex, x)) _path = path;
}

bool BreadCrumbs::showFolders(const std::string& path, std::optional<int> folderKind, int startIndex, double x) {
    const auto parts = splitPath(path);
    std::string prefix = utils::StandardFileSystem::isVirtual(path) ? ":" : "";
    const int count = static_cast<int>(parts.size());
    for (int i = 0; i < count; ++i) {
        prefix += parts[static_cast<std::size_t>(i)];
        const bool isLast = i == count - 1;
        // With "a/b/c/d" and startIndex 2, "a" is skipped, "..." links to "a/b", and "c" and "d"
        // follow as normal crumbs.
        if (i == startIndex - 1) {
            const double x2 = addText("...", addSeparator(x));
            addClickArea(prefix, isLast, x, x2 - x);
            x = x2;
        } else if (i >= startIndex) {
            double x3 = addText(parts[static_cast<std::size_t>(i)], addIcon(folderKind, addSeparator(x)));
            if (!isLast) x3 -= 7;
            // With maxWidth 400 a crumb ending at 380 triggers a rebuild and one ending at 379
            // stays. The recursion ends at the latest when startIndex equals the folder count,
            // since "..." is not measured against the limit.
            if (x3 + 20 >= maxWidth) {
                updatePath(path, folderKind, startIndex + 1);
                return false;
            }
            addClickArea(prefix, isLast, x, x3 - x);
            x = x3;
        }
        prefix += "/";
    }
    return true;
}

double BreadCrumbs::addText(const std::string& text, double x) {
    const double h = height();
    auto field = platform::TextField::create();
    field->setDefaultTextFormat(constants::Typography::getBreadCrumbsPathComponent());
    field->setSelectable(false);
    field->setMultiline(false);
    // A fixed sample with a tall and a descending letter is measured, so captions share one height
    // and position whatever letters they have.
    field->setText("Wj");
    const double lineHeight = utils::TextUtil::calculateHeight(*field);
    field->setHeight(lineHeight);
    field->setY((h - 1 - lineHeight) * 0.5);
    field->setText(text);
    // The field draws its text 2 px in: room for the gutters keeps the last letter whole.
    const double advance = field->textWidth();
    field->setWidth(advance + 4);
    field->setX(x);
    _labels->addChild(field);
    return x + advance;
}

double BreadCrumbs::addSeparator(double x) {
    auto line = platform::Shape::create();
    line->graphics().lineStyle(1, 0xA0A0A0, 1);
    line->graphics().moveTo(20.5, 1);
    line->graphics().lineTo(0.5, height() - 1);
    // For x = 100 the line runs from 130.5 at the top to 110.5 at the bottom, and the next item
    // starts at 132.5, 2 px past its top end.
    line->setX(x + 10);
    _labels->addChild(line);
    return x + 32.5;
}

double BreadCrumbs::addIcon(std::optional<int> folderKind, double x) {
    auto bitmap = constants::AssetLibrary::scaleHighResBitmap(
        platform::Bitmap::create(platform::Assets::getBitmapData(folderIcon(folderKind))));
    bitmap->setY((height() - 1 - bitmap->height()) * 0.5);
    auto holder = platform::Sprite::create();
    holder->addChild(bitmap);
    holder->setX(x);
    _labels->addChild(holder);
    return x + bitmap->width() + 2.5;
}

void BreadCrumbs::addClickArea(const std::string& path, bool isLast, double x, double width) {
    const double h = height();
    auto area = platform::Sprite::create();
    const bool root = x <= 0;
    if (root) width += isLast ? 20 : 10;
    else area->setX(x + 10);
    // The name carries the path to clickHandler.
    area->setName(path);
    // The slanted edges follow the separators. For x = 100 and width = 80 the area spans 131 to
    // 210 at the top and 111 to 190 at the bottom, while the next separator runs from 210.5 down
    // to 190.5. The root's left edge and the last crumb's right edge are straight.
    const double s = root ? 1 : 21, e = isLast ? 0 : 20;
    auto& g = area->graphics();
    g.beginFill(0xDDDDDD, 1);
    g.moveTo(s, 1);
    g.lineTo(1, h - 1);
    g.lineTo(width, h - 1);
    g.lineTo(width + e, 1);
    g.lineTo(s, 1);
    g.endFill();
    area->setButtonMode(true);
    area->setUseHandCursor(true);
    // Alpha 0 hides the area but leaves it open to the mouse; overHandler and outHandler switch
    // it.
    area->setAlpha(0);
    _contentSprite->addChildAt(area, 0);
}

void BreadCrumbs::clickHandler(platform::Event& event) {
    if (auto* area = event.targetAs<platform::DisplayObject>())
        dispatchEvent(BreadCrumbsEvent(BreadCrumbsEvent::CLICK, area->name()));
}

void BreadCrumbs::overHandler(platform::Event& event) {
    if (auto* area = event.targetAs<platform::DisplayObject>()) area->setAlpha(1);
}

void BreadCrumbs::outHandler(platform::Event& event) {
    if (auto* area = event.targetAs<platform::DisplayObject>()) area->setAlpha(0);
}

void BreadCrumbs::dispose() {
    // The object and method pairs must be the same as in create for the listeners to be found.
    _contentSprite->removeEventListener(platform::MouseEvent::CLICK,
                                        platform::listener(this, &BreadCrumbs::clickHandler));
    _contentSprite->removeEventListener(platform::MouseEvent::MOUSE_OVER,
                                        platform::listener(this, &BreadCrumbs::overHandler));
    _contentSprite->removeEventListener(platform::MouseEvent::MOUSE_OUT,
                                        platform::listener(this, &BreadCrumbs::outHandler));
}

} // namespace common::ui
