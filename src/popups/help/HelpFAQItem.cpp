#include "platform/MouseEvent.h"
#include "popups/help/HelpFAQItem.h"

#include "common/ui/Label.h"
#include "common/ui/Spacer.h"
#include "platform/BitmapData.h"
#include "platform/Tween.h"
#include "popups/help/HelpStyle.h"
#include "popups/help/HelpText.h"
#include "utils/StringUtil.h"

#include <algorithm>
#include <cmath>

namespace popups::help {

namespace {

std::string lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// The largest factor up to 2 at which a w × h block still fits in one bitmap.
double drawScale(double w, double h) {
    double scale = 2;
    scale = std::min(scale, platform::BitmapData::MaxSide / std::max(w, 1.0));
    scale = std::min(scale, platform::BitmapData::MaxSide / std::max(h, 1.0));
    scale = std::min(scale, std::sqrt(double(platform::BitmapData::MaxPixels) / std::max(w * h, 1.0)));
    // Truncation of the sides must not push them back over.
    return std::floor(scale * 1000) / 1000;
}

} // namespace

std::shared_ptr<HelpFAQItem> HelpFAQItem::create(const std::string& question, const std::string& answer) {
    std::shared_ptr<HelpFAQItem> item(new HelpFAQItem());
    item->init(question, answer);
    return item;
}

void HelpFAQItem::init(const std::string& questionText, const std::string& answerText) {
    _expanded = false;
    _caretDownButton = common::ui::Image::create("help:help_caret_down.svg", false, 15, 42, 0, "center", "middle");
    question = questionText;
    _questionText = lower(questionText);
    _answerText = lower(answerText);

    const auto caretImage = _caretDownButton->get_image();
    const double caretHalf = caretImage ? caretImage->width() / 2 : 0;
    auto questionLabel = common::ui::Label::create(questionText, HelpStyle::subHeader(),
                                                   HelpStyle::HELP_WIDTH - caretHalf - 2, 42);
    questionLabel->textField->setWordWrap(true);
    const common::ui::Ordered::Items row{questionLabel, _caretDownButton};
    _question = common::ui::Row::create(&row);

    auto answerLabel = common::ui::Label::create(answerText, HelpStyle::mainFormat(), HelpStyle::HELP_WIDTH, {}, 0, 1,
                                                 0, true);
    answerLabel->textField->setWordWrap(true);
    const common::ui::Ordered::Items answerItems{answerLabel, common::ui::Spacer::create(1, 8)};
    auto answerBlock = common::ui::Col::create(&answerItems);

    const double w = std::max(1.0, answerBlock->width()), h = std::max(1.0, answerBlock->height());
    _answerScale = drawScale(w, h);
    platform::Matrix scale;
    scale.scale(_answerScale, _answerScale);
    // The pixels are made when first shown: most answers of a long list are never opened, and each bitmap is
    // megabytes. The block is laid out already and nothing else holds it, so it draws the same then.
    auto pixels = platform::BitmapData::deferred(
        std::max(1, int(w * _answerScale)), std::max(1, int(h * _answerScale)), true, 0xFFFFFFFF,
        [answerBlock, scale](platform::BitmapData& target) {
            target.draw(*answerBlock, scale, nullptr, "normal", nullptr, true, "best");
        });
    _answer = platform::Bitmap::create(pixels, "auto", true);
    _answer->setScaleX(1 / _answerScale);
    _answer->setScaleY(0);
    _answer->setAlpha(0);

    if (caretImage) caretImage->setY(caretImage->height() / 2);

    const common::ui::Ordered::Items items{common::ui::Spacer::create(1, 6), _question, _answer,
                                           common::ui::Spacer::create(1, 6)};
    Col::init(&items, {}, {}, 0, 1, 0, {}, {}, 0);

    _question->setButtonMode(true);
    _question->addEventListener(platform::MouseEvent::CLICK,
                                platform::listener(this, &HelpFAQItem::caretDownButtonHandler));
}

bool HelpFAQItem::checkText(const std::string& text) const {
    const std::string search = lower(trimmed(text));
    std::size_t start = 0;
    while (true) {
        const auto end = search.find(' ', start);
        const std::string word = search.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (_questionText.find(word) == std::string::npos && _answerText.find(word) == std::string::npos) return false;
        if (end == std::string::npos) return true;
        start = end + 1;
    }
}

void HelpFAQItem::open() {
    if (_expanded) return;
    _expanded = true;
    dispatchEvent(platform::Event(EXPAND));
    if (const auto caret = _caretDownButton->get_image()) platform::Tween::to(caret, DURATION, {{"rotation", 180}});
    std::weak_ptr<HelpFAQItem> self = sharedAs<HelpFAQItem>();
    platform::Tween::to(_answer, DURATION, {{"alpha", 1}, {"scaleY", 1 / _answerScale}})
        .autoVisible(false)
        .onUpdate([self] {
            if (auto item = self.lock()) item->expandUpdate();
        });
}

void HelpFAQItem::close(bool silent) {
    if (!_expanded) return;
    _expanded = false;
    if (!silent) dispatchEvent(platform::Event(FOLD));
    if (const auto caret = _caretDownButton->get_image()) platform::Tween::to(caret, DURATION, {{"rotation", 0}});
    std::weak_ptr<HelpFAQItem> self = sharedAs<HelpFAQItem>();
    platform::Tween::to(_answer, DURATION, {{"alpha", 0}, {"scaleY", 0}}).autoVisible(false).onUpdate([self] {
        if (auto item = self.lock()) item->update();
    });
}

void HelpFAQItem::blur() { platform::Tween::to(sharedAs<platform::DisplayObject>(), DURATION, {{"alpha", DIMMED}}); }

void HelpFAQItem::unblur() { platform::Tween::to(sharedAs<platform::DisplayObject>(), DURATION, {{"alpha", 1}}); }

void HelpFAQItem::caretDownButtonHandler() {
    if (_expanded) close();
    else open();
}

void HelpFAQItem::expandUpdate() {
    dispatchEvent(platform::Event(UPDATE));
    dispatchEvent(platform::Event(EXPAND_UPDATE));
}

void HelpFAQItem::update() { dispatchEvent(platform::Event(UPDATE)); }

void HelpFAQItem::destroy() {
    platform::Tween::stop(this);
    platform::Tween::stop(_answer);
    if (const auto caret = _caretDownButton->get_image()) platform::Tween::stop(caret);
    if (_answer->bitmapData()) _answer->bitmapData()->dispose();
    _question->removeEventListener(platform::MouseEvent::CLICK,
                                   platform::listener(this, &HelpFAQItem::caretDownButtonHandler));
    removeAllItems();
}

} // namespace popups::help
