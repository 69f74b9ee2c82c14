/*
 * Registers callbacks with the JavaBridge singleton that append a Call to this object's list and
 * then run the test's reaction, if there is one. The callbacks hold copies of the names but a
 * plain pointer to this recorder, so it must still exist whenever the bridge invokes one. The list
 * has no lock, so bridge calls and reads of it must not overlap between threads.
 */
#include "testing/RecordingBridge.h"

#include <algorithm>
#include <thread>

namespace engine::testing {

void RecordingBridge::record(const std::string& classPath, const std::string& name, const std::string& signature,
                             JObject object, std::vector<jint> arguments) {
    _calls.push_back({classPath, name, signature, object, std::move(arguments)});
}

void RecordingBridge::addStaticVoidMethod(const std::string& classPath, const std::string& name,
                                          const std::string& signature, std::function<void()> reaction) {
    JavaBridge::getInstance()->registerStaticVoidMethod(classPath, name, signature, [=]() {
        // Recording comes before the reaction, so a reaction that reads calls() finds its own call
        // there, and calls it triggers are listed after it.
        record(classPath, name, signature, nullptr, {});
        if (reaction) {
            reaction();
        }
    });
}

void RecordingBridge::addStaticObjectMethod(const std::string& classPath, const std::string& name,
                                            const std::string& signature, JObject result) {
    JavaBridge::getInstance()->registerStaticObjectMethod(classPath, name, signature, [=]() {
        // A static call has no receiver, hence the null object.
        record(classPath, name, signature, nullptr, {});
        return result;
    });
}

void RecordingBridge::addVoidMethod(const std::string& classPath, const std::string& name, const std::string& signature,
                                    std::function<void(JObject)> reaction) {
    JavaBridge::getInstance()->registerVoidMethod(classPath, name, signature, [=](JObject object) {
        record(classPath, name, signature, object, {});
        if (reaction) {
            reaction(object);
        }
    });
}

void RecordingBridge::addVoidIntIntMethod(const std::string& classPath, const std::string& name,
                                          const std::string& signature,
                                          std::function<void(JObject, jint, jint)> reaction) {
    JavaBridge::getInstance()->registerVoidIntIntMethod(classPath, name, signature,
                                                        [=](JObject object, jint first, jint second) {
                                                            // The two integers are kept in call order: a call
                                                            // with 3 and 4 is recorded as {3, 4}.
                                                            record(classPath, name, signature, object, {first, second});
                                                            if (reaction) {
                                                                reaction(object, first, second);
                                                            }
                                                        });
}

void RecordingBridge::callFromJavaThread(const std::function<void()>& report) {
    // The join makes the report's effects visible to the caller. A report that waits for work on
    // the calling thread would therefore hang, and an exception escaping it would end the process.
    std::thread javaThread(report);
    javaThread.join();
}

size_t RecordingBridge::callCount(const std::string& methodName) const {
    // Only the name is compared, so overloads are counted together.
    return static_cast<size_t>(std::count_if(
        _calls.begin(), _calls.end(), [&methodName](const Call& call) { return call.methodName == methodName; }));
}

}  // namespace engine::testing
