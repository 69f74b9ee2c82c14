#pragma once

// The game's calls for advertisements into the Android side.
class AdviewAd {
public:
    AdviewAd() = delete;

    // Asks the Android side for a rewarded video; it reports back through its callbacks.
    static void requestVideo();
    // Asks the Android side for an interstitial advertisement; nothing comes back.
    static void showInterAd_LM();
};
