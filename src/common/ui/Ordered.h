#pragma once

#include "common/ui/Box.h"

#include <memory>
#include <vector>

namespace common::ui {

// A box whose content is a children container; rows and columns place the container's children in `reorder`.
class Ordered : public Box {
    PLATFORM_CLASS(Ordered)

    using Items = std::vector<std::shared_ptr<platform::DisplayObject>>;

    void resize(Size width, Size height) override;
    virtual void reorder();

    // The children container's size: paddings, background and the box's own scale do not count.
    double width() const override;
    double height() const override;

    double get_spacing() const { return spacing_; }
    double set_spacing(double value);
    const Items& get_children() const;
    const std::shared_ptr<platform::Sprite>& childrenContainer() const { return childrenContainer_; }
    double get_childrenWidth() const;

    bool addItem(const std::shared_ptr<platform::DisplayObject>& item, bool reorder = true);
    bool addItemAt(const std::shared_ptr<platform::DisplayObject>& item, int index, bool reorder = true);
    void addItems(const Items& items, bool reorder = true);
    void removeItem(const std::shared_ptr<platform::DisplayObject>& item, bool reorder = true);
    void removeAllItems();
    void decreaseHeight();

    // A nested row or column counts by its content times its scale.
    static double getChildWidth(const platform::DisplayObject& child);
    static double getChildHeight(const platform::DisplayObject& child);

    Word mainAxisAlign = "start";
    Word secondAxisAlign = "none";
    double actualHeight = 0;

protected:
    Ordered() = default;
    void init(const Items* items, Size width, Size height, std::uint32_t backgroundColor, double backgroundAlpha,
              int backgroundRadius, Word mainAxisAlign, Word secondAxisAlign, double padding);

private:
    double spacing_ = 0;
    std::shared_ptr<platform::Sprite> childrenContainer_;
};

} // namespace common::ui
