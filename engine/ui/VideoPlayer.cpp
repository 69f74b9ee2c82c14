/*
 * Records each request in a call list and tracks the state in two flags, playing and paused, of
 * which at most one is set. Requests change the state without notifying the listener; only
 * dispatchEvent calls it.
 */
#include "ui/VideoPlayer.h"

namespace engine {

VideoPlayer::VideoPlayer() { setAnchorPoint(Vec2::ANCHOR_MIDDLE); }

VideoPlayer* VideoPlayer::create() {
    auto* player = new VideoPlayer();
    if (player->init()) {
        player->autorelease();
        return player;
    }
    delete player;
    return nullptr;
}

void VideoPlayer::setURL(const std::string& url) {
    _calls.push_back(Call::SET_URL);
    // URL and file name exclude each other: setting one clears the other.
    _url = url;
    _fileName.clear();
}

void VideoPlayer::setFileName(const std::string& fileName) {
    _calls.push_back(Call::SET_FILE_NAME);
    _fileName = fileName;
    _url.clear();
}

void VideoPlayer::play() {
    _calls.push_back(Call::PLAY);
    _playing = true;
    _paused = false;
}

void VideoPlayer::pause() {
    Node::pause();
    _calls.push_back(Call::PAUSE);
    // A pause while nothing plays leaves both flags false, so a later resume starts nothing.
    if (_playing) {
        _playing = false;
        _paused = true;
    }
}

void VideoPlayer::resume() {
    Node::resume();
    _calls.push_back(Call::RESUME);
    if (_paused) {
        _playing = true;
        _paused = false;
    }
}

void VideoPlayer::stop() {
    _calls.push_back(Call::STOP);
    _playing = false;
    _paused = false;
}

void VideoPlayer::dispatchEvent(EventType type) {
    _playing = type == EventType::PLAYING;
    _paused = type == EventType::PAUSED;
    if (!_eventCallback) {
        return;
    }
    // The callback may drop the last reference to the player, and replace itself.
    EventCallback callback = _eventCallback;
    ScopedRetain hold(this);
    callback(this, type);
}

}  // namespace engine
