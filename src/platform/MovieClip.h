#pragma once

#include "platform/Sprite.h"

#include <memory>

namespace platform {

// A sprite with numbered frames (from 1). Made in code it has one frame; symbol clips supply more.
class MovieClip : public Sprite {
    PLATFORM_CLASS(MovieClip)

    static std::shared_ptr<MovieClip> create();
    ~MovieClip() override;

    virtual int totalFrames() const { return 1; }
    int currentFrame() const { return currentFrame_; }
    // n < 1 shows frame 1, n > totalFrames the last.
    void gotoAndStop(int n);
    void gotoAndPlay(int n);
    void play();
    void stop();
    bool isPlaying() const { return playing_; }

    // The frame loop: every playing clip advances one frame and loops.
    static void advancePlayingClips();

protected:
    MovieClip() = default;
    // Shows frame n (already clamped); symbol clips rebuild their parts here.
    virtual void showFrame(int /*n*/) {}

private:
    void setFrame(int n);

    int currentFrame_ = 1;
    bool playing_ = false;
};

} // namespace platform
