#pragma once

// The Android side's rewarded video as the desktop host plays it: each requested video loads
// and is watched to its end at once, and both are reported through the two native callbacks,
// as the Android side reports them.
class VideoSide {
public:
    VideoSide() = delete;

    // Answers the game's video requests from now on.
    static void install();
};
