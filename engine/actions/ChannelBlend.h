#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine {

// A colour or opacity channel on its way from one value to another, rounded to the nearest
// step. Clamped because an easing may carry t past either end.
inline uint8_t blendChannel(float from, float to, float t) {
    const float value = std::round(from + (to - from) * t);
    return static_cast<uint8_t>(std::clamp(value, 0.0f, 255.0f));
}

}  // namespace engine
