#pragma once

#include "platform/jni/jni_types.h"

// The game's calls into the Android side for advertisements and shares, and the engine-thread
// halves of the Android side's two reports on a rewarded video. A report reaches whichever ad
// client the running scene holds when it runs: the main menu itself, the walkthrough panel
// (tag 12 of the world map, tag 16 of a level) and the level's result panel (tag 8).
class AdviewAd {
public:
    AdviewAd() = delete;

    // Asks the Android side for a rewarded video. Without the Java method no report could ever
    // come, so the request fails at once as a video that could not be loaded.
    static void requestVideo();
    // Asks the Android side for an interstitial advertisement; nothing comes back.
    static void showInterAd_LM();
    // Opens the WeChat share for target 0 (a friend), 1 (moments) or 2 (favourites).
    static void execShareFun(int target);

    // ok non-zero: a video was loaded and plays; 0: none could be.
    static void adLoadEnd(int ok);
    // A video was watched to its end.
    static void adPlayEnd();

    // The handle handed to the Android side with the share last requested; it names the
    // request and means nothing on this side.
    static int getLastShareHandle() { return lastShareHandle; }

private:
    static int lastShareHandle;
};

// The Android side's reports, under the names its class com.Tovrin.utils.JNIObject binds its
// native methods to. They may run on any thread: each hands its work to the engine's thread.
extern "C" {
void Java_com_Tovrin_utils_JNIObject_adLoadEnd(engine::JNIEnv* env, engine::jobject object, engine::jint ok);
void Java_com_Tovrin_utils_JNIObject_adPlayEnd(engine::JNIEnv* env, engine::jobject object);
}
