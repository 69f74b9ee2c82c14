#pragma once

// The game's calls for advertisements into the Android side.
class AdviewAd {
public:
    AdviewAd() = delete;

    // Asks the Android side for a rewarded video; it reports back through its callbacks.
    static void requestVideo();
    // Asks the Android side for an interstitial advertisement; nothing comes back.
    static void showInterAd_LM();
    // Asks the Android side to share to a WeChat target (0 friend, 1 moments, 2 favourites);
    // the handle is opaque to it and never comes back.
    static void shareToWeiXin(int target, int handle);

private:
    template <class Call>
    static void callOnActivity(const char* method, const char* signature, Call call);
};
