/*
 * Checks that clipboard text comes back byte for byte while SDL video is not initialised, and that
 * empty text counts as none.
 */
#include "platform/Clipboard.h"

#include <SDL.h>
#include <gtest/gtest.h>

TEST(Clipboard, MemoryClipboardKeepsUtf8Exactly) {
    ASSERT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
    platform::Clipboard::setText("");
    EXPECT_FALSE(platform::Clipboard::hasText());
    const std::string text = "Übung 1 \xF0\x9F\x8F\x83 \r\n\tende";
    platform::Clipboard::setText(text);
    EXPECT_TRUE(platform::Clipboard::hasText());
    EXPECT_EQ(platform::Clipboard::getText(), text);
}
