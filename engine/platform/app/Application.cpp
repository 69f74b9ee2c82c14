/*
 * Tracks the one application the host drives through a global pointer, which construction takes
 * over and destruction gives up.
 */
#include "platform/app/Application.h"

#include "base/Log.h"

namespace engine {

namespace {

Application* sApplication = nullptr;

}  // namespace

Application::Application() {
    if (sApplication) {
        log("app: a second application replaces the first");
    }
    sApplication = this;
}

Application::~Application() {
    // Destroying an application that was already replaced must leave its successor registered.
    if (sApplication == this) {
        sApplication = nullptr;
    }
}

Application* Application::getInstance() { return sApplication; }

}  // namespace engine
