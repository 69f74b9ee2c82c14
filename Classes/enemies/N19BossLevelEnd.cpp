#include "enemies/N19Boss.h"

#include <algorithm>
#include <iterator>

#include "core/Global.h"
#include "core/UserInfo.h"
#include "data/MySqlite.h"
#include "hud/ResultLayer.h"
#include "hud/UILayer.h"
#include "platform/analytics/Analytics.h"
#include "shop/AdviewAd.h"
#include "stage/GameScene.h"
#include "stage/MapLayer.h"

using namespace engine;

namespace {

const int kMapsWithoutSchedule[] = {1, 4, 10};
const int kMusicTreeSeconds = 180;
const float kScoreDividend = 1800.0f;
// A boss beaten within the level's first second still scores a finite number.
const int kLeastScoredTime = 1;
const char* const kGoldBonus = "gold";
const char* const kBallBonus = "ball";
const int kLevelEndBonusSource = 3;

bool recordsSchedule(int mapId) {
    return std::find(std::begin(kMapsWithoutSchedule), std::end(kMapsWithoutSchedule), mapId) ==
           std::end(kMapsWithoutSchedule);
}

}  // namespace

// The stored values are read before any is written, and the writes are one change, as at the
// level layer's own end: a failed write never leaves gold or balls credited alone.
void N19Boss::sendDataToDB(float) {
    MapLayer* layer = level();
    Node* scene = layer ? layer->getParent() : nullptr;
    if (!scene) {
        return;
    }
    UserInfo* user = UserInfo::getInstance();
    if (user->haveAD == 0) {
        AdviewAd::showInterAd_LM();
    }
    MySqlite* db = MySqlite::getInstance();
    db->openSqlite();
    db->openStrategySqlite();
    db->beginTransaction();
    auto* ui = dynamic_cast<UILayer*>(scene->getChildByTag(GameScene::TAG_UI));
    if (ui) {
        ui->pauseTime();
    }
    const int mode = user->getGameMode();
    const int mapId = user->getPlayMapId();
    const int levelId = user->getPlayLevelId();
    if (recordsSchedule(mapId)) {
        db->setLevelSchedule(mapId, levelId);
    }
    const int best = std::max(db->getLevelFastTime(mapId, levelId), 0);
    const int clockSeconds = ui ? ui->getPlayTime() : 0;
    const int playTime =
        mode == UserInfo::MODE_RUNNING ? clockSeconds + kMusicTreeSeconds * layer->musicTreeCount : clockSeconds;
    const int balls = Global::playTimeConvertToBall(playTime, mapId, levelId);
    const int oldBalls = db->getLevelBall(mapId, levelId);

    Analytics* analytics = Analytics::getInstance();
    user->setGold(user->getGold() + layer->getGoldCount());
    db->setGoldNum(user->getGold());
    analytics->bonus(kGoldBonus, layer->getGoldCount(), 0, kLevelEndBonusSource);
    if (oldBalls < balls) {
        user->setBall(user->getBall() + balls - oldBalls);
        db->setBallNum(user->getBall());
        db->setLevelBall(mapId, levelId, balls);
        analytics->bonus(kBallBonus, balls - oldBalls, 0, kLevelEndBonusSource);
    }
    const int score = static_cast<int>(kScoreDividend / static_cast<float>(std::max(playTime, kLeastScoredTime)));
    const int oldScore = db->getLevelScore(mapId, levelId);
    if (score > oldScore) {
        user->score += score - oldScore;
        db->setScore(user->score);
    }
    if (db->isLevelFastTime(mapId, levelId, clockSeconds)) {
        db->setLevelFastTime(mapId, levelId, clockSeconds);
    }
    db->commitTransaction();
    db->sendDataToServer();
    db->closeSqlite();
    db->closeStrategySqlite();

    const int shownBest = best == 0 || best > playTime ? playTime : best;
    if (ResultLayer* panel = ResultLayer::create(mapId, levelId, playTime, shownBest, balls)) {
        scene->addChild(panel, GameScene::TAG_RESULT, GameScene::TAG_RESULT);
        panel->moveIn();
    }
    layer->levelEnded = true;
    leaveLevel();
}
