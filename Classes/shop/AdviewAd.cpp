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
const char* const kShareMethod = "execShareFun";
const char* const kIntIntSignature = "(II)V";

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

// Without the activity there is nothing to call the method on.
template <class Call>
void AdviewAd::callOnActivity(const char* method, const char* signature, Call call) {
    engine::JavaBridge* bridge = engine::JavaBridge::getInstance();
    engine::JavaMethodInfo activityInfo;
    if (!bridge->getStaticMethodInfo(activityInfo, kActivityClass, kGetActivityMethod, kObjectSignature)) {
        return;
    }
    engine::JObject activity = bridge->callStaticObjectMethod(activityInfo);
    engine::JavaMethodInfo info;
    if (activity != nullptr && bridge->getMethodInfo(info, kActivityClass, method, signature)) {
        call(bridge, activity, info);
    }
    bridge->deleteLocalRef(activity);
}

void AdviewAd::showInterAd_LM() {
    callOnActivity(kInterAdMethod, kVoidSignature,
                   [](engine::JavaBridge* bridge, engine::JObject activity, const engine::JavaMethodInfo& info) {
                       bridge->callVoidMethod(activity, info);
                   });
}

void AdviewAd::shareToWeiXin(int target, int handle) {
    callOnActivity(
        kShareMethod, kIntIntSignature,
        [target, handle](engine::JavaBridge* bridge, engine::JObject activity, const engine::JavaMethodInfo& info) {
            bridge->callVoidMethod(activity, info, target, handle);
        });
}
