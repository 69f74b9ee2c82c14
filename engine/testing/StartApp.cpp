/*
 * Starts a host that lives only until the call returns.
 */
#include "testing/StartApp.h"

namespace engine::testing {

bool startApp(const AppHost::StartHook& startHook) {
    AppHost host;
    return host.start(startHook);
}

}  // namespace engine::testing
