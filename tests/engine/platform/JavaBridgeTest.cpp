/*
 * Checks looking up and calling Java methods by class path, name and signature, with C++ handlers
 * standing in for the Java side. A test registers methods through bridge(), fills a JavaMethodInfo
 * by a lookup through java(), and passes that info to one of the call functions. The recorded
 * calls and the captured log then show what the call did. Registration has to come before the
 * lookup, because a lookup of an unregistered method returns false.
 */
#include <gtest/gtest.h>

#include "platform/jni/JavaBridge.h"
#include "testing/EngineTest.h"

using engine::JavaBridge;
using engine::JavaMethodInfo;
using engine::testing::RecordingBridge;

namespace {

const char* const kActivity = "org/lumivar/game/AppActivity";

}  // namespace

class JavaBridgeTest : public engine::testing::EngineTest {
protected:
    JavaBridge* java() { return JavaBridge::getInstance(); }
};

TEST_F(JavaBridgeTest, UnregisteredLookupFailsWithALogLine) {
    JavaMethodInfo info;
    EXPECT_FALSE(java()->getStaticMethodInfo(info, kActivity, "showAd", "()V"));
    EXPECT_TRUE(logCapture().contains("jni: method not found org/lumivar/game/AppActivity.showAd()V"));
    EXPECT_FALSE(java()->getMethodInfo(info, kActivity, "vibrate", "(II)V"));
    EXPECT_TRUE(logCapture().contains("jni: method not found org/lumivar/game/AppActivity.vibrate(II)V"));
    // No virtual machine stands behind the bridge in these tests, so a caller that asks for one
    // gets null.
    EXPECT_EQ(java()->getJavaVM(), nullptr);
}

TEST_F(JavaBridgeTest, RegisteredMethodsAreFoundOnlyInTheirOwnKindAndSignature) {
    bridge().addStaticVoidMethod(kActivity, "showAd", "()V");
    bridge().addVoidIntIntMethod(kActivity, "vibrate", "(II)V");
    JavaMethodInfo info;
    EXPECT_TRUE(java()->getStaticMethodInfo(info, kActivity, "showAd", "()V"));
    EXPECT_EQ(info.classPath, kActivity);
    EXPECT_EQ(info.methodName, "showAd");
    EXPECT_EQ(info.signature, "()V");
    // Starting from the lookup that worked, each of these changes one thing: the signature, the
    // class, then static against instance. A match needs all of them to agree.
    EXPECT_FALSE(java()->getStaticMethodInfo(info, kActivity, "showAd", "(I)V"));
    EXPECT_FALSE(java()->getStaticMethodInfo(info, "org/other/Activity", "showAd", "()V"));
    EXPECT_FALSE(java()->getMethodInfo(info, kActivity, "showAd", "()V"));
    EXPECT_FALSE(java()->getStaticMethodInfo(info, kActivity, "vibrate", "(II)V"));
    EXPECT_TRUE(java()->getMethodInfo(info, kActivity, "vibrate", "(II)V"));
}

TEST_F(JavaBridgeTest, CallsReachTheirHandlersWithArguments) {
    const engine::JObject activity = RecordingBridge::object(1);
    int adsShown = 0;
    // The handler holds a reference to a local counter, so it must not run after this test body
    // has returned.
    bridge().addStaticVoidMethod(kActivity, "showAd", "()V", [&adsShown] { ++adsShown; });
    // This registration takes the object to return in place of a handler.
    bridge().addStaticObjectMethod(kActivity, "getInstance", "()Ljava/lang/Object;", activity);
    bridge().addVoidMethod(kActivity, "rate", "()V");
    bridge().addVoidIntIntMethod(kActivity, "vibrate", "(II)V");

    JavaMethodInfo info;
    ASSERT_TRUE(java()->getStaticMethodInfo(info, kActivity, "getInstance", "()Ljava/lang/Object;"));
    const engine::JObject object = java()->callStaticObjectMethod(info);
    EXPECT_EQ(object, activity);
    ASSERT_TRUE(java()->getStaticMethodInfo(info, kActivity, "showAd", "()V"));
    java()->callStaticVoidMethod(info);
    ASSERT_TRUE(java()->getMethodInfo(info, kActivity, "rate", "()V"));
    // The receiver is the object the static getInstance call returned, which is the usual way to
    // reach instance methods through JNI.
    java()->callVoidMethod(object, info);
    ASSERT_TRUE(java()->getMethodInfo(info, kActivity, "vibrate", "(II)V"));
    java()->callVoidMethod(object, info, 200, 3);
    java()->deleteLocalRef(object);

    EXPECT_EQ(adsShown, 1);
    const auto& calls = bridge().calls();
    // Only calls are recorded, in the order made: getInstance, showAd, rate, vibrate. Lookups and
    // deleteLocalRef add nothing. The size is asserted first because the indexing up to calls[3]
    // would otherwise read past the end.
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[0].methodName, "getInstance");
    EXPECT_EQ(calls[1].methodName, "showAd");
    EXPECT_EQ(calls[2].object, activity);
    EXPECT_EQ(calls[3].object, activity);
    EXPECT_EQ(calls[3].arguments, (std::vector<engine::jint>{200, 3}));
    EXPECT_EQ(calls[3].signature, "(II)V");
    EXPECT_EQ(bridge().callCount("vibrate"), 1u);
}

TEST_F(JavaBridgeTest, CallOfAMethodOfAnotherKindDoesNothingButLog) {
    bridge().addStaticVoidMethod(kActivity, "showAd", "()V");
    JavaMethodInfo info;
    ASSERT_TRUE(java()->getStaticMethodInfo(info, kActivity, "showAd", "()V"));
    // The info describes a static void method, so asking for an object result finds no handler and
    // gives null. The two-integer call below fails in the same way, and neither is recorded.
    EXPECT_EQ(java()->callStaticObjectMethod(info), nullptr);
    java()->callVoidMethod(RecordingBridge::object(1), info, 1, 2);
    EXPECT_TRUE(bridge().calls().empty());
    EXPECT_TRUE(logCapture().contains("jni: no static object method org/lumivar/game/AppActivity.showAd()V"));
    EXPECT_TRUE(logCapture().contains("jni: no void(int, int) method"));
}

TEST_F(JavaBridgeTest, HandlerMayUnregisterEverythingWhileItRuns) {
    // The handler empties the registry that holds it, so the bridge must not depend on the
    // registered entry once the handler has started. The call stays in the record afterwards,
    // while a new lookup fails.
    bridge().addStaticVoidMethod(kActivity, "quit", "()V", [this] { java()->unregisterAll(); });
    JavaMethodInfo info;
    ASSERT_TRUE(java()->getStaticMethodInfo(info, kActivity, "quit", "()V"));
    java()->callStaticVoidMethod(info);
    EXPECT_EQ(bridge().callCount("quit"), 1u);
    EXPECT_FALSE(java()->getStaticMethodInfo(info, kActivity, "quit", "()V"));
}
