/*
 * Arranges children in a column on top of what Ordered lays out: the container is shifted by the
 * left padding, and the children's y starts from the top padding.
 */
#include "common/ui/Col.h"

namespace common::ui {

std::shared_ptr<Col> Col::create(const Items* items, Size width, Size height, std::uint32_t backgroundColor,
                                 double backgroundAlpha, int backgroundRadius, Word mainAxisAlign,
                                 Word secondAxisAlign, double padding) {
    std::shared_ptr<Col> col(new Col());
    col->init(items, width, height, backgroundColor, backgroundAlpha, backgroundRadius, std::move(mainAxisAlign),
              std::move(secondAxisAlign), padding);
    return col;
}

void Col::sizeBox(Size width, Size height) {
    Ordered::sizeBox(width, height);
    if (childrenContainer()) childrenContainer()->setX(get_paddingLeft());
}

void Col::reorder() {
    Ordered::reorder();
    if (mainAxisAlign != "start") return;
    const auto& children = get_children();
    // For heights 20 and 30, spacing 5 and top padding 10 the children land at 10 and 35, and
    // actualHeight grows by 55: spacing counts between children only.
    double y = get_paddingTop();
    const double s = get_spacing();
    for (std::size_t i = 0; i < children.size(); ++i) {
        const double h = getChildHeight(*children[i]);
        children[i]->setY(y);
        actualHeight += h + (i + 1 < children.size() ? s : 0);
        y += s + h;
    }
}

} // namespace common::ui
