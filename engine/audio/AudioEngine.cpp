/*
 * Models game audio as plain state: music moves between stopped, playing and paused, looping
 * effects sit in a list of active instances, and preloads are lists of paths. Each method that
 * changes sound state records its call before it checks anything, so refused and ineffective calls
 * reach the log as well. Recording stores raw arguments; getCallLog turns calls not yet read into
 * text and caches the lines. One lazily created instance holds everything without a lock, so
 * threads must not use it at the same time.
 */
#include "audio/AudioEngine.h"

#include <algorithm>
#include <string_view>

#include "base/Log.h"
#include "base/Value.h"

namespace engine {

namespace {

AudioEngine* sAudio = nullptr;

constexpr float kMinVolume = 0;
constexpr float kMaxVolume = 1;

// NaN goes to silence rather than through the comparison untouched.
float clampVolume(float volume) {
    if (!(volume >= kMinVolume)) {
        return kMinVolume;
    }
    return volume > kMaxVolume ? kMaxVolume : volume;
}

// "name(a, b)", written into one buffer of the right size.
// The most arguments a call takes.
constexpr size_t kMostArguments = 5;

std::string callLine(std::string_view name, const std::string* arguments, size_t count) {
    constexpr std::string_view kOpen = "(";
    constexpr std::string_view kSeparator = ", ";
    constexpr std::string_view kClose = ")";
    // Counts a separator for every argument although the first has none, so the reserve is never
    // too small and the appends do not reallocate.
    size_t length = name.size() + kOpen.size() + kClose.size();
    for (size_t i = 0; i < count; ++i) {
        length += arguments[i].size() + kSeparator.size();
    }
    std::string line;
    line.reserve(length);
    line.append(name).append(kOpen);
    for (size_t i = 0; i < count; ++i) {
        line.append(i == 0 ? std::string_view() : kSeparator).append(arguments[i]);
    }
    return line.append(kClose);
}

void addOnce(std::vector<std::string>& list, const std::string& path) {
    if (std::find(list.begin(), list.end(), path) == list.end()) {
        list.push_back(path);
    }
}

void remove(std::vector<std::string>& list, const std::string& path) {
    list.erase(std::remove(list.begin(), list.end(), path), list.end());
}

}  // namespace

AudioEngine* AudioEngine::getInstance() {
    if (!sAudio) {
        sAudio = new AudioEngine();
    }
    return sAudio;
}

// A later getInstance starts over with empty lists, full volumes and ids from 1. Pointers obtained
// before this call are dangling.
void AudioEngine::destroyInstance() {
    delete sAudio;
    sAudio = nullptr;
}

void AudioEngine::preloadBackgroundMusic(const std::string& path) {
    record("preloadBackgroundMusic", "p", path);
    addOnce(_preloadedMusic, path);
}

void AudioEngine::playBackgroundMusic(const std::string& path, bool loop) {
    record("playBackgroundMusic", "pf", path, loop);
    // An empty path is logged but leaves the current music, its loop flag and its state as they
    // were.
    if (path.empty()) {
        log("audio: playBackgroundMusic without a path");
        return;
    }
    _musicPath = path;
    _musicLoop = loop;
    _musicState = MusicState::PLAYING;
}

void AudioEngine::stopBackgroundMusic(bool releaseData) {
    record("stopBackgroundMusic", "f", {}, releaseData);
    _musicState = MusicState::STOPPED;
    if (releaseData) {
        // The path outlives the stop, so this also forgets music that had already been stopped by
        // an earlier call.
        remove(_preloadedMusic, _musicPath);
    }
}

void AudioEngine::pauseBackgroundMusic() {
    record("pauseBackgroundMusic", "");
    if (_musicState == MusicState::PLAYING) {
        _musicState = MusicState::PAUSED;
    }
}

void AudioEngine::resumeBackgroundMusic() {
    record("resumeBackgroundMusic", "");
    if (_musicState == MusicState::PAUSED) {
        _musicState = MusicState::PLAYING;
    }
}

void AudioEngine::setBackgroundMusicVolume(float volume) {
    // The log keeps the number as passed and only the stored volume is clamped: for 1.5 the call
    // holds 1.5 and _musicVolume becomes 1.
    record("setBackgroundMusicVolume", "n", {}, false, {volume});
    _musicVolume = clampVolume(volume);
}

void AudioEngine::preloadEffect(const std::string& path) {
    record("preloadEffect", "p", path);
    addOnce(_preloadedEffects, path);
}

void AudioEngine::unloadEffect(const std::string& path) {
    record("unloadEffect", "p", path);
    remove(_preloadedEffects, path);
    // Matches by path, so every looping instance of the effect goes, whatever its id.
    _activeEffects.erase(std::remove_if(_activeEffects.begin(), _activeEffects.end(),
                                        [&path](const Effect& effect) { return effect.path == path; }),
                         _activeEffects.end());
}

unsigned int AudioEngine::playEffect(const std::string& path, bool loop, float pitch, float pan, float gain) {
    record("playEffect", "pfnnn", path, loop, {pitch, pan, gain});
    // Counted before the check for an empty path, so a play that returns 0 still raises the count
    // for that path.
    ++_playCounts[path];
    if (path.empty()) {
        log("audio: playEffect without a path");
        return 0;
    }
    const unsigned int id = _nextEffectId++;
    // An effect that does not loop uses up an id too, but it is not stored, so isEffectActive is
    // false for it straight away.
    if (loop) {
        _activeEffects.push_back({id, path, loop, pitch, pan, gain});
    }
    return id;
}

void AudioEngine::stopEffect(unsigned int id) {
    // An id that is unknown, already stopped or from an effect that did not loop matches nothing,
    // and the list stays as it is.
    record("stopEffect", "i", {}, false, {}, id);
    _activeEffects.erase(std::remove_if(_activeEffects.begin(), _activeEffects.end(),
                                        [id](const Effect& effect) { return effect.id == id; }),
                         _activeEffects.end());
}

void AudioEngine::stopAllEffects() {
    record("stopAllEffects", "");
    _activeEffects.clear();
}

void AudioEngine::setEffectsVolume(float volume) {
    record("setEffectsVolume", "n", {}, false, {volume});
    _effectsVolume = clampVolume(volume);
}

// Brings the cached lines in step with the kept calls, first dropping lines whose calls are gone,
// then writing the missing ones. The reference returned is to that cache, so a later read or clear
// changes what the caller sees.
const std::vector<std::string>& AudioEngine::getCallLog() const {
    const std::vector<Call>& calls = _calls.records();
    const size_t firstKept = _calls.total() - calls.size();
    // With 2000 calls read and one more made, the record drops 1000 and holds 1001 of 2001.
    // firstKept is then 1000, so 1000 old lines go, 1000 stay and one is written. The minimum
    // covers calls that were dropped before anyone read them.
    const size_t gone = std::min(firstKept - _firstLine, _lines.size());
    _lines.erase(_lines.begin(), _lines.begin() + static_cast<std::ptrdiff_t>(gone));
    _firstLine = firstKept;
    for (size_t i = _lines.size(); i < calls.size(); ++i) {
        _lines.push_back(lineOf(calls[i]));
    }
    return _lines;
}

// Walks the shape letters and takes the matching field for each. The letters must follow the
// argument order of the public method, and a shape may hold at most three n, the size of the
// numbers array.
std::string AudioEngine::lineOf(const Call& call) {
    std::array<std::string, kMostArguments> texts;
    size_t count = 0;
    size_t number = 0;
    for (const char* kind = call.shape; *kind != '\0' && count < texts.size(); ++kind) {
        switch (*kind) {
            case 'p':
                texts[count++] = call.path;
                break;
            case 'f':
                texts[count++] = call.flag ? "true" : "false";
                break;
            case 'n':
                texts[count++] = Value(call.numbers[number++]).asString();
                break;
            default:
                texts[count++] = std::to_string(call.id);
                break;
        }
    }
    return callLine(call.name, texts.data(), count);
}

int AudioEngine::getPlayCount(const std::string& path) const {
    auto it = _playCounts.find(path);
    return it == _playCounts.end() ? 0 : it->second;
}

void AudioEngine::clearCallLog() {
    _calls.clear();
    _lines.clear();
    // Must go back to 0 together with the call total, or the unsigned subtraction in getCallLog
    // would wrap around.
    _firstLine = 0;
    _playCounts.clear();
}

bool AudioEngine::isEffectActive(unsigned int id) const {
    return std::any_of(_activeEffects.begin(), _activeEffects.end(),
                       [id](const Effect& effect) { return effect.id == id; });
}

}  // namespace engine
