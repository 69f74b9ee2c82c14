/*
 * Answers the game's static Java request for a video by calling the two native callbacks directly,
 * so no Java code takes part.
 */
#include "VideoSide.h"

#include <cstdio>

#include "platform/jni/JavaBridge.h"
#include "shop/AdviewAd.h"

namespace {

const char* const kActivityClass = "com/Tovrin/Quellmoor/MainCppActivity";
const char* const kRequestVideoMethod = "requestVideoStatic";
const char* const kVoidSignature = "()V";
constexpr engine::jint kLoaded = 1;

void playVideo() {
    std::printf("       video loaded and watched to its end\n");
    // The load is reported before the end of the play, and both reports are made before playVideo
    // returns.
    Java_com_Tovrin_utils_JNIObject_adLoadEnd(nullptr, nullptr, kLoaded);
    Java_com_Tovrin_utils_JNIObject_adPlayEnd(nullptr, nullptr);
}

}  // namespace

void VideoSide::install() {
    engine::JavaBridge::getInstance()->registerStaticVoidMethod(kActivityClass, kRequestVideoMethod, kVoidSignature,
                                                                playVideo);
}
