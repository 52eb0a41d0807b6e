#pragma once

#include "common/ui/Col.h"
#include "common/ui/Image.h"
#include "common/ui/Row.h"
#include "platform/Bitmap.h"

#include <memory>
#include <string>

namespace popups::help {

// One question with its answer in the FAQ list. The answer is drawn once into a bitmap at twice the size and
// shown at half scale; opening and closing only tween that bitmap and the caret. Raises "expand", "fold",
// "update" (every animation step) and "expandUpdate" (every opening step, after "update") on itself.
class HelpFAQItem : public common::ui::Col {
    PLATFORM_CLASS(HelpFAQItem)

    static constexpr const char* EXPAND = "expand";
    static constexpr const char* FOLD = "fold";
    static constexpr const char* UPDATE = "update";
    static constexpr const char* EXPAND_UPDATE = "expandUpdate";
    static constexpr double DURATION = 1;
    static constexpr double DIMMED = 0.3;

    static std::shared_ptr<HelpFAQItem> create(const std::string& question, const std::string& answer);

    // Every space-separated word of the trimmed, lower-cased text occurs in the question or the answer (markup
    // included); blank text matches.
    bool checkText(const std::string& text) const;
    void open();
    void close(bool silent = false);
    void blur();
    void unblur();
    void destroy();

    bool get_expanded() const { return _expanded; }
    // The factor the answer was drawn at: 2, or less when twice the size would not fit in one bitmap.
    double get_answerScale() const { return _answerScale; }

    void caretDownButtonHandler();
    void expandUpdate();
    void update();

    std::string question;
    std::shared_ptr<common::ui::Image> _caretDownButton;
    std::string _questionText;
    std::string _answerText;
    std::shared_ptr<common::ui::Row> _question;
    std::shared_ptr<platform::Bitmap> _answer;
    bool _expanded = false;

protected:
    HelpFAQItem() = default;
    void init(const std::string& question, const std::string& answer);

private:
    double _answerScale = 2;
};

} // namespace popups::help
