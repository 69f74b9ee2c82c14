/*
 * Carries advert and share requests from the game to the Java activity and brings the results of a
 * video back. The outward calls look a Java method up by name and signature and call it if it is
 * found. The results arrive through the two exported functions at the end, which pass them to the
 * engine thread. There adLoadEnd and adPlayEnd find the clients in the running scene, the main
 * menu or a walkthrough or result panel, and schedule their handlers.
 */
#include "shop/AdviewAd.h"

#include "base/Log.h"
#include "hud/ResultLayer.h"
#include "hud/StrategyLayer.h"
#include "hud/WaitLayer.h"
#include "menus/StartScene.h"
#include "platform/jni/JavaBridge.h"
#include "scene/Director.h"
#include "scene/Scene.h"
#include "scene/Scheduler.h"
#include "stage/GameScene.h"
#include "worldmap/ChooseMapScene.h"

using namespace engine;

namespace {

// Looked up by text at run time, so class and method names must match the Java side letter for
// letter, spelling included.
const char* const kActivityClass = "com/Tovrin/Quellmoor/MainCppActivity";
const char* const kRequestVideoMethod = "requestVideoStatic";
const char* const kVoidSignature = "()V";
const char* const kGetActivityMethod = "getInstatnce";
const char* const kObjectSignature = "()Ljava/lang/Object;";
const char* const kInterAdMethod = "showInterAd_LM";
const char* const kShareMethod = "execShareFun";
// Two ints in, nothing out: the arguments execShareFun passes must agree with this in number and
// type.
const char* const kIntIntSignature = "(II)V";

// Must stay equal to StartScene::TAG_WAIT, under which the menu adds its wait layer.
constexpr int kWaitTag = 1000;
constexpr int kMapWalkthroughTag = 12;
constexpr int kLevelWalkthroughTag = 16;
constexpr int kResultTag = 8;
// The clients' handlers run this long after a report, as timers of the client node itself,
// so a client that goes meanwhile takes its handler with it.
constexpr float kHandlerDelay = 0.3f;

// Null both when no child has the tag and when the child is of another type, so callers need a
// single test.
template <class T>
T* childOf(Scene* scene, int tag) {
    return dynamic_cast<T*>(scene->getChildByTag(tag));
}

StrategyLayer* walkthroughPanelOf(Scene* scene) {
    if (dynamic_cast<ChooseMapScene*>(scene)) {
        return childOf<StrategyLayer>(scene, kMapWalkthroughTag);
    }
    if (dynamic_cast<GameScene*>(scene)) {
        return childOf<StrategyLayer>(scene, kLevelWalkthroughTag);
    }
    return nullptr;
}

ResultLayer* resultPanelOf(Scene* scene) {
    return dynamic_cast<GameScene*>(scene) ? childOf<ResultLayer>(scene, kResultTag) : nullptr;
}

// A client needs resumeGame here. StartScene has none, which is why adLoadEnd deals with the menu
// separately.
template <class Client>
void failVideo(Client* client) {
    if (client) {
        client->resumeGame();
        client->scheduleOnce(&Client::showAdFailTip, kHandlerDelay);
    }
}

template <class Client>
void rewardVideo(Client* client) {
    if (client) {
        client->scheduleOnce(&Client::watchAdsSuccess, kHandlerDelay);
    }
}

// The activity object the instance methods are called on; null when there is none.
JObject activity() {
    JavaBridge* bridge = JavaBridge::getInstance();
    JavaMethodInfo info;
    if (!bridge->getStaticMethodInfo(info, kActivityClass, kGetActivityMethod, kObjectSignature)) {
        return nullptr;
    }
    // The caller holds this local reference and has to give it back with deleteLocalRef.
    return bridge->callStaticObjectMethod(info);
}

}  // namespace

int AdviewAd::lastShareHandle = 0;

void AdviewAd::requestVideo() {
    JavaMethodInfo info;
    if (!JavaBridge::getInstance()->getStaticMethodInfo(info, kActivityClass, kRequestVideoMethod, kVoidSignature)) {
        log("jni:requestVideoStatic false");
        // A missing method is reported like a failed load, so the wait layer still goes and the
        // player still gets the notice.
        adLoadEnd(0);
        return;
    }
    log("jni:requestVideoStatic true");
    JavaBridge::getInstance()->callStaticVoidMethod(info);
}

void AdviewAd::showInterAd_LM() {
    JavaBridge* bridge = JavaBridge::getInstance();
    JObject object = activity();
    JavaMethodInfo info;
    if (object != nullptr && bridge->getMethodInfo(info, kActivityClass, kInterAdMethod, kVoidSignature)) {
        bridge->callVoidMethod(object, info);
    }
    bridge->deleteLocalRef(object);
}

// The handle is a number of this run's own, never an address: an address cut to 32 bits
// would name nothing on a 64-bit device.
void AdviewAd::execShareFun(int target) {
    JavaBridge* bridge = JavaBridge::getInstance();
    JObject object = activity();
    JavaMethodInfo info;
    if (object != nullptr && bridge->getMethodInfo(info, kActivityClass, kShareMethod, kIntIntSignature)) {
        // Raised only when the call is really made; the first share of a run sends 1.
        lastShareHandle += 1;
        bridge->callVoidMethod(object, info, target, lastShareHandle);
    }
    bridge->deleteLocalRef(object);
}

void AdviewAd::adLoadEnd(int ok) {
    Scene* scene = Director::getInstance()->getRunningScene();
    if (!scene) {
        return;
    }
    // The wait layer goes whatever the result. A nonzero ok ends there, while 0 goes on to tell
    // the clients.
    if (WaitLayer* wait = childOf<WaitLayer>(scene, kWaitTag)) {
        wait->removeFromParent();
    }
    if (ok != 0) {
        return;
    }
    if (auto* menu = dynamic_cast<StartScene*>(scene)) {
        menu->setMenuEnable(true);
        menu->scheduleOnce(&StartScene::showAdFailTip, kHandlerDelay);
    }
    // Null panels are passed over. In the main menu both lookups give null; in a level both panels
    // may be open, and then each is told.
    failVideo(walkthroughPanelOf(scene));
    failVideo(resultPanelOf(scene));
}

void AdviewAd::adPlayEnd() {
    Scene* scene = Director::getInstance()->getRunningScene();
    if (!scene) {
        return;
    }
    // The reward is left to the client's own watchAdsSuccess; nothing is credited here.
    rewardVideo(dynamic_cast<StartScene*>(scene));
    rewardVideo(walkthroughPanelOf(scene));
    rewardVideo(resultPanelOf(scene));
}

extern "C" {

// The VM finds this function by its name, built from package, class and method, so renaming either
// side breaks the link. Java may call from another thread, and the scene must be touched on the
// engine's; ok is copied because this call returns first.
void Java_com_Tovrin_utils_JNIObject_adLoadEnd(engine::JNIEnv*, engine::jobject, engine::jint ok) {
    Director::getInstance()->getScheduler()->performFunctionInEngineThread([ok] { AdviewAd::adLoadEnd(ok); });
}

void Java_com_Tovrin_utils_JNIObject_adPlayEnd(engine::JNIEnv*, engine::jobject) {
    Director::getInstance()->getScheduler()->performFunctionInEngineThread([] { AdviewAd::adPlayEnd(); });
}

}  // extern "C"
