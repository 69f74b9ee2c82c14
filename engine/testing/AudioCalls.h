#pragma once

#include <string>

namespace engine::testing {

// How many times the audio engine's record shows the sound effect played since its last reset.
int playCount(const std::string& sound);

}  // namespace engine::testing
