#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/RecentRecords.h"

namespace engine {

// The game's sound calls with real state and no sound: what would play, how loud, and a
// log of every call. Music never ends by itself; an effect that does not loop is over as
// soon as it starts, a looping one stays active until stopped.
class AudioEngine {
public:
    enum class MusicState { STOPPED, PLAYING, PAUSED };

    struct Effect {
        unsigned int id;
        std::string path;
        bool loop;
        float pitch;
        float pan;
        float gain;
    };

    static AudioEngine* getInstance();
    static void destroyInstance();

    void preloadBackgroundMusic(const std::string& path);
    // Replaces whatever music was on.
    void playBackgroundMusic(const std::string& path, bool loop = false);
    // With releaseData, the music is also forgotten as preloaded.
    void stopBackgroundMusic(bool releaseData = false);
    // Only while playing.
    void pauseBackgroundMusic();
    // Only while paused.
    void resumeBackgroundMusic();
    bool isBackgroundMusicPlaying() const { return _musicState == MusicState::PLAYING; }
    float getBackgroundMusicVolume() const { return _musicVolume; }
    // Clamped to [0, 1].
    void setBackgroundMusicVolume(float volume);

    void preloadEffect(const std::string& path);
    // Also stops the effect's active instances.
    void unloadEffect(const std::string& path);
    // Ids count up from 1; 0 means nothing was played.
    unsigned int playEffect(const std::string& path, bool loop = false, float pitch = 1, float pan = 0, float gain = 1);
    void stopEffect(unsigned int id);
    void stopAllEffects();
    float getEffectsVolume() const { return _effectsVolume; }
    // Clamped to [0, 1].
    void setEffectsVolume(float volume);

    MusicState getMusicState() const { return _musicState; }
    // The last music played, kept after it stops.
    const std::string& getMusicPath() const { return _musicPath; }
    bool isMusicLooping() const { return _musicLoop; }
    const std::vector<Effect>& getActiveEffects() const { return _activeEffects; }
    bool isEffectActive(unsigned int id) const;
    const std::vector<std::string>& getPreloadedMusic() const { return _preloadedMusic; }
    const std::vector<std::string>& getPreloadedEffects() const { return _preloadedEffects; }
    // One line per call other than a getter, e.g. "playEffect(a.wav, true, 1, 0, 1)", for
    // the latest calls: at least the last kKeptCalls.
    const std::vector<std::string>& getCallLog() const;
    // Since the last clear, whether or not the log still shows them.
    size_t getCallCount() const { return _calls.total(); }
    int getPlayCount(const std::string& path) const;
    void clearCallLog();

    static constexpr size_t kKeptCalls = 1000;

private:
    AudioEngine() = default;

    // A call as the game made it. Its line is written only when the log is read: a crowd's
    // step sounds make many calls a second that nobody reads.
    struct Call {
        const char* name;
        // One letter for each argument in order: p the path, f the flag, n the next number,
        // i the id.
        const char* shape;
        std::string path;
        bool flag = false;
        std::array<float, 3> numbers{};
        unsigned int id = 0;
    };

    void record(const char* name, const char* shape, const std::string& path = {}, bool flag = false,
                std::array<float, 3> numbers = {}, unsigned int id = 0) {
        _calls.add(Call{name, shape, path, flag, numbers, id});
    }
    static std::string lineOf(const Call& call);

    MusicState _musicState = MusicState::STOPPED;
    std::string _musicPath;
    bool _musicLoop = false;
    float _musicVolume = 1;
    float _effectsVolume = 1;
    unsigned int _nextEffectId = 1;
    std::vector<Effect> _activeEffects;
    std::vector<std::string> _preloadedMusic;
    std::vector<std::string> _preloadedEffects;
    RecentRecords<Call> _calls{kKeptCalls};
    // The lines of the kept calls read so far; the first is that of the call numbered
    // _firstLine, counting every call since the last clear.
    mutable std::vector<std::string> _lines;
    mutable size_t _firstLine = 0;
    std::unordered_map<std::string, int> _playCounts;
};

}  // namespace engine
