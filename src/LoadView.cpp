/*
 * Shows a wait view over its parent and runs work behind it. The static functions forward to the
 * most recently constructed instance. load() shows the view, waits for the sheet's frame event,
 * runs the work and hands its result to the completion, which decides when to hide the view.
 * Layout begins once the parent reaches a stage and then follows the stage's resize events.
 */
#include "LoadView.h"

#include "constants/Typography.h"
#include "language/LanguageManager.h"
#include "platform/Assets.h"
#include "platform/Stage.h"

namespace {

LoadView* g_instance = nullptr;

std::string pleaseWait() {
    return language::LanguageManager::t("Please Wait");
}

} // namespace

LoadView::LoadView(const std::shared_ptr<common::Resizable>& parent) : parent_(parent) {
    asyncText_ = platform::TextField::create();
    platform::TextFormat format;
    format.font = constants::Typography::get_fontName();
    format.size = 30;
    format.color = 0xFFFFFF;
    format.align = "center";
    format.bold = format.italic = format.underline = false;
    format.leftMargin = format.rightMargin = 0;
    asyncText_->setDefaultTextFormat(format);
    asyncText_->setAutoSize("center");
    asyncText_->setMultiline(true);
    asyncText_->setMouseEnabled(false);

    spinner_ = platform::Assets::getMovieClip("assets:spinner");
    if (!spinner_) spinner_ = platform::MovieClip::create(); // missing artwork is traced by the asset system

    asyncMask_ = platform::Sprite::create();
    asyncMask_->graphics().beginFill(0x000000, 0.5);
    // One unit square, so the width and height set in resize() stretch it over the whole stage.
    asyncMask_->graphics().drawRect(0, 0, 1, 1);
    asyncMask_->graphics().endFill();
    asyncMask_->setAlpha(0.75);

    asyncText_->setVisible(false);
    spinner_->setVisible(false);
    asyncMask_->setVisible(false);
    parent->addSortableChild(asyncMask_, ASYNCMASK_DEPTH);
    parent->addSortableChild(spinner_, SPINNER_DEPTH);
    parent->addSortableChild(asyncText_, ASYNCTEXT_DEPTH);
    // The stage is not needed yet: addedToStageHandler() picks it up and does the first layout.
    parent->addEventListener(platform::Event::ADDED_TO_STAGE, platform::listener(this, &LoadView::addedToStageHandler));
    g_instance = this;
}

LoadView::~LoadView() {
    // A newer instance may have taken over the pointer, and destroying an older one must not clear
    // it.
    if (g_instance == this) g_instance = nullptr;
}

LoadView* LoadView::get_instance() {
    return g_instance;
}

void LoadView::showAsyncMask(bool showSpinner, const std::optional<std::string>& text) {
    if (g_instance) g_instance->showAsyncMaskInternal(showSpinner, text);
}

void LoadView::hideAsyncMask() {
    if (g_instance) g_instance->hideAsyncMaskInternal();
}

void LoadView::load(Work work, Completion completion, const std::optional<std::string>& text, bool noDelay) {
    if (g_instance) g_instance->loadInternal(std::move(work), std::move(completion), text, noDelay);
}

// This only switches parts on. A spinner or message from an earlier call stays until
// hideAsyncMaskInternal() clears all three.
void LoadView::showAsyncMaskInternal(bool showSpinner, const std::optional<std::string>& text) {
    asyncMask_->setVisible(true);
    if (showSpinner) spinner_->setVisible(true);
    if (text) {
        asyncText_->setText(*text);
        asyncText_->setVisible(true);
    }
}

void LoadView::hideAsyncMaskInternal() {
    asyncMask_->setVisible(false);
    spinner_->setVisible(false);
    asyncText_->setVisible(false);
}

void LoadView::loadInternal(Work work, Completion completion, const std::optional<std::string>& text, bool noDelay) {
    std::optional<std::string> message;
    if (text) message = pleaseWait() + "...\n\n" + *text;
    // The spinner and the message exclude each other here: with text there is no spinner, without
    // text there is only the spinner.
    showAsyncMaskInternal(!text, message);

    struct Pending {
        bool skip;
        platform::ListenerId id;
    };
    // The state is shared because the listener needs its own id to remove itself, and that id is
    // known only after addEventListener() returns.
    auto pending = std::make_shared<Pending>(Pending{!noDelay, {}});
    std::weak_ptr<platform::Sprite> mask = asyncMask_;
    pending->id = asyncMask_->addEventListener(
        platform::Event::ENTER_FRAME,
        [pending, mask, work = std::move(work), completion = std::move(completion)]() {
            // With a delay, the first frame event only clears the flag and the second runs the
            // work. With noDelay the flag starts false, so the first one runs it.
            if (pending->skip) {
                pending->skip = false;
                return;
            }
            // Removed before the work starts, so later frames cannot run it again.
            if (const auto sheet = mask.lock()) sheet->removeEventListener(platform::Event::ENTER_FRAME, pending->id);
            // Nothing hides the view automatically: it stays up until the completion calls the
            // function it receives.
            work([completion](std::any result) { completion(std::move(result), [] { hideAsyncMask(); }); });
        });
}

void LoadView::resize(const platform::Stage& stage) {
    const double w = stage.stageWidth(), h = stage.stageHeight();
    asyncMask_->setWidth(w);
    asyncMask_->setHeight(h);
    spinner_->setX(w * 0.5);
    spinner_->setY(h * 0.5);
    asyncText_->setWidth(TEXT_WIDTH);
    asyncText_->setX((w - asyncText_->width()) * 0.5);
    asyncText_->setY((h - asyncText_->height()) * 0.5);
}

void LoadView::addedToStageHandler(platform::Event& event) {
    if (const auto parent = parent_.lock()) {
        // The listener is dropped after its first call, so the stage's resize listener is not
        // added again if the parent is re-added.
        parent->removeEventListener(platform::Event::ADDED_TO_STAGE,
                                    platform::listener(this, &LoadView::addedToStageHandler));
    }
    auto* target = event.targetAs<platform::DisplayObject>();
    platform::Stage* stage = target ? target->stage() : nullptr;
    if (!stage) return;
    stage->addEventListener(platform::Event::RESIZE, platform::listener(this, &LoadView::resizeHandler));
    resize(*stage);
}

void LoadView::resizeHandler(platform::Event& event) {
    if (auto* stage = event.targetAs<platform::Stage>()) resize(*stage);
}
