#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/jni/JavaBridge.h"

namespace engine::testing {

// Registers Java methods with the bridge that record each call with its arguments before
// running an optional reaction. Registrations live in the bridge, so they go with it.
class RecordingBridge {
public:
    struct Call {
        std::string classPath;
        std::string methodName;
        std::string signature;
        JObject object = nullptr;
        std::vector<jint> arguments;
    };

    void addStaticVoidMethod(const std::string& classPath, const std::string& name, const std::string& signature,
                             std::function<void()> reaction = nullptr);
    void addStaticObjectMethod(const std::string& classPath, const std::string& name, const std::string& signature,
                               JObject result);
    void addVoidMethod(const std::string& classPath, const std::string& name, const std::string& signature,
                       std::function<void(JObject)> reaction = nullptr);
    void addVoidIntIntMethod(const std::string& classPath, const std::string& name, const std::string& signature,
                             std::function<void(JObject, jint, jint)> reaction = nullptr);

    const std::vector<Call>& calls() const { return _calls; }
    // Calls of the method of that name, whatever its class.
    size_t callCount(const std::string& methodName) const;
    void clear() { _calls.clear(); }

    // Runs a report of the Java side, such as a native callback, on a thread of its own, as the
    // Java side may; returns once the report has returned.
    static void callFromJavaThread(const std::function<void()>& report);

    // A distinct handle standing for a Java object; never dereferenced.
    static JObject object(std::uintptr_t n) { return reinterpret_cast<JObject>(n); }

private:
    void record(const std::string& classPath, const std::string& name, const std::string& signature, JObject object,
                std::vector<jint> arguments);

    std::vector<Call> _calls;
};

}  // namespace engine::testing
