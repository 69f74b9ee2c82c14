#include "audio/AudioEngine.h"

#include <algorithm>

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

std::string number(float value) { return Value(value).asString(); }

const char* flag(bool value) { return value ? "true" : "false"; }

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

void AudioEngine::destroyInstance() {
    delete sAudio;
    sAudio = nullptr;
}

void AudioEngine::preloadBackgroundMusic(const std::string& path) {
    record("preloadBackgroundMusic(" + path + ")");
    addOnce(_preloadedMusic, path);
}

void AudioEngine::playBackgroundMusic(const std::string& path, bool loop) {
    record("playBackgroundMusic(" + path + ", " + flag(loop) + ")");
    if (path.empty()) {
        log("audio: playBackgroundMusic without a path");
        return;
    }
    _musicPath = path;
    _musicLoop = loop;
    _musicState = MusicState::PLAYING;
}

void AudioEngine::stopBackgroundMusic(bool releaseData) {
    record(std::string("stopBackgroundMusic(") + flag(releaseData) + ")");
    _musicState = MusicState::STOPPED;
    if (releaseData) {
        remove(_preloadedMusic, _musicPath);
    }
}

void AudioEngine::pauseBackgroundMusic() {
    record("pauseBackgroundMusic()");
    if (_musicState == MusicState::PLAYING) {
        _musicState = MusicState::PAUSED;
    }
}

void AudioEngine::resumeBackgroundMusic() {
    record("resumeBackgroundMusic()");
    if (_musicState == MusicState::PAUSED) {
        _musicState = MusicState::PLAYING;
    }
}

void AudioEngine::setBackgroundMusicVolume(float volume) {
    record("setBackgroundMusicVolume(" + number(volume) + ")");
    _musicVolume = clampVolume(volume);
}

void AudioEngine::preloadEffect(const std::string& path) {
    record("preloadEffect(" + path + ")");
    addOnce(_preloadedEffects, path);
}

void AudioEngine::unloadEffect(const std::string& path) {
    record("unloadEffect(" + path + ")");
    remove(_preloadedEffects, path);
    _activeEffects.erase(std::remove_if(_activeEffects.begin(), _activeEffects.end(),
                                        [&path](const Effect& effect) { return effect.path == path; }),
                         _activeEffects.end());
}

unsigned int AudioEngine::playEffect(const std::string& path, bool loop, float pitch, float pan, float gain) {
    record("playEffect(" + path + ", " + flag(loop) + ", " + number(pitch) + ", " + number(pan) + ", " + number(gain) +
           ")");
    ++_playCounts[path];
    if (path.empty()) {
        log("audio: playEffect without a path");
        return 0;
    }
    const unsigned int id = _nextEffectId++;
    if (loop) {
        _activeEffects.push_back({id, path, loop, pitch, pan, gain});
    }
    return id;
}

void AudioEngine::stopEffect(unsigned int id) {
    record("stopEffect(" + std::to_string(id) + ")");
    _activeEffects.erase(std::remove_if(_activeEffects.begin(), _activeEffects.end(),
                                        [id](const Effect& effect) { return effect.id == id; }),
                         _activeEffects.end());
}

void AudioEngine::stopAllEffects() {
    record("stopAllEffects()");
    _activeEffects.clear();
}

void AudioEngine::setEffectsVolume(float volume) {
    record("setEffectsVolume(" + number(volume) + ")");
    _effectsVolume = clampVolume(volume);
}

int AudioEngine::getPlayCount(const std::string& path) const {
    auto it = _playCounts.find(path);
    return it == _playCounts.end() ? 0 : it->second;
}

void AudioEngine::clearCallLog() {
    _calls.clear();
    _playCounts.clear();
}

bool AudioEngine::isEffectActive(unsigned int id) const {
    return std::any_of(_activeEffects.begin(), _activeEffects.end(),
                       [id](const Effect& effect) { return effect.id == id; });
}

}  // namespace engine
