#pragma once

#include <cstdint>

namespace engine {

// Stand-ins with the names of the Java native interface's types, so the game's native
// callbacks keep their signatures. They are opaque: nothing on the desktop dereferences them.
class JavaEnvironment;
class JavaObjectHandle;
class JavaMachine;

using JNIEnv = JavaEnvironment;
using JavaVM = JavaMachine;
using jobject = JavaObjectHandle*;
using jint = std::int32_t;

}  // namespace engine
