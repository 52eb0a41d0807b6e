/*
 * Keeps a shared list of playing clips and advances each by one frame per call. play and stop keep
 * the list in step with playing_, and the destructor removes the clip. Frame changes go through
 * setFrame, which calls showFrame only when the frame differs.
 */
#include "platform/MovieClip.h"

#include <algorithm>
#include <vector>

namespace platform {

namespace {
struct PlayingEntry {
    MovieClip* clip;
    std::weak_ptr<void> life;
};
std::vector<PlayingEntry>& playingClips() {
    static std::vector<PlayingEntry> clips;
    return clips;
}
} // namespace

std::shared_ptr<MovieClip> MovieClip::create() { return makeDisplayObject<MovieClip>(); }

MovieClip::~MovieClip() {
    std::erase_if(playingClips(), [this](const PlayingEntry& e) { return e.clip == this; });
}

void MovieClip::setFrame(int n) {
    n = std::clamp(n, 1, std::max(1, totalFrames()));
    if (n == currentFrame_) return;
    currentFrame_ = n;
    showFrame(n);
    invalidateContent();
}

void MovieClip::gotoAndStop(int n) {
    stop();
    setFrame(n);
}

void MovieClip::gotoAndPlay(int n) {
    setFrame(n);
    play();
}

void MovieClip::play() {
    if (playing_) return;
    playing_ = true;
    playingClips().push_back({this, lifetime()});
}

void MovieClip::stop() {
    if (!playing_) return;
    playing_ = false;
    std::erase_if(playingClips(), [this](const PlayingEntry& e) { return e.clip == this; });
}

void MovieClip::advancePlayingClips() {
    // Iterates over a copy, because showFrame is virtual and may start, stop or destroy clips.
    const auto snapshot = playingClips();
    for (const PlayingEntry& e : snapshot) {
        // The lifetime test comes first: the pointer may dangle once it has expired.
        if (e.life.expired() || !e.clip->playing_) continue;
        const int total = e.clip->totalFrames();
        // Frames count from 1: with three, 2 gives 3 and 3 gives 1.
        if (total > 1) e.clip->setFrame(e.clip->currentFrame_ % total + 1);
    }
}

} // namespace platform
