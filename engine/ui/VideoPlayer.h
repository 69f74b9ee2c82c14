#pragma once

#include <functional>
#include <string>
#include <vector>

#include "scene/Node.h"

namespace engine {

// A video view with no decoder behind it: it records what it is asked to do and reports
// only the events the host (or a test) dispatches, so playback ends exactly when they say.
class VideoPlayer : public Node {
public:
    enum class EventType { PLAYING, PAUSED, STOPPED, COMPLETED };
    using EventCallback = std::function<void(Ref* sender, EventType type)>;

    enum class Call { SET_URL, SET_FILE_NAME, PLAY, PAUSE, RESUME, STOP };

    static VideoPlayer* create();

    void setURL(const std::string& url);
    const std::string& getURL() const { return _url; }
    void setFileName(const std::string& fileName);
    const std::string& getFileName() const { return _fileName; }

    void play();
    // Pausing and resuming the video also pause and resume the node, as for any node.
    void pause() override;
    // Plays on only after a pause.
    void resume() override;
    void stop();
    bool isPlaying() const { return _playing; }

    // Replaces the previous callback.
    void addEventListener(const EventCallback& callback) { _eventCallback = callback; }
    // Delivers a playback event as the platform player would; PLAYING marks the player as
    // playing, every other event as not.
    void dispatchEvent(EventType type);

    const std::vector<Call>& getCalls() const { return _calls; }

protected:
    VideoPlayer();

private:
    std::string _url;
    std::string _fileName;
    bool _playing = false;
    bool _paused = false;
    EventCallback _eventCallback;
    std::vector<Call> _calls;
};

}  // namespace engine
