#pragma once

#include "platform/app/AppHost.h"

namespace engine::testing {

// The host's start sequence, as the desktop main runs it, without the frame loop.
bool startApp(const AppHost::StartHook& startHook);

}  // namespace engine::testing
