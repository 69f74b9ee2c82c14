/*
 * Checks a video player that plays nothing here but records the calls made on it and keeps a
 * playing state. Control calls change that state silently, while dispatchEvent() stands for the
 * platform's side: it changes the state and informs the listener. The fixture's listener collects
 * senders and event types in step, so a test can compare both lists afterwards.
 */
#include <gtest/gtest.h>

#include <vector>

#include "testing/EngineTest.h"
#include "ui/VideoPlayer.h"

using engine::VideoPlayer;
using Call = VideoPlayer::Call;
using EventType = VideoPlayer::EventType;

class VideoPlayerTest : public engine::testing::EngineTest {
protected:
    VideoPlayer* makePlayer() {
        VideoPlayer* player = VideoPlayer::create();
        player->addEventListener([this](engine::Ref* sender, EventType type) {
            senders.push_back(sender);
            events.push_back(type);
        });
        scene()->addChild(player);
        return player;
    }

    std::vector<engine::Ref*> senders;
    std::vector<EventType> events;
};

TEST_F(VideoPlayerTest, RecordsCallsAndRaisesNoEventItself) {
    VideoPlayer* player = makePlayer();
    player->setFileName("video/intro.mp4");
    player->play();
    EXPECT_TRUE(player->isPlaying());
    player->pause();
    EXPECT_FALSE(player->isPlaying());
    player->resume();
    EXPECT_TRUE(player->isPlaying());
    player->stop();
    EXPECT_FALSE(player->isPlaying());
    // Resuming works from a pause, not from a stop: the player stays idle, though the call is
    // still recorded.
    player->resume();
    EXPECT_FALSE(player->isPlaying());
    // Leaves time for an event raised late, which would otherwise go unnoticed.
    stepFrames(60);

    EXPECT_TRUE(events.empty());
    EXPECT_EQ(player->getFileName(), "video/intro.mp4");
    EXPECT_EQ(player->getCalls(), (std::vector<Call>{Call::SET_FILE_NAME, Call::PLAY, Call::PAUSE, Call::RESUME,
                                                     Call::STOP, Call::RESUME}));
}

TEST_F(VideoPlayerTest, DispatchedEventsReachTheListenerAndSetTheState) {
    VideoPlayer* player = makePlayer();
    player->setURL("https://example.invalid/ad.mp4");
    player->play();
    player->dispatchEvent(EventType::PLAYING);
    EXPECT_TRUE(player->isPlaying());
    player->dispatchEvent(EventType::PAUSED);
    EXPECT_FALSE(player->isPlaying());
    // Changes the state without an event, so the listener's list below holds three entries, not
    // four.
    player->resume();
    EXPECT_TRUE(player->isPlaying());
    player->dispatchEvent(EventType::COMPLETED);
    EXPECT_FALSE(player->isPlaying());

    EXPECT_EQ(events, (std::vector<EventType>{EventType::PLAYING, EventType::PAUSED, EventType::COMPLETED}));
    // Three copies of the same pointer, one for each dispatched event.
    EXPECT_EQ(senders, (std::vector<engine::Ref*>(3, player)));
}

TEST_F(VideoPlayerTest, ListenerMayRemoveThePlayer) {
    VideoPlayer* player = VideoPlayer::create();
    scene()->addChild(player);
    // Drops the pool's reference from create(), leaving the scene as the owner. Removal inside the
    // listener then gives up the last outside reference while dispatchEvent() is still running, so
    // the player has to keep itself alive until the dispatch ends. The test does not use the
    // pointer after that.
    drainPool();
    int calls = 0;
    player->addEventListener([&calls](engine::Ref* sender, EventType) {
        ++calls;
        static_cast<VideoPlayer*>(sender)->removeFromParent();
    });
    player->dispatchEvent(EventType::COMPLETED);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(scene()->getChildrenCount(), 0u);
}
