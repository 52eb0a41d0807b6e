/*
 * Draws what the drill pages have in common, from the white background and the captioned pitch
 * picture to the footer, and leaves the notes to the derived page. init builds these parts in
 * order, then calls setup with the y under the picture and starts a timer that keeps calling
 * updateDrillVO. The logo and the coach details come through CustomImages callbacks and can be
 * replaced later. drawCreatedUsing fits the background and the footer to the end of the content.
 * Leaving the stage and destruction both lead to dispose, which does its work once.
 */
#include "popups/export/exportpdf/ExportPDFPagePreview.h"

#include "constants/AssetLibrary.h"
#include "constants/Typography.h"
#include "language/LanguageManager.h"
#include "platform/Assets.h"
#include "platform/Listener.h"
#include "platform/MovieClip.h"
#include "platform/TimerEvent.h"
#include "popups/export/DrillDataSource.h"
#include "api/CustomImages.h"
#include "utils/ProfileIcon.h"
#include "utils/TextUtil.h"

#include <algorithm>
#include <utility>

namespace popups::export_::exportpdf {

using constants::Typography;
using platform::listener;
using platform::TextFormat;

namespace {

// Names this page's registrations with CustomImages. dispose must pass the same name to take them
// back.
constexpr const char* kSlot = "exportPDFPagePreview";
constexpr double kNameBoxY = 50;
constexpr double kNameBoxHeight = 20;
constexpr double kLogoX = 20;
constexpr double kLogoY = 10;
constexpr double kDefaultLogoSize = 35;
constexpr double kLogoTextScale = 0.35;
constexpr double kLogoTextX = 45;
constexpr double kLogoTextY = 2;
constexpr double kCoachRightInset = 28;
constexpr double kFooterX = 7.5;
constexpr double kFooterGap = 8;
constexpr double kCaptionLift = 44;
constexpr double kRuleHeight = 2;
constexpr std::uint32_t kRuleColor = 0x808080;

TextFormat format(const std::string& font, double size, std::uint32_t color, bool bold) {
    TextFormat f;
    f.font = font;
    f.size = size;
    f.color = color;
    f.bold = bold;
    f.align = platform::alignName(platform::TextFormatAlign::LEFT);
    return f;
}

std::string regularFont() { return Typography::FONT_ARIAL_UNICODE_REGULAR.getName(); }

} // namespace

// During destruction a virtual call reaches this class's own dispose and not an override, so
// whatever a derived page adds must also clean up through its own members.
ExportPDFPagePreview::~ExportPDFPagePreview() { dispose(); }

// The page must already be owned by a shared_ptr, since shared_from_this is used below. A derived
// class has to create its own fields before calling this, because get_drillName and setup are
// called from here.
void ExportPDFPagePreview::init(std::shared_ptr<DrillDataSource> drillDataSource, int noteInputMode,
                                double pageWidth, double pageHeight) {
    _script = std::make_shared<platform::Timer>(REFRESH_MS);
    _createdUsingText = platform::TextField::create();
    _drillNameText = platform::TextField::create();
    _background = platform::Shape::create();
    _drillContainer = platform::Sprite::create();
    _drillFormY = 0;
    _drillDataSource = std::move(drillDataSource);
    _noteInputMode = noteInputMode;
    _pageWidth = pageWidth;
    _pageHeight = pageHeight;
    _doublePageHeight = pageHeight;
    // Goes through the member because the parameter was moved from above.
    _drillBitmapData =
        _drillDataSource->renderPitchBitmap(PICTURE_SCALE, PICTURE_WIDTH, PICTURE_HEIGHT, CAPTION_SIZE, true, false);

    setBackgroundHeight(_pageHeight);
    addChild(_background);
    auto rule = platform::Shape::create();
    rule->graphics().beginFill(kRuleColor, 1);
    rule->graphics().drawRect(0, _pageHeight, _pageWidth, kRuleHeight);
    rule->graphics().endFill();
    addChild(rule);
    addChild(_drillContainer);
    buildFooter();

    // The callbacks hold a weak pointer, so they do not keep the page alive by themselves, and a
    // call that comes after its end does nothing.
    const auto self = std::static_pointer_cast<ExportPDFPagePreview>(shared_from_this());
    std::weak_ptr<ExportPDFPagePreview> weak = self;
    utils::CustomImages::addOnLogoLoaded(self, kSlot, [weak](std::shared_ptr<const platform::BitmapData> logo) {
        if (const auto page = weak.lock()) page->onLogoLoaded(std::move(logo));
    });
    utils::CustomImages::addOnProfileDataLoaded(self, kSlot, [weak](const std::optional<utils::CoachDetailsData>& d) {
        if (const auto page = weak.lock()) page->onProfileDataLoaded(d);
    });
    // No callback yet (nothing cached): the product's logo until the account's arrives.
    if (!_logo) onLogoLoaded(nullptr);

    buildNameBox();
    // drawDrill returns the picture height plus a gap of 10. A picture 200 high at y 80 would give
    // 210 + 80 = 290 as the start of the notes block.
    _drillFormY = drawDrill(0, PICTURE_Y, PICTURE_WIDTH, PICTURE_HEIGHT, CAPTION_SIZE, false) + PICTURE_Y;
    setup(_drillFormY);
    // The timer starts after setup, as its handler lays out fields that setup puts in place.
    _script->addEventListener(platform::TimerEvent::TIMER, listener(this, &ExportPDFPagePreview::scriptHandler));
    _script->start();
    addEventListener(platform::Event::REMOVED_FROM_STAGE, listener(this, &ExportPDFPagePreview::onRemovedFromStage));
}

// Sets no y: that depends on where the content ends and is left to drawCreatedUsing, which uses
// the height measured here.
void ExportPDFPagePreview::buildFooter() {
    _createdUsingText->setSelectable(false);
    _createdUsingText->setMouseEnabled(false);
    _createdUsingText->setDefaultTextFormat(format(regularFont(), 9, 0x000000, true));
    _createdUsingText->setText(language::LanguageManager::t("Created using Quenlin Vellora", "198"));
    _createdUsingText->setX(kFooterX);
    _createdUsingText->setWidth(_pageWidth);
    _createdUsingText->setHeight(utils::TextUtil::calculateHeight(*_createdUsingText));
    addChild(_createdUsingText);
}

void ExportPDFPagePreview::buildNameBox() {
    auto box = createBox(_pageWidth - 50, kNameBoxHeight, BOX_FILL, BOX_LINE);
    box->setX(20);
    box->setY(kNameBoxY);
    addChild(box);
    _drillNameText->setSelectable(false);
    _drillNameText->setMouseEnabled(false);
    _drillNameText->setWidth(_pageWidth - 40);
    _drillNameText->setDefaultTextFormat(Typography::getFormatExportPDFDrillName());
    _drillNameText->setText("Wj");
    _drillNameText->setY((kNameBoxHeight - utils::TextUtil::calculateHeight(*_drillNameText)) * 0.5);
    updateDrillName();
    box->addChild(_drillNameText);
}

void ExportPDFPagePreview::setBackgroundHeight(double height) {
    // The 128 ms pass mostly keeps the height: redrawing the same page would repaint it every pass.
    if (_backgroundDrawn && height == _backgroundHeight) return;
    // The flag is kept beside the height so that the first call draws even if the height equals
    // the field's starting value.
    _backgroundDrawn = true;
    _backgroundHeight = height;
    auto& g = _background->graphics();
    g.clear();
    g.beginFill(0xFFFFFF, 1);
    g.drawRect(0, 0, _pageWidth, height);
    g.endFill();
}

// A colour of -1 leaves out the outline or the fill, which is why the colours are signed. The
// rectangle is added to what the sprite already shows, so a caller that redraws must clear the
// graphics first.
std::shared_ptr<platform::Sprite> ExportPDFPagePreview::drawBox(const std::shared_ptr<platform::Sprite>& sprite,
                                                                double width, double height, int fillColor,
                                                                int lineColor) {
    auto& g = sprite->graphics();
    if (lineColor != -1) g.lineStyle(1, static_cast<std::uint32_t>(lineColor), 1);
    if (fillColor != -1) g.beginFill(static_cast<std::uint32_t>(fillColor), 1);
    g.drawRect(0, 0, width, height);
    if (fillColor != -1) g.endFill();
    return sprite;
}

std::shared_ptr<platform::Sprite> ExportPDFPagePreview::createBox(double width, double height, int fillColor,
                                                                  int lineColor) {
    return drawBox(platform::Sprite::create(), width, height, fillColor, lineColor);
}

// Draws the caption into the picture's own pixels and then shows the picture on the page. It
// counts on _drillBitmapData being at full PICTURE_SCALE, as init has just rendered it; afterwards
// the member may hold the half-size picture, so a second call would need a fresh render.
double ExportPDFPagePreview::drawDrill(double x, double y, double width, double height, int fontSize,
                                       bool blackCaption) {
    auto caption = platform::TextField::create();
    caption->setSelectable(false);
    caption->setMouseEnabled(false);
    caption->setWidth(width * PICTURE_SCALE);
    caption->setHeight(100);
    caption->setAutoSize("center");
    caption->setMultiline(true);
    caption->setWordWrap(true);
    caption->setDefaultTextFormat(Typography::getFormatExportPDFPreview(
        platform::TextFormatAlign::CENTER, static_cast<int>(fontSize * PICTURE_SCALE),
        blackCaption ? 0x000000 : 0xFFFFFF));
    caption->setText(language::LanguageManager::t("Created with Quenlin Vellora", "192"));
    platform::Matrix at;
    // These are bitmap pixels, not page units: the caption is centred across the picture and its
    // lower edge is lifted 44 pixels from the bottom, which at a scale of 12 is about 3.7 units on
    // the page.
    at.translate((width * PICTURE_SCALE - caption->width()) * 0.5,
                 height * PICTURE_SCALE - utils::TextUtil::calculateHeight(*caption) - kCaptionLift);
    _drillBitmapData->draw(*caption, at, nullptr, "normal", nullptr, false);
    double scale = 1 / PICTURE_SCALE;
    // Shown at a twelfth, the picture is only ever drawn from its halvings: its first halving shown at twice the
    // scale draws the same pixels, and the full picture (58 MB, with a level of 15 MB above it) is let go. It is
    // this page's render, though the canvas it came from may keep it as its last.
    if (auto half = _drillBitmapData->halved()) {
        // The half-size picture is put into the member before the full one is disposed, so the
        // member never points at released pixels. The size on the page stays the same: 3600 pixels
        // at 1/12 and 1800 at 1/6 both show as 300.
        std::exchange(_drillBitmapData, std::move(half))->dispose();
        scale = 2 / PICTURE_SCALE;
    }

    if (_drillBitmap && _drillBitmap->parent() == this) removeChild(_drillBitmap);
    _drillBitmap = platform::Bitmap::create(_drillBitmapData, "auto", true);
    addChild(_drillBitmap);
    _drillBitmap->setX((_pageWidth - width) * 0.5 + x);
    _drillBitmap->setY(y);
    _drillBitmap->setScaleX(scale);
    _drillBitmap->setScaleY(scale);
    return height + 10;
}

// The page never gets shorter than _pageHeight. With a page height of 800 and a footer 12 high,
// content ending at 500 keeps the background at 800 and puts the footer at 780; content ending at
// 900 gives 920 and 908. UPDATE goes out on every call, even when nothing changed, and does not
// bubble, so an owner has to listen on the page itself.
void ExportPDFPagePreview::drawCreatedUsing(double y) {
    const double h = _createdUsingText->height();
    setBackgroundHeight(std::max(_pageHeight, y + h + kFooterGap));
    _createdUsingText->setY(std::max(_pageHeight - h - kFooterGap, y + kFooterGap));
    platform::Event event(UPDATE, false, false);
    dispatchEvent(event);
}

double ExportPDFPagePreview::textHeight(const platform::TextField& field) {
    return utils::TextUtil::calculateHeight(field);
}

void ExportPDFPagePreview::updateDrillName() { _drillNameText->setText(get_drillName()); }

// Can run more than once: the former logo is taken off first, and a null logo brings in the
// built-in picture with its text.
void ExportPDFPagePreview::onLogoLoaded(std::shared_ptr<const platform::BitmapData> logo) {
    if (_logo && _logo->parent() == this) removeChild(_logo);
    _logo.reset();
    _logoBitmapData.reset();
    if (logo) {
        _logoBitmapData = std::move(logo);
        auto bitmap = platform::Bitmap::create(std::const_pointer_cast<platform::BitmapData>(_logoBitmapData));
        const double oldHeight = bitmap->height();
        // A picture without height is shown as it is: scaling it would divide by zero.
        if (oldHeight > 0 && oldHeight != LOGO_HEIGHT) {
            // The width is scaled by the same factor as the height to keep the proportions: a
            // picture of 200 by 100 ends up twice as wide as LOGO_HEIGHT.
            const double oldWidth = bitmap->width();
            bitmap->setHeight(LOGO_HEIGHT);
            bitmap->setWidth(LOGO_HEIGHT / oldHeight * oldWidth);
        }
        _logo = bitmap;
    } else {
        auto sprite = platform::Sprite::create();
        auto asset = platform::Assets::getBitmapData(constants::AssetLibrary::LOGO_VELLORA);
        _logoBitmapData = asset;
        auto bitmap = platform::Bitmap::create(asset);
        bitmap->setWidth(kDefaultLogoSize);
        bitmap->setHeight(kDefaultLogoSize);
        sprite->addChild(bitmap);
        // The text beside the logo is optional; without the clip the picture stands alone.
        if (auto text = platform::Assets::getMovieClip(constants::AssetLibrary::LOGO_VELLORA_TEXT)) {
            text->setScaleX(kLogoTextScale);
            text->setScaleY(kLogoTextScale);
            text->setX(kLogoTextX);
            text->setY(kLogoTextY);
            sprite->addChild(text);
        }
        _logo = sprite;
    }
    _logo->setX(kLogoX);
    _logo->setY(kLogoY);
    addChild(_logo);
}

void ExportPDFPagePreview::removeCoachDetails() {
    if (!_coachDetails) return;
    if (_coachDetails->parent() == this) removeChild(_coachDetails);
    _coachDetails->dispose();
    _coachDetails.reset();
}

// The old details go first, so empty data leaves the corner blank. The icon and the profile are
// each optional and are passed on as empty when absent.
void ExportPDFPagePreview::onProfileDataLoaded(const std::optional<utils::CoachDetailsData>& data) {
    removeCoachDetails();
    if (!data) return;
    std::shared_ptr<platform::BitmapData> icon;
    if (data->icon) icon = utils::ProfileIcon::cropProfileIcon(*data->icon);
    std::optional<nlohmann::ordered_json> profile;
    if (data->profile) profile = data->profile->toJson();
    _coachDetails = common::ui::components::pdf::CoachDetails::create(icon, profile, LOGO_HEIGHT);
    _coachDetails->setY(kLogoY);
    // Aligned to the right, so the details must exist before their width can be asked for: on a
    // page of 600, details 150 wide stand at 600 - 150 - 28 = 422.
    _coachDetails->setX(_pageWidth - _coachDetails->width() - kCoachRightInset);
    addChild(_coachDetails);
}

// The 0 means that the notes are laid out again but not reloaded.
void ExportPDFPagePreview::scriptHandler() { updateDrillVO(0); }

// A page taken off the stage is disposed at once and cannot be shown again; a new one has to be
// created.
void ExportPDFPagePreview::onRemovedFromStage() {
    removeEventListener(platform::Event::REMOVED_FROM_STAGE,
                        listener(this, &ExportPDFPagePreview::onRemovedFromStage));
    dispose();
}

// The flag lets the stage listener and the destructor both come here. The null checks are needed
// because the destructor also runs for a page whose init did not finish, for instance when the
// source holds no drill.
void ExportPDFPagePreview::dispose() {
    if (_disposed) return;
    _disposed = true;
    if (_drillBitmapData) _drillBitmapData->dispose();
    // The logo is let go but not disposed, unlike the pitch picture: it was handed over by
    // CustomImages or Assets and may be in use elsewhere.
    _logoBitmapData.reset();
    removeCoachDetails();
    utils::CustomImages::removeOnLogoLoaded(this, kSlot);
    utils::CustomImages::removeOnProfileDataLoaded(this, kSlot);
    if (_script) {
        _script->removeEventListener(platform::TimerEvent::TIMER,
                                     listener(this, &ExportPDFPagePreview::scriptHandler));
        _script->stop();
    }
}

// The letter spacing set here is the first thing the match page gives up when a translated label
// is too wide.
TextFormat ExportPDFPagePreview::getHeaderTextFormat() {
    auto f = format(Typography::get_fontNameBold(), 9, 0x000000, true);
    f.letterSpacing = 1;
    return f;
}
TextFormat ExportPDFPagePreview::getTextFormat() { return format(regularFont(), 9, 0x000000, false); }
TextFormat ExportPDFPagePreview::getTextFormatError() { return format(regularFont(), 9, 0xFF0000, false); }
TextFormat ExportPDFPagePreview::getTextFormatBold() { return format(regularFont(), 9, 0x000000, true); }
// The negative leading pulls the lines of a wrapped text closer together.
TextFormat ExportPDFPagePreview::getTextFormatVO() {
    auto f = format(regularFont(), 8, 0x000000, false);
    f.leading = -3;
    return f;
}
TextFormat ExportPDFPagePreview::getTextFormatVOLabel() {
    auto f = format(Typography::get_fontNameBold(), 9, 0x49C1FE, true);
    f.letterSpacing = 0.75;
    return f;
}

} // namespace popups::export_::exportpdf
