#include "testing/AudioCalls.h"

#include <algorithm>
#include <vector>

#include "audio/AudioEngine.h"

namespace engine::testing {

int playCount(const std::string& sound) {
    const std::vector<std::string>& calls = AudioEngine::getInstance()->getCallLog();
    const std::string played = "playEffect(" + sound + ",";
    return static_cast<int>(std::count_if(calls.begin(), calls.end(),
                                          [&played](const std::string& call) { return call.rfind(played, 0) == 0; }));
}

}  // namespace engine::testing
