#pragma once

#include "common/ui/Label.h"

#include <memory>
#include <string>

namespace editor::header {

// The drill's name in the header, shown unchanged; "untitled" in the current language until a drill is loaded or
// saved. A label made again (the header rebuilds after a sign-in, a photo or a language change) shows the name the
// last one showed. Only a live label answers language switches: `destroy` drops its callback and its drill listener.
class DocumentName : public common::ui::Label {
    PLATFORM_CLASS(DocumentName)
public:
    static constexpr double HEIGHT = 40;
    static constexpr std::uint32_t BACKGROUND = 0x3A3A3A;
    static constexpr double PADDING_LEFT = 15;

    static std::shared_ptr<DocumentName> create(int width);
    // Back to "untitled" in the current language, now and after every switch: the editor's new drill.
    void reset();
    void destroy();

protected:
    DocumentName() = default;
    void init(int width);

private:
    void onDrillChanged();
    // The caption now and after every language switch: the named drill's name, else "untitled".
    void followLanguage();

    std::string _languageId;
};

} // namespace editor::header
