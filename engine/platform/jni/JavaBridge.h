#pragma once

#include <functional>
#include <map>
#include <string>
#include <tuple>

#include "platform/jni/jni_types.h"

namespace engine {

using JObject = jobject;

// What a successful lookup found, to be handed back to a call.
struct JavaMethodInfo {
    JNIEnv* env = nullptr;
    std::string classPath;
    std::string methodName;
    std::string signature;
};

// The game's calls into Java land here. On the desktop nothing is registered, so every
// lookup fails with a log line; tests register handlers per class path, method name and
// signature, in the four kinds of method the game calls.
class JavaBridge {
public:
    using StaticVoidHandler = std::function<void()>;
    using StaticObjectHandler = std::function<JObject()>;
    using InstanceVoidHandler = std::function<void(JObject)>;
    using InstanceVoidIntIntHandler = std::function<void(JObject, jint, jint)>;

    static JavaBridge* getInstance();
    static void destroyInstance();

    void registerStaticVoidMethod(const std::string& classPath, const std::string& name, const std::string& signature,
                                  StaticVoidHandler handler);
    void registerStaticObjectMethod(const std::string& classPath, const std::string& name, const std::string& signature,
                                    StaticObjectHandler handler);
    void registerVoidMethod(const std::string& classPath, const std::string& name, const std::string& signature,
                            InstanceVoidHandler handler);
    void registerVoidIntIntMethod(const std::string& classPath, const std::string& name, const std::string& signature,
                                  InstanceVoidIntIntHandler handler);
    void unregisterAll();

    // True when a static method of either kind is registered; fills info.
    bool getStaticMethodInfo(JavaMethodInfo& info, const std::string& classPath, const std::string& name,
                             const std::string& signature);
    // True when an instance method of either kind is registered; fills info.
    bool getMethodInfo(JavaMethodInfo& info, const std::string& classPath, const std::string& name,
                       const std::string& signature);

    // A call whose method is not registered in that kind does nothing (null for objects)
    // and logs a line.
    void callStaticVoidMethod(const JavaMethodInfo& info);
    JObject callStaticObjectMethod(const JavaMethodInfo& info);
    void callVoidMethod(JObject object, const JavaMethodInfo& info);
    void callVoidMethod(JObject object, const JavaMethodInfo& info, jint first, jint second);

    void deleteLocalRef(JObject) {}
    // There is no Java machine on the desktop.
    JavaVM* getJavaVM() const { return nullptr; }

private:
    using MethodKey = std::tuple<std::string, std::string, std::string>;

    JavaBridge() = default;

    static MethodKey keyOf(const std::string& classPath, const std::string& name, const std::string& signature);
    static MethodKey keyOf(const JavaMethodInfo& info);
    static bool fill(JavaMethodInfo& info, const std::string& classPath, const std::string& name,
                     const std::string& signature, bool found);
    static void logMissing(const char* kind, const JavaMethodInfo& info);

    std::map<MethodKey, StaticVoidHandler> _staticVoid;
    std::map<MethodKey, StaticObjectHandler> _staticObject;
    std::map<MethodKey, InstanceVoidHandler> _instanceVoid;
    std::map<MethodKey, InstanceVoidIntIntHandler> _instanceVoidIntInt;
};

}  // namespace engine
