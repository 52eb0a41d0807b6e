#pragma once

#include "common/ui/ILabel.h"
#include "common/ui/Image.h"
#include "common/ui/Label.h"
#include "common/ui/Row.h"

namespace common::ui {

// A row of an icon, a gap and a label whose width fills what the icon and the gap leave of the row's width.
// "left" puts the icon first; any other word puts it after the label.
class IconLabel : public Row, public ILabel {
    PLATFORM_CLASS(IconLabel)

    static std::shared_ptr<IconLabel> create(std::shared_ptr<Image> icon = nullptr, double spaceWidth = 0,
                                             const std::string& caption = {}, Label::Format format = {},
                                             Size width = {}, Size height = {}, std::uint32_t backgroundColor = 0,
                                             double backgroundAlpha = 1, int backgroundRadius = 0,
                                             bool html = false, Word horizontalAlignment = "left",
                                             Word verticalAlignment = "middle");

    Size computeWidth(Size width) const;
    void resize(Size width, Size height) override;
    std::string get_caption() const override { return _label->get_caption(); }
    std::string set_caption(const std::string& caption) override;

    std::shared_ptr<Image> _image;
    std::shared_ptr<Label> _label;
    double _spaceWidth = 0;

protected:
    IconLabel() = default;
    void init(std::shared_ptr<Image> icon, double spaceWidth, const std::string& caption,
              const Label::Format& format, Size width, Size height, std::uint32_t backgroundColor,
              double backgroundAlpha, int backgroundRadius, bool html, Word horizontalAlignment,
              Word verticalAlignment);
};

} // namespace common::ui
