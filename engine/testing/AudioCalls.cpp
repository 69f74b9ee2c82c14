/*
 * Reads a sound's play count from the audio engine's own record.
 */
#include "testing/AudioCalls.h"

#include "audio/AudioEngine.h"

namespace engine::testing {

int playCount(const std::string& sound) { return AudioEngine::getInstance()->getPlayCount(sound); }

}  // namespace engine::testing
