#include <string>
#include <vector>

#include "EnemyTest.h"
#include "enemies/N09Rabbit.h"
#include "platform/analytics/Analytics.h"
#include "testing/AudioCalls.h"

namespace {

// Seven rabbits patrol ledges of eleven columns each past the standing hero's own, and play
// their step sound at every loop of their walk.
constexpr int kLedgeColumns = 11;
const std::vector<int> kGaps = {10, 22, 34, 46, 58, 70, 82, 94};
// Frames of a thirtieth of a second keep the hour quick under the sanitizers.
constexpr float kFrameSeconds = 1.0f / 30;
constexpr int kFramesASecond = 30;
constexpr int kHourFrames = 60 * 60 * kFramesASecond;
constexpr float kWalkLoop = 0.5f;
// What the recorders may hold however long the game runs: far below the megabytes an hour's
// calls took when every one was kept.
constexpr size_t kRetainedBound = 256 * 1024;
const char* const kStepSound = "sound/s048.mp3";

size_t retainedBytes(const std::vector<std::string>& lines) {
    size_t bytes = lines.capacity() * sizeof(std::string);
    for (const std::string& line : lines) {
        bytes += line.capacity();
    }
    return bytes;
}

size_t retainedBytes(const std::vector<engine::Analytics::Record>& records) {
    size_t bytes = records.capacity() * sizeof(engine::Analytics::Record);
    for (const engine::Analytics::Record& record : records) {
        bytes += record.key.capacity();
    }
    return bytes;
}

}  // namespace

class CrowdHourTest : public EnemyTest {
protected:
    std::vector<N09Rabbit*> addCrowd() {
        std::vector<N09Rabbit*> crowd;
        for (size_t gap = 0; gap + 1 < kGaps.size(); ++gap) {
            const float middle = (kGaps[gap] + 1 + kLedgeColumns / 2.0f) * kTile;
            N09Rabbit* rabbit = addEnemy(N09Rabbit::create(0), engine::Vec2(middle, kStandY));
            rabbit->setStatus(N09Rabbit::STATUS_WALK);
            crowd.push_back(rabbit);
        }
        return crowd;
    }
};

TEST_F(CrowdHourTest, AnHourOfACrowdKeepsTheRecordersSmall) {
    startLevel({}, 1, 1, kGaps);
    const std::vector<N09Rabbit*> crowd = addCrowd();
    const int heroHp = hero->getHp();
    engine::AudioEngine* audio = engine::AudioEngine::getInstance();
    engine::Analytics* analytics = engine::Analytics::getInstance();
    analytics->clearRecords();
    size_t largestAudio = 0;
    size_t largestAnalytics = 0;
    for (int frame = 0; frame < kHourFrames; ++frame) {
        stepFrames(1, kFrameSeconds);
        if (frame % kFramesASecond == 0) {
            analytics->bonus("coin", frame, 0, 1);
        }
        largestAudio = std::max(largestAudio, retainedBytes(audio->getCallLog()));
        largestAnalytics = std::max(largestAnalytics, retainedBytes(analytics->getRecords()));
    }
    for (N09Rabbit* rabbit : crowd) {
        EXPECT_EQ(rabbit->getStatus(), N09Rabbit::STATUS_WALK);
        EXPECT_EQ(rabbit->getParent(), level->getMap());
    }
    EXPECT_EQ(hero->getHp(), heroHp);
    // Every step is counted, though the log holds only the latest; a walk loop's time drifts
    // a little over an hour of frames, so the count is held to a hundredth.
    const int steps = static_cast<int>(crowd.size()) * static_cast<int>(kHourFrames * kFrameSeconds / kWalkLoop);
    EXPECT_NEAR(engine::testing::playCount(kStepSound), steps, steps / 100);
    EXPECT_GT(static_cast<size_t>(steps), 10 * audio->getCallLog().size());
    EXPECT_EQ(audio->getCallLog().back().rfind(std::string("playEffect(") + kStepSound, 0), 0u);
    EXPECT_EQ(analytics->getRecordCount(), static_cast<size_t>(kHourFrames / kFramesASecond));
    EXPECT_LE(largestAudio, kRetainedBound);
    EXPECT_LE(largestAnalytics, kRetainedBound);
}
