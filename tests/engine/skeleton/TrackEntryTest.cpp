#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "skeleton/SkeletonData.h"
#include "skeleton/SkeletonJsonReader.h"
#include "skeleton/SkeletonNode.h"
#include "testing/EngineTest.h"

namespace engine {
namespace {

struct ReleaseData {
    void operator()(SkeletonData* data) const { data->release(); }
};
using ReadData = std::unique_ptr<SkeletonData, ReleaseData>;

// Animations named by their length, each a single key at its end. A millionth of a second
// loops more often in a thousand seconds than a loop count in double stays exact for.
const char* const kLengths = R"({"bones": [ {"name": "root"} ], "animations": {
    "third": {"bones": {"root": {"rotate": [ {"time": 0.33333334, "angle": 0} ]}}},
    "half": {"bones": {"root": {"rotate": [ {"time": 0.5, "angle": 0} ]}}},
    "uneven": {"bones": {"root": {"rotate": [ {"time": 0.7, "angle": 0} ]}}},
    "long": {"bones": {"root": {"rotate": [ {"time": 7.3, "angle": 0} ]}}},
    "tiny": {"bones": {"root": {"rotate": [ {"time": 0.000001, "angle": 0} ]}}} }})";

uint32_t bitsOf(float value) {
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

class TrackEntryTest : public testing::EngineTest {
protected:
    void SetUp() override {
        testing::EngineTest::SetUp();
        SkeletonJsonReader reader(nullptr);
        _data.reset(reader.readJson(kLengths));
        ASSERT_TRUE(_data) << reader.getError();
        _node = SkeletonNode::createWithData(_data.get());
        ASSERT_TRUE(_node);
        _node->retain();
    }
    void TearDown() override {
        _node->release();
        testing::EngineTest::TearDown();
    }

    // A fresh looping entry played for `time` in one update, so its time is that float exactly.
    const TrackEntry& playedFor(const std::string& animation, float time) {
        _node->setAnimation(0, animation, true);
        _node->update(time);
        return *_node->getCurrent(0);
    }

    ReadData _data;
    SkeletonNode* _node = nullptr;
};

// The loop time is fmod's wherever a quotient could round: just below, at and just above each
// loop's end, after few and after many loops, and where the loop count is too large for double.
TEST_F(TrackEntryTest, LoopingEntryWrapsItsTimeBitForBitAsFmodDoes) {
    const float kAbove = std::numeric_limits<float>::infinity();
    for (const char* animation : {"third", "half", "uneven", "long", "tiny"}) {
        const float duration = _data->findAnimation(animation)->getDuration();
        std::vector<float> times{0, duration / 2};
        for (double loops : {1.0, 2.0, 3.0, 10.0, 1000.0, 123457.0, 1048576.0, 3e8, 1e9}) {
            const auto end = static_cast<float>(loops * duration);
            times.insert(times.end(), {std::nextafter(end, 0.0f), end, std::nextafter(end, kAbove)});
        }
        std::mt19937 random(7);
        std::uniform_real_distribution<float> anyTime(0, 10000);
        for (int i = 0; i < 200; ++i) {
            times.push_back(anyTime(random));
        }
        for (float time : times) {
            const TrackEntry& entry = playedFor(animation, time);
            ASSERT_EQ(entry.getTime(), time);
            EXPECT_EQ(bitsOf(entry.getAnimationTime()), bitsOf(std::fmod(time, duration)))
                << animation << " at " << time;
        }
    }
}

}  // namespace
}  // namespace engine
