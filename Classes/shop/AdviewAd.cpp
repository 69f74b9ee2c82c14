#include "shop/AdviewAd.h"

#include "base/Log.h"
#include "platform/jni/JavaBridge.h"

namespace {

const char* const kActivityClass = "com/Tovrin/Quellmoor/MainCppActivity";
const char* const kRequestVideoMethod = "requestVideoStatic";
const char* const kVoidSignature = "()V";
const char* const kGetActivityMethod = "getInstatnce";
const char* const kObjectSignature = "()Ljava/lang/Object;";
const char* const kInterAdMethod = "showInterAd_LM";

}  // namespace

void AdviewAd::requestVideo() {
    engine::JavaMethodInfo info;
    if (!engine::JavaBridge::getInstance()->getStaticMethodInfo(info, kActivityClass, kRequestVideoMethod,
                                                                kVoidSignature)) {
        engine::log("jni:requestVideoStatic false");
        return;
    }
    engine::log("jni:requestVideoStatic true");
    engine::JavaBridge::getInstance()->callStaticVoidMethod(info);
}

void AdviewAd::showInterAd_LM() {
    engine::JavaBridge* bridge = engine::JavaBridge::getInstance();
    engine::JavaMethodInfo activityInfo;
    if (!bridge->getStaticMethodInfo(activityInfo, kActivityClass, kGetActivityMethod, kObjectSignature)) {
        return;
    }
    engine::JObject activity = bridge->callStaticObjectMethod(activityInfo);
    engine::JavaMethodInfo adInfo;
    // Without the activity there is nothing to call the method on.
    if (activity != nullptr && bridge->getMethodInfo(adInfo, kActivityClass, kInterAdMethod, kVoidSignature)) {
        bridge->callVoidMethod(activity, adInfo);
    }
    bridge->deleteLocalRef(activity);
}
