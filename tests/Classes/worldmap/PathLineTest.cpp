/*
 * Checks the lines a ChooseLevelLayer shows between levels: their geometry, how many show for a
 * given profile, and how a tap on the newest level grows a line before that level starts. The
 * progress tests write their wins first, then build the layer with litChoice, tap and step time. A
 * start is seen as a LoadingScene becoming the running scene, or as a log line naming the level.
 */
#include <cmath>
#include <string>

#include "WorldMapTest.h"
#include "nodes/Sprite.h"

using engine::Vec2;

class PathLineTest : public WorldMapTest {
protected:
    static bool loadingScheduled() {
        engine::Director* director = engine::Director::getInstance();
        return dynamic_cast<LoadingScene*>(director->getRunningScene()) != nullptr;
    }

    // Counts starts through the log, as the scene alone can't tell one start from two. The cast is
    // there because logCapture() is called on a non-const object.
    int starts(int mapId, int levelId) const {
        const std::string line = "level " + std::to_string(mapId) + "-" + std::to_string(levelId) + " has no tile map";
        int count = 0;
        for (const std::string& entry : const_cast<PathLineTest*>(this)->logCapture().lines()) {
            count += entry.find(line) != std::string::npos ? 1 : 0;
        }
        return count;
    }
};

TEST_F(PathLineTest, LineShowsExactlyTheDistanceOnAStripOfWholeDots) {
    auto* choice = ChooseLevelLayer::create(ChooseLevelLayer::kBrowseMode, 1);
    LevelSprite* a = LevelSprite::create(1, 0, 1);
    LevelSprite* b = LevelSprite::create(1, 0, 2);
    a->setPosition(100, 200);
    b->setPosition(400, 200);
    engine::ProgressTimer* line = choice->addLine(a, b);
    EXPECT_EQ(line->getContentSize(), engine::Size(312, 45));
    // The sprites are 300 apart and the strip is 312 wide: 300 / 312 is 96.15 percent, expected as
    // a whole 96.
    EXPECT_FLOAT_EQ(line->getPercentage(), 96);
    EXPECT_EQ(line->getPosition(), Vec2(250, 178));
    EXPECT_FLOAT_EQ(line->getRotation(), 0);
    EXPECT_EQ(line->getLocalZOrder(), 1);
    EXPECT_TRUE(line->getSprite()->isFlippedY());
    EXPECT_EQ(line->getType(), engine::ProgressTimer::Type::BAR);
    EXPECT_EQ(line->getMidpoint(), Vec2(0, 0.5f));

    b->setPosition(100, 500);
    line = choice->addLine(a, b);
    // Now b is straight above a, so atan2(300, 0) gives 90 degrees and the line turns by about
    // -90.
    EXPECT_FLOAT_EQ(line->getRotation(), -static_cast<float>(std::atan2(300.0f, 0.0f)) * 180 / 3.141592f);
}

TEST_F(PathLineTest, PassedBrowsedAndWonGamesShowEveryLine) {
    winMapsBefore(3);
    EXPECT_EQ(linesOf(litChoice(2)).size(), 4u);
    auto* browsed = ChooseLevelLayer::create(ChooseLevelLayer::kBrowseMode, 10);
    EXPECT_EQ(linesOf(browsed).size(), 7u);
    EXPECT_FALSE(browsed->isFrontierMap());
    EXPECT_EQ(linesOf(litChoice(3)).size(), 0u);
}

TEST_F(PathLineTest, FrontierMapOneGrowsTheLineIntoItsNewestLevelThenStartsIt) {
    win({{1, 1}});
    ChooseLevelLayer* choice = litChoice(1);
    EXPECT_TRUE(choice->isFrontierMap());
    EXPECT_TRUE(linesOf(choice).empty());

    tapLevel(choice, 2);
    const auto lines = linesOf(choice);
    ASSERT_EQ(lines.size(), 1u);
    stepSeconds(0.15f);
    EXPECT_GT(lines[0]->getPercentage(), 0);
    EXPECT_LT(lines[0]->getPercentage(), 90);
    EXPECT_FALSE(loadingScheduled());
    // 0.15 s plus 0.2 s outlasts the growth, so the level starts only now.
    stepSeconds(0.2f);
    EXPECT_TRUE(loadingScheduled());
    EXPECT_EQ(user()->getPlayLevelId(), 2);
}

TEST_F(PathLineTest, FrontierMapOneStartsOlderLevelsAtOnce) {
    win({{1, 1}, {1, 2}, {1, 3}});
    ChooseLevelLayer* choice = litChoice(1);
    EXPECT_EQ(linesOf(choice).size(), 2u);
    tapLevel(choice, 1);
    EXPECT_EQ(linesOf(choice).size(), 2u);
    stepFrames(1);
    EXPECT_TRUE(loadingScheduled());
}

TEST_F(PathLineTest, LastMapGrowsBothBranchesIntoLevelSevenAndStartsItOnce) {
    winMapsBefore(10);
    win({{10, 1}, {10, 2}, {10, 3}, {10, 4}, {10, 5}, {10, 6}});
    ChooseLevelLayer* choice = litChoice(10);
    EXPECT_EQ(linesOf(choice).size(), 4u);
    tapLevel(choice, 7);
    EXPECT_EQ(linesOf(choice).size(), 6u);
    stepSeconds(0.35f);
    stepFrames(1);
    EXPECT_TRUE(loadingScheduled());
    // Two lines finished growing, but together they may start level 7 only once.
    EXPECT_EQ(starts(10, 7), 1);
}

TEST_F(PathLineTest, LastMapBranchesGrowFromTheirHighestWonLevel) {
    winMapsBefore(10);
    win({{10, 1}, {10, 4}});
    ChooseLevelLayer* choice = litChoice(10);
    EXPECT_TRUE(linesOf(choice).empty());
    tapLevel(choice, 5);
    EXPECT_EQ(linesOf(choice).size(), 1u);

    // A new running scene leaves the first layer behind; the wins of 10-1 and 10-4 stay in the
    // profile.
    runScene(engine::Scene::create());
    win({{10, 2}});
    choice = litChoice(10);
    EXPECT_EQ(linesOf(choice).size(), 1u);
    tapLevel(choice, 3);
    EXPECT_EQ(linesOf(choice).size(), 2u);
}
