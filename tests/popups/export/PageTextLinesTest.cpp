#include "common/UiStage.h"
#include "constants/Typography.h"
#include "platform/TextField.h"
#include "popups/export/exportpdf/ExportPDFPagePreview.h"
#include "popups/export/exportpdf/MultiLineTextField.h"
#include "support/BuildFonts.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using constants::Typography;
using popups::export_::exportpdf::ExportPDFPagePreview;
using popups::export_::exportpdf::MultiLineTextField;

struct PageTextLinesTest : uitest::UiStage {
    PageTextLinesTest() {
        testsupport::useBuildFonts();
        input.resize(1200, 600);
    }
};

// The multi-line texts of the printed-page previews (drill descriptions, notes) set tight or negative leadings for
// the face they were designed with: five lines of capitals drawn in each format, four times enlarged, still show
// five bands of ink with clear rows between them.
TEST_F(PageTextLinesTest, LinesOfThePagePreviewsStayApart) {
    struct Case {
        const char* name;
        platform::TextFormat format;
    };
    const Case cases[] = {
        {"drill page description", ExportPDFPagePreview::getTextFormatVO()},
        {"session page description", Typography::getFormatSessionBuilderDrillVOFont()},
        {"session page heading", Typography::getFormatSessionBuilderDrillVOFontBold()},
        {"notes text", MultiLineTextField::getTextFormatNormal()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto field = platform::TextField::create();
        field->setMultiline(true);
        field->setWidth(200);
        field->setHeight(140);
        field->setDefaultTextFormat(c.format);
        field->setText("HHHHHH\nHHHHHH\nHHHHHH\nHHHHHH\nHHHHHH");
        field->setScaleX(4);
        field->setScaleY(4);
        show(field, 10, 10);
        const auto image = frame(std::string("page_text_lines_") + std::to_string(&c - cases));
        int bands = 0;
        bool inInk = false;
        for (int y = 10; y < 10 + 140 * 4 && y < image.height; ++y) {
            bool ink = false;
            for (int x = 10; x < 10 + 200 * 4 && !ink; ++x) ink = (rgb(image, x, y) & 0xFF) < 0xC0;
            if (ink && !inInk) ++bands;
            inInk = ink;
        }
        EXPECT_EQ(bands, 5) << "lines drawn over each other";
        stage.removeChild(field);
    }
}

} // namespace
