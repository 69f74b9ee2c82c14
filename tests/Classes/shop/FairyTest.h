#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "menus/SmallFairy.h"
#include "scene/Director.h"
#include "scene/Node.h"
#include "skeleton/SkeletonNode.h"
#include "testing/SkeletonBuilder.h"

// The fairies a popup scatters over its backdrop, with a fairy skeleton whose every flight
// carries it 100 px in 1 s.
namespace fairy_test {

constexpr float kPlacedScale = 0.75f;
constexpr float kInset = 300;
// A first skeleton stands 2 to 6 s before its flight of 1 s.
constexpr int kRelayBoundFrames = 60 * 8;

inline void writeFairySkeleton() {
    engine::testing::SkeletonBuilder skeleton;
    skeleton.bone("root").slot("body", "root", "body").region("body", "body", 40, 60);
    for (const char* name : {"stand", "fly1", "fly2", "fly3", "fly4", "fly5", "fly6"}) {
        skeleton.animation(name).translate("root", 0, 0, 0).translate("root", 1, 100, 0);
    }
    skeleton.writeToMemory("npc/n00/n00.json");
    skeleton.atlas().writeToMemory("npc/n00/n00.atlas");
}

inline std::vector<SmallFairy*> fairiesOn(const engine::Node* popup) {
    std::vector<SmallFairy*> fairies;
    for (engine::Node* child : popup->getChildren()) {
        if (auto* fairy = dynamic_cast<SmallFairy*>(child)) {
            fairies.push_back(fairy);
        }
    }
    return fairies;
}

// Every popup places its fairies alike: scaled down, at a whole-pixel spot at least 300 px in
// from each edge of the window, the first skeleton standing and the second hidden and idle.
inline void expectPlacedAndStanding(const SmallFairy* fairy) {
    const engine::Size window = engine::Director::getInstance()->getWinSize();
    const engine::Vec2 at = fairy->getPosition();
    EXPECT_FLOAT_EQ(fairy->getScale(), kPlacedScale);
    EXPECT_GE(at.x, kInset);
    EXPECT_LT(at.x, window.width - kInset);
    EXPECT_GE(at.y, kInset);
    EXPECT_LT(at.y, window.height - kInset);
    EXPECT_EQ(at.x, static_cast<float>(static_cast<int>(at.x)));
    EXPECT_EQ(at.y, static_cast<float>(static_cast<int>(at.y)));
    EXPECT_EQ(fairy->getStatus(fairy->getSmallFairy1()), SmallFairy::STATUS_STAND);
    EXPECT_EQ(fairy->getStatus(fairy->getSmallFairy2()), SmallFairy::STATUS_IDLE);
    EXPECT_EQ(fairy->getSmallFairy2()->getOpacity(), 0);
}

// Steps frame by frame until every fairy's first flight has ended and handed on to its second
// skeleton, which then stands where the flight ended; false when one never does.
inline bool everyFairyRelays(const std::vector<SmallFairy*>& fairies, const std::function<void()>& stepFrame) {
    auto relayed = [&fairies] {
        for (const SmallFairy* fairy : fairies) {
            if (fairy->getVisibleFairy() != 2) {
                return false;
            }
        }
        return true;
    };
    for (int frame = 0; frame < kRelayBoundFrames && !relayed(); ++frame) {
        stepFrame();
    }
    for (const SmallFairy* fairy : fairies) {
        EXPECT_EQ(fairy->getStatus(fairy->getSmallFairy1()), SmallFairy::STATUS_IDLE);
        EXPECT_EQ(fairy->getStatus(fairy->getSmallFairy2()), SmallFairy::STATUS_STAND);
        EXPECT_EQ(fairy->getSmallFairy1()->getOpacity(), 0);
        EXPECT_EQ(fairy->getSmallFairy2()->getOpacity(), 255);
    }
    return relayed();
}

}  // namespace fairy_test
