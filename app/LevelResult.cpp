/*
 * Prints a won level's outcome from two sides: first what the result panel holds and shows, then
 * what the save gives back, so that the two can be compared in the trace. The level's row values
 * are read with both databases open; the profile is read after they are closed again.
 */
#include "LevelResult.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

#include "SavedProfile.h"
#include "data/MySqlite.h"
#include "engine.h"
#include "hud/ResultLayer.h"

namespace {

const char* const kResultBallFrame = "u0205.png";
// The result panel's buttons, in the order of its menu.
const char* const kResultButtons[] = {"replay", "next", "home"};

void tracePanel(const ResultLayer* panel) {
    const engine::Sprite* board = panel->getResultBoard();
    int balls = 0;
    for (const engine::Node* child : board->getChildren()) {
        const auto* sprite = dynamic_cast<const engine::Sprite*>(child);
        // The balls are counted as drawn, by the frame name that tells them from the board's other
        // sprites, and not taken from the panel's own number, which trace prints on a separate
        // line.
        balls += sprite && sprite->getSpriteFrameName() == kResultBallFrame ? 1 : 0;
    }
    std::printf("result panel at (%.1f, %.1f): level %s, score %s, balls %d, best %s; buttons", board->getPositionX(),
                board->getPositionY(), panel->getLevelLabel()->getString().c_str(),
                panel->getScoreLabel()->getString().c_str(), balls, panel->getBestLabel()->getString().c_str());
    const engine::Menu* menu = panel->getWinMenu();
    // The names go by position, so kResultButtons must keep the menu's order. A menu of two prints
    // "replay next", and a missing menu prints no names.
    const size_t shown = menu ? std::min(menu->getChildrenCount(), std::size(kResultButtons)) : 0;
    for (size_t i = 0; i < shown; ++i) {
        std::printf(" %s", kResultButtons[i]);
    }
    std::printf("%s\n", board->getChildByTag(ResultLayer::kVideoMenuTag) ? " double-reward-video" : "");
}

}  // namespace

void LevelResult::trace(int mapId, int levelId, const ResultLayer* panel) {
    if (panel) {
        std::printf("result: time %d s, balls %d, best time %d s\n", panel->getPlayTime(), panel->getBalls(),
                    panel->getBestTime());
        tracePanel(panel);
    }
    MySqlite* db = MySqlite::getInstance();
    db->openSqlite();
    db->openStrategySqlite();
    // The values are copied into locals while the databases are open, because they are printed
    // only after both are closed.
    const int bestTime = db->getLevelFastTime(mapId, levelId);
    const int score = db->getLevelScore(mapId, levelId);
    const int balls = db->getLevelBall(mapId, levelId);
    db->closeSqlite();
    db->closeStrategySqlite();
    MySqlite::UserData saved;
    SavedProfile::read(&saved);
    std::printf("saved: level %d-%d best time %d s, score %d, balls %d; player %s gold %d, balls %d, score %d\n", mapId,
                levelId, bestTime, score, balls, saved.name.c_str(), saved.goldNum, saved.ballNum, saved.score);
}
