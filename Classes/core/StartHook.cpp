#include "core/StartHook.h"

#include "core/GameApplication.h"
#include "platform/analytics/Analytics.h"
#include "platform/jni/JavaBridge.h"

void onEngineStart() {
    // The engine keeps the application through the registration its construction performs.
    new GameApplication();
    engine::Analytics::getInstance()->setJavaVM(engine::JavaBridge::getInstance()->getJavaVM());
}
