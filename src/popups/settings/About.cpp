/*
 * Assembles the "about" page from nested rows and columns of text fields. After create() has fixed
 * the panel size, setup() builds two blocks from it: a top row with version, maker, address and
 * logo, and below it the licence line. Texts are read once, while the blocks are built. The fields
 * are measured after their text is set, because the layout works from their sizes.
 */
#include "popups/settings/About.h"

#include "api/API.h"
#include "common/ui/Col.h"
#include "common/ui/Label.h"
#include "common/ui/Row.h"
#include "common/ui/Spacer.h"
#include "common/ui/components/FixedSizeContainer.h"
#include "constants/AssetLibrary.h"
#include "constants/Typography.h"
#include "language/LanguageManager.h"
#include "platform/Application.h"
#include "platform/Assets.h"
#include "platform/MovieClip.h"
#include "platform/TextField.h"
#include "utils/TextUtil.h"

#include <cmath>

namespace popups::settings {

using common::ui::Spacer;
using language::LanguageManager;

namespace {

platform::TextFormat plainFormat() {
    auto format = About::getPageTextFormat(About::TEXT_SIZE);
    format.align = "left";
    return format;
}

std::shared_ptr<platform::TextField> textField(const platform::TextFormat& format) {
    auto field = platform::TextField::create();
    field->setDefaultTextFormat(format);
    field->setSelectable(false);
    field->setMultiline(true);
    return field;
}

// The field as wide as its first line (its 2-px gutters included, so the last letter is not cut).
void fitToFirstLine(platform::TextField& field) {
    // Needs the text and format to be in place already, since both measurements read the field.
    // The width is set first and the height measured afterwards.
    field.setWidth(utils::TextUtil::calculateWidth(field) + 4);
    field.setHeight(utils::TextUtil::calculateHeight(field));
}

// A w × 30 line holding the fields from the left, in a container that reports exactly that size.
std::shared_ptr<platform::DisplayObject> line(const common::ui::Ordered::Items& items, double width, double height) {
    auto row = common::ui::Row::create(&items, std::trunc(width), height, 0, 1, 0, "start", "none");
    return common::ui::components::FixedSizeContainer::create(row, width, height);
}

// The Services hook, when set, has the final word: if it returns nothing the user counts as signed
// out, and the API client is not asked.
std::optional<std::string> signedInUser() {
    if (About::Services::signedInUser) return About::Services::signedInUser();
    if (!api::API::get_loggedIn()) return std::nullopt;
    return api::API::get_userName();
}

} // namespace

std::shared_ptr<About> About::create(std::shared_ptr<platform::DisplayObject> content, double width, double height) {
    std::shared_ptr<About> page(new About());
    page->init(std::move(content), width, height);
    return page;
}

void About::init(std::shared_ptr<platform::DisplayObject> content, double width, double height) {
    SettingsBox::init(std::move(content), width, height);
    // Takes the padding off both sides: a page 800 wide leaves 800 - 2 * 64 = 672 for the panel.
    // The create methods read this value, so init must run before them.
    panelWidth = width - 2 * PADDING;
    panelHeight = height;
}

void About::setup() {
    set_horizontalAlignment("left");
    set_verticalAlignment("top");
    setAllPaddings(PADDING);
    const common::ui::Ordered::Items items{createLogo(), Spacer::create(panelWidth, GAP_BELOW_LOGO),
                                           createLicensed()};
    set_content(common::ui::Col::create(&items, std::trunc(panelWidth), std::trunc(panelHeight), 0, 1, 0, "start",
                                        "none"));
}

std::shared_ptr<platform::DisplayObject> About::createLogo() {
    common::ui::Ordered::Items items{createDevelopedBy()};
    // A logo that cannot be loaded is left out, and the row then holds the text block alone.
    if (auto logo = platform::Assets::getMovieClip(constants::AssetLibrary::LOGO_QUENLIN)) items.push_back(logo);
    return common::ui::Row::create(&items, std::trunc(panelWidth), LOGO_ROW_HEIGHT, 0, 1, 0, "spaceBetween", "none");
}

std::shared_ptr<platform::DisplayObject> About::createDevelopedBy() {
    // The text block takes half the panel, 336 of 672, which leaves the other half of the row to
    // the logo.
    const double w = panelWidth / 2;
    auto developedBy = textField(plainFormat());
    developedBy->setText(LanguageManager::t("Developed by", "201") + " ");
    fitToFirstLine(*developedBy);

    auto maker = textField(constants::Typography::getInfoHeading());
    // Metadata that is absent appears as the word "null" instead of stopping the page from being
    // built; the version line below does the same for name and version.
    maker->setText(LanguageManager::t(platform::Application::meta("company").value_or("null")));
    fitToFirstLine(*maker);

    auto address = textField(plainFormat());
    // Unlike the fields fitted to one line, the address wraps at a fixed width. That width has to
    // be set before the height is measured, because it decides how many lines there are.
    address->setWordWrap(true);
    address->setWidth(w);
    // Set as HTML, so markup in a translation of this text is interpreted.
    address->setHtmlText(LanguageManager::t("Vellora Coaching Software Ltd, Unit 4 Meadow Works, Fieldside, UK", "121"));
    address->setHeight(utils::TextUtil::calculateHeight(*address));

    const std::string version =
        platform::Application::meta("name").value_or("null") + " " + platform::Application::meta("version").value_or("null");
    auto versionLine = common::ui::Label::create(version, getHeadingTextFormat(), std::trunc(w), VERSION_HEIGHT, 0, 1,
                                                 0, false, "left", "middle");
    const common::ui::Ordered::Items items{versionLine, Spacer::create(w, GAP_BELOW_VERSION),
                                           line({developedBy, maker}, w, LINE_HEIGHT), line({address}, w, LINE_HEIGHT)};
    return common::ui::Col::create(&items, std::trunc(w), BLOCK_HEIGHT, 0, 1, 0, "start", "none");
}

std::shared_ptr<platform::DisplayObject> About::createLicensed() {
    const auto user = signedInUser();
    // Only a missing user becomes "Guest"; a user whose name is empty leaves the prefix standing
    // alone. Signed out, the English line reads "Licensed to: Guest", where the prefix is a
    // constant and just the name is translated.
    const std::string name = user ? *user : LanguageManager::t("Guest", "10117");
    auto field = textField(plainFormat());
    // The address comes from the account: plain text, never markup.
    field->setText(LICENSED_TO + name);
    fitToFirstLine(*field);
    const common::ui::Ordered::Items items{field};
    return common::ui::Col::create(&items);
}

} // namespace popups::settings
