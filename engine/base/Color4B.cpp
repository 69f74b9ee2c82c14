/*
 * Defines the named four-channel colours, both with the last channel at 255.
 */
#include "base/Color4B.h"

namespace engine {

const Color4B Color4B::WHITE(255, 255, 255, 255);
const Color4B Color4B::BLACK(0, 0, 0, 255);

}  // namespace engine
