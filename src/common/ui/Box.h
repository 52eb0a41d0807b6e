#pragma once

#include "platform/Shape.h"
#include "platform/Sprite.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace common::ui {

// A sprite that paints its own background over boxWidth × boxHeight and places one content child by two
// alignment words and four paddings. Every setter that changes the look lays the box out again at once.
class Box : public platform::Sprite {
    PLATFORM_CLASS(Box)

    using Size = std::optional<double>;
    // A missing word is reported as "null" by the layout.
    using Word = std::optional<std::string>;

    static inline bool DEBUG = false;

    static std::shared_ptr<Box> create(std::shared_ptr<platform::DisplayObject> content = nullptr, Size width = {},
                                       Size height = {}, std::uint32_t backgroundColor = 0,
                                       double backgroundAlpha = 1, int backgroundRadius = 0, double padding = 0,
                                       Word horizontalAlignment = {}, Word verticalAlignment = {});

    // Stores the given sizes, then paints and places the content once both sizes are known.
    virtual void sizeBox(Size width, Size height);
    virtual void resize(Size width, Size height);
    // Sizes a still unsized box from the child first.
    std::shared_ptr<platform::DisplayObject> addChild(const std::shared_ptr<platform::DisplayObject>& child) override;
    void setWidth(double v) override;
    void setHeight(double v) override;

    void lineStyle(double thickness = 0, std::uint32_t color = 0);
    void setAllPaddings(double value);

    std::uint32_t get_backgroundColor() const { return backgroundColor_; }
    std::uint32_t set_backgroundColor(std::uint32_t color);
    const Word& get_horizontalAlignment() const { return horizontalAlignment_; }
    Word set_horizontalAlignment(Word word);
    const Word& get_verticalAlignment() const { return verticalAlignment_; }
    Word set_verticalAlignment(Word word);
    double set_padding(double value);
    double get_paddingLeft() const { return paddingLeft_; }
    double set_paddingLeft(double value);
    double get_paddingRight() const { return paddingRight_; }
    double set_paddingRight(double value);
    double get_paddingTop() const { return paddingTop_; }
    double set_paddingTop(double value);
    double get_paddingBottom() const { return paddingBottom_; }
    double set_paddingBottom(double value);
    bool get_roundTop() const { return roundTop_; }
    bool set_roundTop(bool value);
    bool get_roundBottom() const { return roundBottom_; }
    bool set_roundBottom(bool value);
    const std::shared_ptr<platform::DisplayObject>& get_content() const { return content_; }
    std::shared_ptr<platform::DisplayObject> set_content(std::shared_ptr<platform::DisplayObject> content);
    bool get_masked() const { return masked_; }
    bool set_masked(bool value);
    bool get_debug() const { return false; }

    // Plain fields: writing them lays nothing out until the next layout.
    double backgroundAlpha = 1;
    int backgroundRadius = 0;
    double lineThickness = 0;
    std::uint32_t lineColor = 0;
    Size boxWidth;
    Size boxHeight;

protected:
    Box() = default;
    void init(std::shared_ptr<platform::DisplayObject> content, Size width, Size height,
              std::uint32_t backgroundColor, double backgroundAlpha, int backgroundRadius, double padding,
              Word horizontalAlignment, Word verticalAlignment);
    // Takes effect at the next layout.
    void storeHorizontalAlignment(Word word) { horizontalAlignment_ = std::move(word); }
    // Runs the layout when the value changed.
    template <class T> T assign(T& field, T value) {
        if (field != value) {
            field = std::move(value);
            sizeBox({}, {});
        }
        return field;
    }

private:
    void paintBackground(double width, double height);
    void placeContent(double width, double height);

    std::uint32_t backgroundColor_ = 0;
    Word horizontalAlignment_ = "center";
    Word verticalAlignment_ = "middle";
    double paddingLeft_ = 0, paddingRight_ = 0, paddingTop_ = 0, paddingBottom_ = 0;
    bool roundTop_ = true;
    bool roundBottom_ = true;
    bool masked_ = false;
    std::shared_ptr<platform::DisplayObject> content_;
    std::shared_ptr<platform::Shape> boxMask_;
};

} // namespace common::ui
