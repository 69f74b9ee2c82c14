#include "stage/MapLayer.h"

#include <algorithm>

#include "core/GameConstants.h"
#include "core/Global.h"
#include "core/UserInfo.h"
#include "data/MySqlite.h"
#include "hero/Cat.h"
#include "hud/ResultLayer.h"
#include "hud/UILayer.h"
#include "platform/analytics/Analytics.h"
#include "stage/GameScene.h"
#include "stage/MapLayerShared.h"

using namespace engine;
using namespace mapLayerShared;

namespace {

const int kFinalMap = 10;
const int kFinalLevel = 8;

// The HUD takes an end x below this for a level without an end point; so does the win test.
const float kLeastEndX = 1;

const int kMusicTreeSeconds = 180;

// A win within the first second would score a division by zero and store a best time of 0,
// which reads as "never won".
const int kLeastPlayTime = 1;

const float kScoreDividend = 1800.0f;
const int kMapsWithoutSchedule[] = {1, 4, 10};
const char* const kGoldBonus = "gold";
const char* const kBallBonus = "ball";
const int kLevelEndBonusSource = 3;

}  // namespace

// The final level ends with its boss's dialogue, never here. A level without an end point
// is never won this way either.
bool MapLayer::isArriveEnd() {
    if ((mapId == kFinalMap && levelId == kFinalLevel) || endPosX < kLeastEndX) {
        return false;
    }
    for (const Enemy* enemy : enemies) {
        if (enemy->getTag() == kBossTag) {
            return false;
        }
    }
    if (cat->getPositionX() < endPosX) {
        return false;
    }
    levelEnded = true;
    return true;
}

int MapLayer::playTimeOf(const UILayer* ui) const {
    int seconds = ui ? ui->getPlayTime() : 0;
    if (UserInfo::getInstance()->getGameMode() == UserInfo::MODE_RUNNING) {
        seconds += kMusicTreeSeconds * musicTreeCount;
    }
    return std::max(seconds, kLeastPlayTime);
}

// The stored values are read before any is written: the score to beat comes from the best
// time stored before this run. The writes are one change, and the profile is credited only
// once it is stored, so a kill or a failed write never leaves gold or balls credited without
// the level's own results, nor the profile ahead of the save.
void MapLayer::sendDataToDB() {
    levelEnded = true;
    UILayer* ui = hud();
    if (ui) {
        ui->pauseTime();
    }
    const int playTime = playTimeOf(ui);
    const int balls = Global::playTimeConvertToBall(playTime, mapId, levelId);
    LevelGains gains;
    int bestTime = playTime;
    const bool stored = MySqlite::getInstance()->storeChange([&] { gains = storeResults(playTime, balls, bestTime); });
    if (stored) {
        credit(gains);
    }
    if (Node* scene = getParent()) {
        if (ResultLayer* panel = ResultLayer::create(mapId, levelId, playTime, bestTime, balls)) {
            scene->addChild(panel, GameScene::TAG_RESULT, GameScene::TAG_RESULT);
            panel->moveIn();
        }
    }
    if (!stored) {
        Global::showInfo(Global::readXml(kNotSavedTextId));
    }
}

MapLayer::LevelGains MapLayer::storeResults(int playTime, int balls, int& bestTime) {
    const UserInfo* user = UserInfo::getInstance();
    MySqlite* db = MySqlite::getInstance();
    const int storedTime = db->getLevelFastTime(mapId, levelId);
    const int storedBalls = db->getLevelBall(mapId, levelId);
    bestTime = storedTime <= 0 || storedTime > playTime ? playTime : storedTime;
    if (!tableHas(kMapsWithoutSchedule, mapId)) {
        db->setLevelSchedule(mapId, levelId);
    }
    LevelGains gains;
    gains.gold = goldCount;
    db->setGoldNum(user->getGold() + gains.gold);
    if (balls > storedBalls) {
        gains.balls = balls - storedBalls;
        db->setBallNum(user->getBall() + gains.balls);
        db->setLevelBall(mapId, levelId, balls);
    }
    const int score = static_cast<int>(kScoreDividend / static_cast<float>(playTime));
    const int storedScore = db->getLevelScore(mapId, levelId);
    if (score > storedScore) {
        gains.score = score - storedScore;
        db->setScore(user->score + gains.score);
    }
    if (db->isLevelFastTime(mapId, levelId, playTime)) {
        db->setLevelFastTime(mapId, levelId, playTime);
    }
    return gains;
}

void MapLayer::credit(const LevelGains& gains) {
    UserInfo* user = UserInfo::getInstance();
    Analytics* analytics = Analytics::getInstance();
    user->setGold(user->getGold() + gains.gold);
    analytics->bonus(kGoldBonus, gains.gold, 0, kLevelEndBonusSource);
    if (gains.balls > 0) {
        user->setBall(user->getBall() + gains.balls);
        analytics->bonus(kBallBonus, gains.balls, 0, kLevelEndBonusSource);
    }
    user->score += gains.score;
}

void MapLayer::end(float) { sendDataToDB(); }
