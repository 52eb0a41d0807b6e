/*
 * Keeps a box's background, optional mask and single content child in step with its size, paddings
 * and alignment. Apart from setAllPaddings, the setters store a changed value and run sizeBox,
 * which repaints the background and places the content, but does neither until both dimensions are
 * known. create allocates the object first and calls init afterwards, so the virtual calls made
 * during set-up reach a subclass's overrides. Alignment words are checked only while content is
 * being placed, so an unknown word throws there.
 */
#include "common/ui/Box.h"

#include <stdexcept>

namespace common::ui {

namespace {

// An empty word turns into "null", which matches no branch of placeContent and so ends in its
// exception.
std::string wordText(const Box::Word& word) {
    return word ? *word : "null";
}

} // namespace

std::shared_ptr<Box> Box::create(std::shared_ptr<platform::DisplayObject> content, Size width, Size height,
                                 std::uint32_t backgroundColor, double backgroundAlpha, int backgroundRadius,
                                 double padding, Word horizontalAlignment, Word verticalAlignment) {
    std::shared_ptr<Box> box(new Box());
    box->init(std::move(content), width, height, backgroundColor, backgroundAlpha, backgroundRadius, padding,
              std::move(horizontalAlignment), std::move(verticalAlignment));
    return box;
}

void Box::init(std::shared_ptr<platform::DisplayObject> content, Size width, Size height,
               std::uint32_t backgroundColor, double alpha, int radius, double padding, Word horizontalAlignment,
               Word verticalAlignment) {
    boxWidth = width;
    boxHeight = height;
    backgroundColor_ = backgroundColor;
    backgroundAlpha = alpha;
    backgroundRadius = radius;
    paddingLeft_ = paddingRight_ = paddingTop_ = paddingBottom_ = padding;
    // Missing words get their defaults here only; an empty word passed to a setter later is stored
    // as it is, and placeContent rejects it.
    horizontalAlignment_ = horizontalAlignment ? std::move(horizontalAlignment) : Word("center");
    verticalAlignment_ = verticalAlignment ? std::move(verticalAlignment) : Word("middle");
    if (content) {
        // content_ is set before addChild because a box with neither size takes the child's size
        // there and lays out at once, which needs content_ to place it.
        content_ = content;
        addChild(content);
    }
    sizeBox({}, {});
}

// An empty argument keeps the stored size, while 0 counts as a given size.
void Box::sizeBox(Size width, Size height) {
    if (width) boxWidth = width;
    if (height) boxHeight = height;
    if (!boxWidth || !boxHeight) return;
    paintBackground(*boxWidth, *boxHeight);
    if (content_) placeContent(*boxWidth, *boxHeight);
}

void Box::paintBackground(double w, double h) {
    auto& g = graphics();
    g.clear();
    // The stroke is centred on its path, so the shape is inset by half the thickness: w = 100 and
    // t = 4 give a 96 wide shape starting at 2, whose stroke covers 0 to 100.
    const double t = lineThickness;
    if (t > 0) g.lineStyle(t, lineColor, 1);
    // A colour of 0 still lays an invisible fill, so the whole box takes hits.
    g.beginFill(backgroundColor_, backgroundColor_ != 0 ? backgroundAlpha : 0);
    if (backgroundRadius > 0 && (roundTop_ || roundBottom_)) {
        const double top = roundTop_ ? backgroundRadius : 0;
        const double bottom = roundBottom_ ? backgroundRadius : 0;
        g.drawRoundRectComplex(t / 2, t / 2, w - t, h - t, top, top, bottom, bottom);
    } else {
        g.drawRect(t / 2, t / 2, w - t, h - t);
    }
    g.endFill();
    g.lineStyle();
    // The mask spans the full w × h with square corners and is redrawn at each layout to follow
    // the size.
    if (masked_ && boxMask_) {
        boxMask_->graphics().clear();
        boxMask_->graphics().beginFill(0x000000, 1);
        boxMask_->graphics().drawRect(0, 0, w, h);
        boxMask_->graphics().endFill();
    }
    if (DEBUG) {
        g.lineStyle(1, 0xFF0000);
        g.drawRect(1.5, 1.5, w - 2, h - 2);
    }
}

void Box::placeContent(double w, double h) {
    auto& c = *content_;
    const std::string horizontal = wordText(horizontalAlignment_);
    // Equal side paddings cancel out here: w = 200, a content width of 100 and paddings of 10 give
    // 10 + 50 - 10 = 50.
    if (horizontal == "center") c.setX(paddingLeft_ + (w - c.width()) / 2 - paddingRight_);
    else if (horizontal == "left") c.setX(paddingLeft_);
    else if (horizontal == "right") c.setX(w - c.width() - paddingRight_);
    else if (horizontal == "stretch") {
        // Stretching fills the whole box and ignores the paddings.
        c.setX(0);
        c.setWidth(w);
    } else if (horizontal != "none")
        throw std::runtime_error("Horizontal Alignment <" + horizontal + "> is not implemented");

    const std::string vertical = wordText(verticalAlignment_);
    if (vertical == "bottom") c.setY(h - c.height() - paddingBottom_);
    else if (vertical == "middle") c.setY(paddingTop_ + (h - c.height()) / 2 - paddingBottom_);
    else if (vertical == "top") c.setY(paddingTop_);
    else if (vertical == "stretch") {
        c.setY(0);
        c.setHeight(h);
    } else if (vertical != "none")
        throw std::runtime_error("Vertical Alignment <" + vertical + "> is not implemented");
}

void Box::resize(Size width, Size height) {
    sizeBox(width, height);
}

std::shared_ptr<platform::DisplayObject> Box::addChild(const std::shared_ptr<platform::DisplayObject>& child) {
    // A box that was given just one dimension does not adopt the child's size; it waits for the
    // other one.
    if (!boxWidth && !boxHeight) sizeBox(child->width(), child->height());
    return Sprite::addChild(child);
}

void Box::setWidth(double v) {
    sizeBox(v, {});
    Sprite::setWidth(v);
}

void Box::setHeight(double v) {
    sizeBox({}, v);
    Sprite::setHeight(v);
}

void Box::lineStyle(double thickness, std::uint32_t color) {
    lineThickness = thickness;
    lineColor = color;
    sizeBox({}, {});
}

void Box::setAllPaddings(double value) {
    paddingLeft_ = paddingRight_ = paddingTop_ = paddingBottom_ = value;
}

// Lays out even when the colour is unchanged, so it also applies plain fields such as
// backgroundRadius written beforehand.
std::uint32_t Box::set_backgroundColor(std::uint32_t color) {
    backgroundColor_ = color;
    sizeBox({}, {});
    return color;
}

Box::Word Box::set_horizontalAlignment(Word word) {
    return assign(horizontalAlignment_, std::move(word));
}

Box::Word Box::set_verticalAlignment(Word word) {
    return assign(verticalAlignment_, std::move(word));
}

double Box::set_padding(double value) {
    // The four sides are compared and stored together, so a change costs one layout instead of up
    // to four.
    if (paddingLeft_ != value || paddingRight_ != value || paddingTop_ != value || paddingBottom_ != value) {
        setAllPaddings(value);
        sizeBox({}, {});
    }
    return value;
}

double Box::set_paddingLeft(double value) { return assign(paddingLeft_, value); }
double Box::set_paddingRight(double value) { return assign(paddingRight_, value); }
double Box::set_paddingTop(double value) { return assign(paddingTop_, value); }
double Box::set_paddingBottom(double value) { return assign(paddingBottom_, value); }
bool Box::set_roundTop(bool value) { return assign(roundTop_, value); }
bool Box::set_roundBottom(bool value) { return assign(roundBottom_, value); }

std::shared_ptr<platform::DisplayObject> Box::set_content(std::shared_ptr<platform::DisplayObject> content) {
    // The old child has to leave before content_ is overwritten. A size taken from earlier content
    // stays, so the new content does not resize the box.
    if (content_) removeChild(content_);
    content_ = std::move(content);
    if (content_) addChild(content_);
    sizeBox({}, {});
    return content_;
}

bool Box::set_masked(bool value) {
    if (masked_ == value) return value;
    if (value) {
        if (!boxMask_) boxMask_ = platform::Shape::create();
        setMask(boxMask_);
        addChild(boxMask_);
    } else {
        setMask(nullptr);
        removeChild(boxMask_);
        boxMask_.reset();
    }
    // masked_ must be set before sizeBox: paintBackground fills the mask only when masked_ is
    // true, and a fresh mask is still empty.
    masked_ = value;
    sizeBox({}, {});
    return value;
}

} // namespace common::ui
