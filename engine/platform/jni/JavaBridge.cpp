/*
 * Answers the game's calls into Java from tables of registered handlers, one table for each kind
 * of method. A caller first looks a method up, which copies its class path, name and signature
 * into an info, and then passes that info to a call, which rebuilds the key and runs the handler.
 * The lookup and the call search the tables separately, so a handler can be replaced or removed
 * between them. Nothing here locks, so registration and calls must not overlap across threads.
 */
#include "platform/jni/JavaBridge.h"

#include "base/Log.h"

namespace engine {

namespace {

JavaBridge* sBridge = nullptr;

// A copy of the handler, so it may re-register or unregister methods while it runs.
template <class Handler>
Handler findHandler(const std::map<std::tuple<std::string, std::string, std::string>, Handler>& handlers,
                    const std::tuple<std::string, std::string, std::string>& key) {
    auto found = handlers.find(key);
    // A default-constructed handler tests false, which is how the callers notice a missing method.
    return found == handlers.end() ? Handler() : found->second;
}

}  // namespace

JavaBridge* JavaBridge::getInstance() {
    if (!sBridge) {
        sBridge = new JavaBridge();
    }
    return sBridge;
}

void JavaBridge::destroyInstance() {
    delete sBridge;
    // The next getInstance() starts with empty tables, so handlers have to be registered again.
    sBridge = nullptr;
}

JavaBridge::MethodKey JavaBridge::keyOf(const std::string& classPath, const std::string& name,
                                        const std::string& signature) {
    // The signature is part of the key, so overloads are kept apart: "run" with "()V" and "run"
    // with "(I)V" are two entries.
    return MethodKey(classPath, name, signature);
}

JavaBridge::MethodKey JavaBridge::keyOf(const JavaMethodInfo& info) {
    return keyOf(info.classPath, info.methodName, info.signature);
}

void JavaBridge::registerStaticVoidMethod(const std::string& classPath, const std::string& name,
                                          const std::string& signature, StaticVoidHandler handler) {
    // Registering the same key again replaces the earlier handler of this kind; the other three
    // tables are not touched.
    _staticVoid[keyOf(classPath, name, signature)] = std::move(handler);
}

void JavaBridge::registerStaticObjectMethod(const std::string& classPath, const std::string& name,
                                            const std::string& signature, StaticObjectHandler handler) {
    _staticObject[keyOf(classPath, name, signature)] = std::move(handler);
}

void JavaBridge::registerVoidMethod(const std::string& classPath, const std::string& name, const std::string& signature,
                                    InstanceVoidHandler handler) {
    _instanceVoid[keyOf(classPath, name, signature)] = std::move(handler);
}

void JavaBridge::registerVoidIntIntMethod(const std::string& classPath, const std::string& name,
                                          const std::string& signature, InstanceVoidIntIntHandler handler) {
    _instanceVoidIntInt[keyOf(classPath, name, signature)] = std::move(handler);
}

// An info filled earlier stays intact, but a call made with it now ends in the missing-method log
// line.
void JavaBridge::unregisterAll() {
    _staticVoid.clear();
    _staticObject.clear();
    _instanceVoid.clear();
    _instanceVoidIntInt.clear();
}

bool JavaBridge::fill(JavaMethodInfo& info, const std::string& classPath, const std::string& name,
                      const std::string& signature, bool found) {
    // On failure info keeps its old contents, so a reused one still names its previous method.
    // Callers must check the result before making a call.
    if (!found) {
        log("jni: method not found %s.%s%s", classPath.c_str(), name.c_str(), signature.c_str());
        return false;
    }
    info.env = nullptr;
    info.classPath = classPath;
    info.methodName = name;
    info.signature = signature;
    return true;
}

bool JavaBridge::getStaticMethodInfo(JavaMethodInfo& info, const std::string& classPath, const std::string& name,
                                     const std::string& signature) {
    const MethodKey key = keyOf(classPath, name, signature);
    // Either static kind is enough, so success does not tell which call fits. If only an object
    // method is registered, callStaticVoidMethod() with this info still logs a missing method.
    return fill(info, classPath, name, signature, _staticVoid.count(key) > 0 || _staticObject.count(key) > 0);
}

bool JavaBridge::getMethodInfo(JavaMethodInfo& info, const std::string& classPath, const std::string& name,
                               const std::string& signature) {
    const MethodKey key = keyOf(classPath, name, signature);
    // As with static methods, the result covers both instance kinds, and the caller has to pick
    // the matching callVoidMethod() overload.
    return fill(info, classPath, name, signature, _instanceVoid.count(key) > 0 || _instanceVoidIntInt.count(key) > 0);
}

void JavaBridge::logMissing(const char* kind, const JavaMethodInfo& info) {
    // The signature follows the name directly, so a line ends like "a/B.run()V".
    log("jni: no %s method %s.%s%s", kind, info.classPath.c_str(), info.methodName.c_str(), info.signature.c_str());
}

void JavaBridge::callStaticVoidMethod(const JavaMethodInfo& info) {
    const StaticVoidHandler handler = findHandler(_staticVoid, keyOf(info));
    // Also true for a method registered with an empty function, which would throw if it were
    // called.
    if (!handler) {
        logMissing("static void", info);
        return;
    }
    handler();
}

JObject JavaBridge::callStaticObjectMethod(const JavaMethodInfo& info) {
    const StaticObjectHandler handler = findHandler(_staticObject, keyOf(info));
    if (!handler) {
        logMissing("static object", info);
        // A handler may return null too, so the caller cannot tell a missing method by the result
        // alone.
        return nullptr;
    }
    return handler();
}

void JavaBridge::callVoidMethod(JObject object, const JavaMethodInfo& info) {
    const InstanceVoidHandler handler = findHandler(_instanceVoid, keyOf(info));
    if (!handler) {
        logMissing("void", info);
        return;
    }
    handler(object);
}

void JavaBridge::callVoidMethod(JObject object, const JavaMethodInfo& info, jint first, jint second) {
    // The two int arguments select this table, whatever the signature string says. A method
    // registered through registerVoidMethod() is not found here.
    const InstanceVoidIntIntHandler handler = findHandler(_instanceVoidIntInt, keyOf(info));
    if (!handler) {
        logMissing("void(int, int)", info);
        return;
    }
    handler(object, first, second);
}

}  // namespace engine
