#include "common/ui/components/pdf/CoachDetails.h"

#include "common/ui/Col.h"
#include "constants/Typography.h"
#include "language/LanguageManager.h"
#include "platform/TextField.h"
#include "utils/ProfileIcon.h"
#include "utils/StringUtil.h"

#include <algorithm>
#include <cmath>

namespace common::ui::components::pdf {

namespace {

struct Line {
    const char* label;
    const char* key;
    const char* field;
};
constexpr Line LINES[] = {
    {"Coach:", "233", "name"}, {"Club:", "20037", "club"}, {"Role:", "20038", "role"}, {"Qualf:", "20039", "qualification"}};

std::string valueText(const nlohmann::ordered_json& data, const char* key) {
    if (!data.is_object() || !data.contains(key) || data[key].is_null()) return "";
    const auto& value = data[key];
    return value.is_string() ? value.get<std::string>() : value.dump();
}

} // namespace

std::shared_ptr<CoachDetails> CoachDetails::create(std::shared_ptr<platform::BitmapData> croppedIcon,
                                                   const std::optional<nlohmann::ordered_json>& data, double size) {
    std::shared_ptr<CoachDetails> block(new CoachDetails());
    block->init(std::move(croppedIcon), data, size);
    return block;
}

void CoachDetails::init(std::shared_ptr<platform::BitmapData> croppedIcon,
                        const std::optional<nlohmann::ordered_json>& data, double size) {
    croppedIcon_ = std::move(croppedIcon);
    double photoWidth = 0;
    if (croppedIcon_) {
        auto photo = utils::ProfileIcon::getProfileIconFromCropped(croppedIcon_, size);
        addChild(photo);
        photoWidth = photo->width();
    }
    if (!data) return;
    auto labels = Col::create();
    labels->setY(-1);
    labels->setX(photoWidth + GAP);
    addChild(labels);
    auto values = Col::create();
    values->setY(-1);
    addChild(values);

    const int fontSize = static_cast<int>(std::trunc(size * 0.25));
    int lineY = 0;
    double labelWidth = 0;
    for (const Line& line : LINES) {
        auto label = platform::TextField::create();
        label->setSelectable(false);
        label->setDefaultTextFormat(constants::Typography::getFormatSessionBuilder({}, fontSize));
        label->setHtmlText("<b>" + utils::StringUtil::escapeHtml(language::LanguageManager::t(line.label, line.key)) +
                           "</b> ");
        label->setY(lineY);
        labels->platform::DisplayObjectContainer::addChild(label);
        const double measured = label->numLines() > 0 ? label->getLineMetrics(0).width : 0;

        auto value = platform::TextField::create();
        value->setSelectable(false);
        value->setDefaultTextFormat(constants::Typography::getFormatSessionBuilderText({}, fontSize));
        value->setAutoSize("left");
        // Account values come from the web service: shown as text, never as markup.
        value->setHtmlText(utils::StringUtil::escapeHtml(valueText(*data, line.field)));
        value->setY(lineY);
        values->platform::DisplayObjectContainer::addChild(value);

        labelWidth = std::max(labelWidth, measured);
        lineY += fontSize;
    }
    values->setX(labelWidth + labels->x() + GAP);
}

void CoachDetails::dispose() {
    if (croppedIcon_) croppedIcon_->dispose();
}

} // namespace common::ui::components::pdf
