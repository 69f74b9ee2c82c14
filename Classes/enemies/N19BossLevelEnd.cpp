/*
 * Closes the level when the boss departs: the clock stops, the time played becomes balls and a
 * score, and whatever beats the stored results is written. The writes fill a gains record inside
 * one database change, and that record reaches the profile afterwards only if the change was
 * stored. The result panel appears either way, and leaving the level comes last.
 */
#include "enemies/N19Boss.h"

#include <algorithm>
#include <iterator>

#include "core/GameConstants.h"
#include "core/Global.h"
#include "core/UserInfo.h"
#include "data/MySqlite.h"
#include "hud/ResultLayer.h"
#include "hud/UILayer.h"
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

bool recordsSchedule(int mapId) {
    return std::find(std::begin(kMapsWithoutSchedule), std::end(kMapsWithoutSchedule), mapId) ==
           std::end(kMapsWithoutSchedule);
}

}  // namespace

// The stored values are read before any is written, and the writes are one change, as at the
// level layer's own end: a failed write never leaves gold or balls credited alone, and the
// profile is credited only once the change is stored.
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
    auto* ui = dynamic_cast<UILayer*>(scene->getChildByTag(GameScene::TAG_UI));
    if (ui) {
        ui->pauseTime();
    }
    const int mapId = user->getPlayMapId();
    const int levelId = user->getPlayLevelId();
    const int clockSeconds = ui ? ui->getPlayTime() : 0;
    // In running mode a music tree counts as 180 extra seconds: 95 on the clock with 2 trees makes
    // 455. Other modes use the bare clock, which reads 0 when there is no UI layer.
    const int playTime = user->getGameMode() == UserInfo::MODE_RUNNING
                             ? clockSeconds + kMusicTreeSeconds * layer->musicTreeCount
                             : clockSeconds;
    const int balls = Global::playTimeConvertToBall(playTime, mapId, levelId);
    MapLayer::LevelGains gains;
    int best = 0;
    const bool stored = MySqlite::getInstance()->storeChange([&] {
        MySqlite* db = MySqlite::getInstance();
        if (recordsSchedule(mapId)) {
            db->setLevelSchedule(mapId, levelId);
        }
        // A negative stored time becomes 0, which stands for no earlier time when the panel's best
        // is chosen below. It is read here because setLevelFastTime further down may replace it.
        best = std::max(db->getLevelFastTime(mapId, levelId), 0);
        const int oldBalls = db->getLevelBall(mapId, levelId);
        gains.gold = layer->getGoldCount();
        db->setGoldNum(user->getGold() + gains.gold);
        // Just the surplus is credited: with 2 balls stored and 3 earned, the player gains 1.
        if (oldBalls < balls) {
            gains.balls = balls - oldBalls;
            db->setBallNum(user->getBall() + gains.balls);
            db->setLevelBall(mapId, levelId, balls);
        }
        // Shorter runs score higher, with the fraction cut off: 70 seconds give 25, and more than
        // 1800 give 0.
        const int score = static_cast<int>(kScoreDividend / static_cast<float>(std::max(playTime, kLeastScoredTime)));
        const int oldScore = db->getLevelScore(mapId, levelId);
        if (score > oldScore) {
            gains.score = score - oldScore;
            db->setScore(user->score + gains.score);
        }
        if (db->isLevelFastTime(mapId, levelId, clockSeconds)) {
            db->setLevelFastTime(mapId, levelId, clockSeconds);
        }
    });
    if (stored) {
        MapLayer::credit(gains);
    }

    // A first run, or one faster than the stored best, shows its own time: a best of 120 against
    // 90 shows 90.
    const int shownBest = best == 0 || best > playTime ? playTime : best;
    if (ResultLayer* panel = ResultLayer::create(mapId, levelId, playTime, shownBest, balls)) {
        scene->addChild(panel, GameScene::TAG_RESULT, GameScene::TAG_RESULT);
        panel->moveIn();
    }
    if (!stored) {
        Global::showInfo(Global::readXml(kNotSavedTextId));
    }
    layer->levelEnded = true;
    leaveLevel();
}
