/*
 * Builds the opening scene and lays it out for a given size. create() constructs the object and
 * then calls init(), which fills the four child pointers that resize() uses without checking.
 * Children are added back to front, from gradient to animation.
 */
#include "Intro.h"

#include "platform/Assets.h"

namespace {

// Missing artwork is traced by the asset system; an empty clip keeps the layout working.
std::shared_ptr<platform::MovieClip> symbol(const std::string& id) {
    auto clip = platform::Assets::getMovieClip(id);
    return clip ? clip : platform::MovieClip::create();
}

} // namespace

std::shared_ptr<Intro> Intro::create() {
    std::shared_ptr<Intro> intro(new Intro());
    intro->init();
    return intro;
}

void Intro::init() {
    gradient = symbol("assets:gradient_1");
    gradient->setAlpha(0.1);
    gradient->setCacheAsBitmap(true);
    pitch = symbol("assets:intro_pitch");
    pitch->setCacheAsBitmap(true);
    logo = components::FullLogo::create();
    progressAnimation = components::ProgressAnimation::create();
    addChild(gradient);
    addChild(pitch);
    addChild(logo);
    addChild(progressAnimation);
    // The listener holds the animation weakly, so it neither extends its life nor touches it once
    // gone.
    addEventListener(platform::Event::REMOVED_FROM_STAGE, [animation = std::weak_ptr(progressAnimation)] {
        if (const auto a = animation.lock()) a->stop();
    });
}

void Intro::resize(std::optional<double> width, std::optional<double> height) {
    const double w = width.value_or(0), h = height.value_or(0);
    gradient->setWidth(w);
    gradient->setHeight(h);
    if (pitch->width() > 0 && pitch->height() > 0) {
        const double ratio = pitch->width() / pitch->height();
        pitch->setWidth(w);
        pitch->setHeight(pitch->width() / ratio);
    }
    pitch->setY(h - pitch->height());
    logo->setX((w - logo->width()) * 0.5);
    logo->setY(LOGO_Y);
    progressAnimation->setX((w - progressAnimation->width()) * 0.5);
    progressAnimation->setY(logo->y() + logo->height() + ANIMATION_GAP);
}
