#include "LevelRun.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "AimedShots.h"
#include "BossFight.h"
#include "BossWatch.h"
#include "DarkCatWatch.h"
#include "FrameClock.h"
#include "HostJobs.h"
#include "HostSession.h"
#include "HudPlayer.h"
#include "LevelScript.h"
#include "LoopbackServer.h"
#include "SavedProfile.h"
#include "ScriptedStroke.h"
#include "ThornWatch.h"
#include "core/GameConstants.h"
#include "core/UserInfo.h"
#include "data/MySqlite.h"
#include "enemies/Enemy.h"
#include "enemies/N00Cat.h"
#include "enemies/N01Egg.h"
#include "enemies/N02Phantom.h"
#include "enemies/N03Dragon.h"
#include "enemies/N04SmallTreeSpirit.h"
#include "enemies/N05BigTreeSpirit.h"
#include "enemies/N07FlyDragon.h"
#include "enemies/N08Stone.h"
#include "enemies/N09Rabbit.h"
#include "enemies/N10Roller.h"
#include "enemies/N11ThreeEye.h"
#include "enemies/N12Witch.h"
#include "enemies/N13Bat.h"
#include "enemies/N14Dog.h"
#include "enemies/N15Sorcerer.h"
#include "enemies/N16IceBird.h"
#include "enemies/N17Frog.h"
#include "enemies/N18BigDragon.h"
#include "enemies/N19Boss.h"
#include "enemies/Z01Chrysanthemum.h"
#include "engine.h"
#include "gesture/SampleGestures.h"
#include "hero/Cat.h"
#include "hero/MagicBullet.h"
#include "hero/MagicSpecialBullet.h"
#include "hud/GameTime.h"
#include "hud/ResultLayer.h"
#include "hud/UILayer.h"
#include "mechanisms/ButtonFloor.h"
#include "mechanisms/Cane.h"
#include "mechanisms/CastleButton.h"
#include "mechanisms/CatCard.h"
#include "mechanisms/CatHead.h"
#include "mechanisms/MoveFloor.h"
#include "mechanisms/MoveFloorInfo.h"
#include "menus/LogoScene.h"
#include "network/HttpClient.h"
#include "stage/GameScene.h"
#include "stage/MapLayer.h"

namespace {

// The cat-head figure has some 450 points, drawn every fourth one, and begins on the ring
// around the head, this far to its left on the screen.
constexpr size_t kCatHeadFigureStride = 4;
constexpr float kCatHeadRingOffset = 250;
// Apart from the HUD player's three fingers.
constexpr int kCardFinger = 4;
// A card's stored item is its id plus this.
constexpr int kCardItemOffset = 30;
// The seed figure drawn every fourth point, tall enough to count and centred to the hero's right
// on screen, so that the seed looks for the "left" ends ahead.
constexpr size_t kSeedFigureStride = 4;
constexpr float kSeedFigureHeight = 400;
constexpr float kSeedFigureCentreX = 1400;
constexpr float kSeedFigureCentreY = 700;
// The door figure has some 400 points; a finger drawing every fourth of them finishes in under
// two seconds, while the portal ahead is still in reach.
constexpr size_t kDoorFigureStride = 4;
// The line template is short and at the top of the view; the drawn line is stretched and
// lowered into the middle of the view.
constexpr double kShotStretch = 8;
constexpr double kShotLeft = 400;
constexpr double kShotY = 700;
constexpr float kFrameTime = 1.0f / 60;
constexpr int kTraceEvery = 10;
const char* const kPlayFloor = "floor";
// The maze levels start on the layer their maze swaps away, as the level choice sets it.
const char* const kMazeStartFloor = "floor1";
const int kMazeLevels[][2] = {{4, 4}, {7, 3}, {10, 7}};
const char* const kPlayDoor = "door";
// The sheets the loading scene would have put in the cache before the level.
const char* const kLevelSheets[] = {"m101_res.plist", "m201_res.plist", "m301_res.plist", "enemyBullet.plist",
                                    "magicCard.plist"};

// Frames for the result panel to slide in, a little more than its 0.6 s.
constexpr int kPanelFrames = 40;
const char* const kResultBallFrame = "u0205.png";
// The result panel's buttons, in the order of its menu.
const char* const kResultButtons[] = {"replay", "next", "home"};

// Real time allowed for the server's answers; no game time passes meanwhile.
constexpr auto kAnswerBound = std::chrono::seconds(10);
constexpr auto kAnswerPoll = std::chrono::milliseconds(1);

void choosePlay(const LevelScript& script) {
    UserInfo* user = UserInfo::getInstance();
    user->setPlayMapId(script.mapId);
    user->setPlayLevelId(script.levelId);
    const bool maze = std::any_of(std::begin(kMazeLevels), std::end(kMazeLevels), [&script](const int* level) {
        return level[0] == script.mapId && level[1] == script.levelId;
    });
    user->setPlayFloor(maze ? kMazeStartFloor : kPlayFloor);
    user->setPlayDoor(kPlayDoor);
    user->setPlayCatType(script.catType);
    user->setPlayLightType(script.lightType);
    user->setGameMode(script.riskMode ? UserInfo::MODE_RISK : UserInfo::MODE_RUNNING);
}

void loadLevelSheets() {
    for (const char* sheet : kLevelSheets) {
        if (engine::FileUtils::getInstance()->isFileExist(sheet)) {
            engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
        }
    }
}

// The scripted run casts with a learnt spell, as a player who has found its card would.
void learn(Global::MAGIC_TYPE spell) {
    UserInfo* user = UserInfo::getInstance();
    if (!user->isMagicMaster(spell)) {
        user->masteredMagics.push_back(spell);
    }
}

// The door figure drawn by a quick finger: every few of its points, one a frame.
FingerRecognizer::Path2D doorFigure() {
    const FingerRecognizer::Path2D points = FingerRecognizer::SampleGestures().getGestureDoor();
    FingerRecognizer::Path2D quick;
    for (size_t i = 0; i < points.size(); i += kDoorFigureStride) {
        quick.push_back(points[i]);
    }
    return quick;
}

// The seed figure, scaled up to the height a seed needs and moved right of the hero.
FingerRecognizer::Path2D seedFigure() {
    const FingerRecognizer::Path2D points = FingerRecognizer::SampleGestures().getGestureSeed();
    double minX = points.front().x, maxX = minX, minY = points.front().y, maxY = minY;
    for (const FingerRecognizer::Point2D& point : points) {
        minX = std::min(minX, point.x);
        maxX = std::max(maxX, point.x);
        minY = std::min(minY, point.y);
        maxY = std::max(maxY, point.y);
    }
    const double scale = kSeedFigureHeight / std::max(maxY - minY, 1.0);
    FingerRecognizer::Path2D drawn;
    for (size_t i = 0; i < points.size(); i += kSeedFigureStride) {
        drawn.push_back(FingerRecognizer::Point2D(kSeedFigureCentreX + (points[i].x - (minX + maxX) / 2) * scale,
                                                  kSeedFigureCentreY + (points[i].y - (minY + maxY) / 2) * scale));
    }
    drawn.push_back(FingerRecognizer::Point2D(kSeedFigureCentreX + (points.back().x - (minX + maxX) / 2) * scale,
                                              kSeedFigureCentreY + (points.back().y - (minY + maxY) / 2) * scale));
    return drawn;
}

// What the level's mechanisms show in the trace: the first moving platform, the first pressure
// button with its first floor, and the hero's portal state.
struct Mechanisms {
    MoveFloor* moveFloor = nullptr;
    CastleButton* button = nullptr;

    explicit Mechanisms(MapLayer* level) {
        for (engine::Node* child : level->getMap()->getChildren()) {
            auto* group = dynamic_cast<MoveFloorInfo*>(child);
            if (!moveFloor && group && group->getChildrenCount() > 0) {
                moveFloor = dynamic_cast<MoveFloor*>(group->getChildren().at(0));
            }
            if (!button) {
                button = dynamic_cast<CastleButton*>(child);
            }
        }
    }

    bool any() const { return moveFloor || button; }
};

// The first vine of the level, once one grows.
const Cane* firstVine(MapLayer* level) {
    for (engine::Node* child : level->getMap()->getChildren()) {
        if (const auto* vine = dynamic_cast<const Cane*>(child)) {
            return vine;
        }
    }
    return nullptr;
}

struct MechanismState {
    bool pressed = false;
    bool inDoor = false;
    bool inTransit = false;
    bool riding = false;
    bool vineGrowing = false;
    bool onBridge = false;
    size_t mazeSteps = 0;
    bool mazeSolved = false;

    bool operator!=(const MechanismState& other) const {
        return pressed != other.pressed || inDoor != other.inDoor || inTransit != other.inTransit ||
               riding != other.riding || vineGrowing != other.vineGrowing || onBridge != other.onBridge ||
               mazeSteps != other.mazeSteps || mazeSolved != other.mazeSolved;
    }
};

MechanismState stateOf(const Mechanisms& mechanisms, MapLayer* level) {
    const Cat* cat = level->getCat();
    const Cane* vine = firstVine(level);
    MechanismState state;
    state.vineGrowing = vine && vine->getPercentage() < vine->grownPercent();
    state.onBridge = cat->isOnBridge();
    state.mazeSteps = level->typedOrder.size();
    state.mazeSolved = level->mazeSolved;
    state.pressed = mechanisms.button && mechanisms.button->isStepOnButton();
    state.inDoor = cat->isInDoor();
    state.inTransit = cat->inTransit;
    state.riding = mechanisms.moveFloor && mechanisms.moveFloor->isFloorBlockedDown(cat);
    return state;
}

void tracePuzzles(MapLayer* level, const MechanismState& state) {
    if (const Cane* vine = firstVine(level)) {
        std::printf("  vine %s %3.0f%%%s", vine->getCaneType().c_str(), vine->getPercentage(),
                    state.onBridge ? " crossed" : "");
    }
    if (!level->targetOrder.empty()) {
        std::printf("  maze \"%s\" of \"%s\"%s on %s", level->typedOrder.c_str(), level->targetOrder.c_str(),
                    state.mazeSolved ? " solved" : "", UserInfo::getInstance()->getPlayFloor().c_str());
    }
}

void traceMechanisms(const Mechanisms& mechanisms, const MechanismState& state) {
    if (mechanisms.moveFloor) {
        std::printf("  floor (%7.1f, %6.1f)%s", mechanisms.moveFloor->getPositionX(),
                    mechanisms.moveFloor->getPositionY(), state.riding ? " ridden" : "       ");
    }
    if (mechanisms.button) {
        const ButtonFloor* floor =
            mechanisms.button->getFloors().empty() ? nullptr : mechanisms.button->getFloors().at(0);
        std::printf("  button %s", state.pressed ? "pressed " : "released");
        if (floor) {
            std::printf(" its floor y %6.1f", floor->getPositionY());
        }
    }
    std::printf("  portal %s", state.inTransit ? "transit" : (state.inDoor ? "inside " : "outside"));
}

// The cat-head figure moved so that it begins on the ring left of the head, as a player who
// circles the head from its left would draw it.
FingerRecognizer::Path2D catHeadFigure(MapLayer* level) {
    const FingerRecognizer::Path2D figure = FingerRecognizer::SampleGestures().getGestureCat();
    FingerRecognizer::Path2D points;
    for (size_t i = 0; i < figure.size(); i += kCatHeadFigureStride) {
        points.push_back(figure[i]);
    }
    if (level->catHeads.empty() || points.empty()) {
        return points;
    }
    CatHead* head = level->catHeads.at(0);
    const engine::Vec2 onScreen = level->getMap()->convertToWorldSpace(head->getHeadCenterPos());
    const engine::Vec2 start =
        engine::Director::getInstance()->convertToUI(onScreen - engine::Vec2(kCatHeadRingOffset, 0));
    const double dx = start.x - points[0].x;
    const double dy = start.y - points[0].y;
    for (FingerRecognizer::Point2D& point : points) {
        point.x += dx;
        point.y += dy;
    }
    return points;
}

CatCard* firstCard(MapLayer* level) {
    for (engine::Node* child : level->getMap()->getChildren()) {
        if (auto* card = dynamic_cast<CatCard*>(child)) {
            return card;
        }
    }
    return nullptr;
}

void tapAt(const engine::Vec2& point) {
    engine::EventDispatcher* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    dispatcher->dispatchTouchBegan(kCardFinger, point);
    dispatcher->dispatchTouchEnded(kCardFinger, point);
}

// Follows the dropped card: each change of its state is traced, a resting card is tapped to be
// shown large and a shown card tapped into the book, where it is recorded; then the player
// walks on.
struct CardWatch {
    int cardId = 0;
    int state = -1;
    bool watching = false;

    void step(int frame, MapLayer* level, HudPlayer& player) {
        CatCard* card = firstCard(level);
        if (!card) {
            if (watching) {
                traceRecording(frame);
                watching = false;
                player.setResting(false);
            }
            return;
        }
        watching = true;
        cardId = card->getCardId();
        if (card->getState() != state) {
            state = card->getState();
            std::printf("%5d  card %d state %d at (%.1f, %.1f) scale %.2f\n", frame, cardId, state,
                        card->getPositionX(), card->getPositionY(), card->getScale());
        } else if (state == CatCard::STATE_MOVING && frame % kTraceEvery == 0) {
            std::printf("%5d  card %d falling at (%.1f, %.1f)\n", frame, cardId, card->getPositionX(),
                        card->getPositionY());
        }
        if (state == CatCard::STATE_RESTING) {
            tapAt(level->getMap()->convertToWorldSpace(card->getPosition()));
        } else if (state == CatCard::STATE_SHOWN) {
            const engine::Size window = engine::Director::getInstance()->getWinSize();
            tapAt(engine::Vec2(window.width / 2, window.height / 2));
        }
    }

    void traceRecording(int frame) const {
        const UserInfo* user = UserInfo::getInstance();
        MySqlite::UserData record;
        const bool read = SavedProfile::read(&record);
        const int item = cardId + kCardItemOffset;
        const bool stored =
            read && std::find(record.propsIds.begin(), record.propsIds.end(), item) != record.propsIds.end();
        std::printf("%5d  card %d in the book: owned %s, card count %d, stored item %d %s\n", frame, cardId,
                    user->isCardOwn(cardId) ? "yes" : "no", user->getCardNum(), item, stored ? "yes" : "no");
    }
};

size_t boltCount(const Cat* cat) {
    return static_cast<size_t>(
        std::count_if(cat->specialBullets.begin(), cat->specialBullets.end(), [](const MagicSpecialBullet* bullet) {
            return bullet->getMagicBulletType() == MagicSpecialBullet::TYPE_LIGHTNING;
        }));
}

void traceBolt(int frame, const Cat* cat) {
    const MagicSpecialBullet* bolt = cat->specialBullets.back();
    std::printf("%5d  lightning bolt cast at (%.1f, %.1f)\n", frame, bolt->getPositionX(), bolt->getPositionY());
}

// The clock as the HUD shows it.
std::string clockText(const UILayer* hud) {
    const GameTime* clock = hud ? hud->getGameTime() : nullptr;
    return clock ? clock->getMinutesLabel()->getString() + ":" + clock->getSecondsLabel()->getString() : "--:--";
}

void trace(int frame, MapLayer* level, const UILayer* hud, const Mechanisms& mechanisms) {
    const Cat* cat = level->getCat();
    std::printf("%5d  x %8.1f  y %7.1f  state %d%s  lives %d  hp %4d  camera %9.1f  clock %s  gold %d  enemies %zu",
                frame, cat->getPositionX(), cat->getPositionY(), cat->getStatus(), cat->isAIR() ? " air" : "    ",
                cat->lifeNum, cat->getHp(), level->getMap()->getPositionX(), clockText(hud).c_str(),
                hud ? hud->getGoldCount() : 0, level->enemies.size());
    const MechanismState state = stateOf(mechanisms, level);
    if (mechanisms.any()) {
        traceMechanisms(mechanisms, state);
    }
    tracePuzzles(level, state);
    std::printf("\n");
}

FingerRecognizer::Path2D shotStroke() {
    FingerRecognizer::Path2D points = FingerRecognizer::SampleGestures().getGestureLeftToRightLine();
    const double first = points.empty() ? 0 : points.front().x;
    for (FingerRecognizer::Point2D& point : points) {
        point.x = kShotLeft + (point.x - first) * kShotStretch;
        point.y = kShotY + point.y;
    }
    return points;
}

template <class Kind>
bool is(const Enemy* enemy) {
    return dynamic_cast<const Kind*>(enemy) != nullptr;
}

const char* enemyKind(const Enemy* enemy) {
    struct Named {
        bool (*test)(const Enemy*);
        const char* name;
    };
    const Named kinds[] = {
        {is<N09Rabbit>, "rabbit"},
        {is<N03Dragon>, "small dragon"},
        {is<Z01Chrysanthemum>, "flower"},
        {is<N01Egg>, "egg"},
        {is<N02Phantom>, "phantom"},
        {is<N04SmallTreeSpirit>, "small tree spirit"},
        {is<N05BigTreeSpirit>, "big tree spirit"},
        {is<N07FlyDragon>, "fly dragon"},
        {is<N13Bat>, "bat"},
        {is<N16IceBird>, "ice bird"},
        {is<N15Sorcerer>, "sorcerer"},
        {is<N18BigDragon>, "big dragon"},
        {is<N19Boss>, "final boss"},
        {is<N00Cat>, "dark cat"},
        {is<N08Stone>, "stone golem"},
        {is<N10Roller>, "roller"},
        {is<N11ThreeEye>, "three-eye"},
        {is<N17Frog>, "frog"},
        {is<N12Witch>, "witch"},
        {is<N14Dog>, "dog"},
    };
    for (const Named& kind : kinds) {
        if (kind.test(enemy)) {
            return kind.name;
        }
    }
    return "enemy";
}

// The level's enemies from its start and those that join it later (split, hatched or summoned),
// held until the run ends so that a beaten one can still be read; each frame reports the hits
// they took, the bats that burst, the phantoms' lanterns hung, those that left the level, the
// enemy shots fired and the gold paid.
class EnemyWatch {
public:
    explicit EnemyWatch(MapLayer* level) : level(level), gold(level->getGoldCount()) {
        for (Enemy* enemy : level->enemies) {
            watch(enemy);
            std::printf("enemy %zu: %s at (%.0f, %.0f), hp %d, gold %d\n", watched.size(), enemyKind(enemy),
                        enemy->getPositionX(), enemy->getPositionY(), enemy->hp, enemy->gold);
        }
        for (EnemyBullet* shot : level->enemyBullets) {
            shot->retain();
            shots.push_back(shot);
        }
    }
    ~EnemyWatch() {
        for (const Watched& entry : watched) {
            entry.enemy->release();
        }
        for (EnemyBullet* shot : shots) {
            shot->release();
        }
    }
    EnemyWatch(const EnemyWatch&) = delete;
    EnemyWatch& operator=(const EnemyWatch&) = delete;

    void report(int frame) {
        reportNewcomers(frame);
        reportShots(frame);
        for (size_t i = 0; i < watched.size(); ++i) {
            Watched& entry = watched[i];
            const auto* bat = dynamic_cast<const N13Bat*>(entry.enemy);
            const bool splitting = bat && bat->isSplitting();
            if (splitting && !entry.splitting) {
                std::printf("%5d  enemy %zu (bat) bursts under a weak bullet\n", frame, i + 1);
            }
            entry.splitting = splitting;
            const auto* spirit = dynamic_cast<const N04SmallTreeSpirit*>(entry.enemy);
            const bool firing = spirit && spirit->getStatus() == N04SmallTreeSpirit::STATUS_FIRE;
            if (firing && !entry.firing) {
                std::printf("%5d  enemy %zu (small tree spirit) stops to shoot\n", frame, i + 1);
            }
            entry.firing = firing;
            const auto* phantom = dynamic_cast<const N02Phantom*>(entry.enemy);
            const bool lanternHung = phantom && phantom->getLantern();
            if (lanternHung && !entry.lanternHung) {
                std::printf("%5d  enemy %zu (phantom) hangs its lantern at (%.0f, %.0f)\n", frame, i + 1,
                            phantom->getPositionX(), phantom->getPositionY());
            }
            entry.lanternHung = lanternHung;
            reportBossMove(frame, i + 1, entry);
            if (entry.enemy->hp != entry.hp) {
                std::printf("%5d  hit: enemy %zu (%s) hp %d -> %d\n", frame, i + 1, enemyKind(entry.enemy), entry.hp,
                            entry.enemy->hp);
                entry.hp = entry.enemy->hp;
            }
            if (entry.listed && !level->enemies.contains(entry.enemy)) {
                entry.listed = false;
                std::printf("%5d  enemy %zu (%s) leaves the fight\n", frame, i + 1, enemyKind(entry.enemy));
            }
        }
        if (level->getGoldCount() != gold) {
            std::printf("%5d  gold +%d, level gold %d\n", frame, level->getGoldCount() - gold, level->getGoldCount());
            gold = level->getGoldCount();
        }
    }

private:
    struct Watched {
        Enemy* enemy;
        int hp;
        bool listed;
        bool splitting;
        bool firing;
        bool lanternHung;
        int bossStatus;
    };

    void watch(Enemy* enemy) {
        enemy->retain();
        watched.push_back({enemy, enemy->hp, true, false, false, false, -1});
    }

    // The final boss's moves, by its state.
    static void reportBossMove(int frame, size_t number, Watched& entry) {
        const char* const moves[] = {"waits",
                                     "speaks its intro",
                                     "fights",
                                     "jumps back",
                                     "opens its door and summons",
                                     "teleports beside the hero",
                                     "breathes fire",
                                     "fans a gust",
                                     "is beaten"};
        const auto* boss = dynamic_cast<const N19Boss*>(entry.enemy);
        if (!boss || boss->getStatus() == entry.bossStatus) {
            return;
        }
        entry.bossStatus = boss->getStatus();
        if (entry.bossStatus >= 0 && entry.bossStatus < static_cast<int>(std::size(moves))) {
            std::printf("%5d  enemy %zu (final boss) %s\n", frame, number, moves[entry.bossStatus]);
        }
    }

    bool isWatched(const Enemy* enemy) const {
        return std::any_of(watched.begin(), watched.end(),
                           [enemy](const Watched& entry) { return entry.enemy == enemy; });
    }

    void reportNewcomers(int frame) {
        for (Enemy* enemy : level->enemies) {
            if (!isWatched(enemy)) {
                watch(enemy);
                std::printf("%5d  enemy %zu: %s joins at (%.0f, %.0f), hp %d\n", frame, watched.size(),
                            enemyKind(enemy), enemy->getPositionX(), enemy->getPositionY(), enemy->hp);
            }
        }
    }

    // Each shot is held once seen, so a later shot never takes its place in memory.
    void reportShots(int frame) {
        for (EnemyBullet* shot : level->enemyBullets) {
            if (std::find(shots.begin(), shots.end(), shot) != shots.end()) {
                continue;
            }
            shot->retain();
            shots.push_back(shot);
            std::printf("%5d  enemy shot of tag %d at (%.0f, %.0f), damage %d\n", frame, shot->getTag(),
                        shot->getPositionX(), shot->getPositionY(), shot->getEnemyBulletDamage());
        }
    }

    MapLayer* level;
    int gold;
    std::vector<Watched> watched;
    std::vector<EnemyBullet*> shots;
};

void traceBullet(int frame, const Cat* cat) {
    const MagicBullet* bullet = cat->normalBullets.back();
    std::printf("%5d  bullet fired at (%.1f, %.1f), damage %d\n", frame, bullet->getPositionX(), bullet->getPositionY(),
                bullet->getDamage());
}

}  // namespace

// The uploads' answers arrive on the engine's thread, so frames of no game time deliver them;
// the game prints each answer as it comes, a line of its own on whichever frame delivered it,
// so this line only says whether every answer is in.
void LevelRun::awaitUploads(const char* what) {
    std::printf("%s %s\n", what, awaitReplies() ? "answered by the server" : "not answered by the server");
}

bool LevelRun::awaitReplies() {
    engine::HttpClient* client = engine::HttpClient::getInstance();
    const auto deadline = std::chrono::steady_clock::now() + kAnswerBound;
    while (client->getPendingCount() > 0 && std::chrono::steady_clock::now() < deadline) {
        engine::Director::getInstance()->stepFrame(0);
        std::this_thread::sleep_for(kAnswerPoll);
    }
    return client->getPendingCount() == 0;
}

namespace {

// What the board shows once it has slid in.
void tracePanel(const ResultLayer* panel) {
    const engine::Sprite* board = panel->getResultBoard();
    int balls = 0;
    for (const engine::Node* child : board->getChildren()) {
        const auto* sprite = dynamic_cast<const engine::Sprite*>(child);
        balls += sprite && sprite->getSpriteFrameName() == kResultBallFrame ? 1 : 0;
    }
    std::printf("result panel at (%.1f, %.1f): level %s, score %s, balls %d, best %s; buttons", board->getPositionX(),
                board->getPositionY(), panel->getLevelLabel()->getString().c_str(),
                panel->getScoreLabel()->getString().c_str(), balls, panel->getBestLabel()->getString().c_str());
    const engine::Menu* menu = panel->getWinMenu();
    const size_t shown = menu ? std::min(menu->getChildrenCount(), std::size(kResultButtons)) : 0;
    for (size_t i = 0; i < shown; ++i) {
        std::printf(" %s", kResultButtons[i]);
    }
    std::printf("%s\n", board->getChildByTag(ResultLayer::kVideoMenuTag) ? " double-reward-video" : "");
}

// The panel's numbers, then the level's row values and the profile as the next start reads them.
void traceResult(const LevelScript& script, const ResultLayer* panel) {
    if (panel) {
        std::printf("result: time %d s, balls %d, best time %d s\n", panel->getPlayTime(), panel->getBalls(),
                    panel->getBestTime());
        tracePanel(panel);
    }
    // The level's row values as the next start reads them.
    MySqlite* db = MySqlite::getInstance();
    db->openSqlite();
    db->openStrategySqlite();
    const int bestTime = db->getLevelFastTime(script.mapId, script.levelId);
    const int score = db->getLevelScore(script.mapId, script.levelId);
    const int balls = db->getLevelBall(script.mapId, script.levelId);
    db->closeSqlite();
    db->closeStrategySqlite();
    MySqlite::UserData saved;
    SavedProfile::read(&saved);
    std::printf("saved: level %d-%d best time %d s, score %d, balls %d; player %s gold %d, balls %d, score %d\n",
                script.mapId, script.levelId, bestTime, score, balls, saved.name.c_str(), saved.goldNum, saved.ballNum,
                saved.score);
}

}  // namespace

const char* const LevelRun::kNickname = "Lumivar";

void LevelRun::logIn() {
    MySqlite* db = MySqlite::getInstance();
    db->openSqlite();
    if (db->isFirstLanding(TABLE_USER)) {
        UserInfo::getInstance()->readUserData(LevelRun::kNickname);
    } else {
        UserInfo::getInstance()->readUserData();
    }
    db->closeSqlite();
}

int LevelRun::run(const JobStart& start) {
    LevelScript script;
    if (!LevelScript::parse(start.arguments, &script)) {
        return HostJobs::kBadArguments;
    }
    std::unique_ptr<LoopbackServer> server;
    if (script.peerServer) {
        server = std::make_unique<LoopbackServer>();
        if (!server->start()) {
            std::fprintf(stderr, "the peer game server could not start on %s\n", LoopbackServer::host());
            return 1;
        }
        std::printf("peer game server on %s\n", LoopbackServer::host());
    }
    FrameClock clock(start.clockStart);
    const HostSession session(&clock);
    if (!session.isStarted()) {
        return 1;
    }
    logIn();
    if (server) {
        awaitUploads("log-in upload");
    }
    choosePlay(script);
    // The torch's flames are frames of the level's sheet.
    loadLevelSheets();
    LogoScene::preloadSheetsAndAnimations();
    GameScene* scene = GameScene::create(script.mapId, script.levelId);
    auto* level = scene ? dynamic_cast<MapLayer*>(scene->getChildByTag(GameScene::TAG_MAP)) : nullptr;
    if (!level || !level->getCat()) {
        std::fprintf(stderr, "level %d-%d could not be built\n", script.mapId, script.levelId);
        return 1;
    }
    engine::Director::getInstance()->replaceScene(scene);
    play(script, scene, clock);
    return 0;
}

void LevelRun::play(const LevelScript& script, GameScene* scene, FrameClock& clock) {
    engine::Director* director = engine::Director::getInstance();
    auto* level = dynamic_cast<MapLayer*>(scene->getChildByTag(GameScene::TAG_MAP));
    if (!level || !level->getCat()) {
        std::fprintf(stderr, "level %d-%d has no hero\n", script.mapId, script.levelId);
        return;
    }
    std::printf("level %d-%d (%s), %d frames at 60 fps, walking right on the HUD, jumps at", script.mapId,
                script.levelId, GameScene::tileMapPath(script.mapId, script.levelId).c_str(), script.frames);
    for (int frame : script.jumpFrames) {
        std::printf(" %d", frame);
    }
    if (!script.boltFrames.empty()) {
        learn(Global::MAGIC_LIGHTNING);
        std::printf(", lightning drawn at");
        for (int frame : script.boltFrames) {
            std::printf(" %d", frame);
        }
    }
    if (!script.doorFrames.empty()) {
        learn(Global::MAGIC_DOOR);
        std::printf(", door drawn at");
        for (int frame : script.doorFrames) {
            std::printf(" %d", frame);
        }
    }
    if (!script.seedFrames.empty()) {
        learn(Global::MAGIC_SEED);
        std::printf(", seed drawn at");
        for (int frame : script.seedFrames) {
            std::printf(" %d", frame);
        }
    }
    if (!script.shotFrames.empty()) {
        std::printf(", shots drawn at");
        for (int frame : script.shotFrames) {
            std::printf(" %d", frame);
        }
    }
    if (script.catHeadFrame > 0) {
        std::printf(", the cat-head figure drawn at %d", script.catHeadFrame);
    }
    if (script.fightFrame > 0) {
        std::printf(", the boss fought from %d", script.fightFrame);
    }
    if (script.aimFrame > 0) {
        std::printf(", standing and shooting at the nearest enemy from %d", script.aimFrame);
    }
    std::printf("; every tip is read and tapped closed\n");
    auto enemies = std::make_unique<EnemyWatch>(level);
    std::printf("frame  hero x      hero y     state      lives    hp     camera x      clock      gold  enemies\n");

    Cat* cat = level->getCat();
    const auto* hud = dynamic_cast<UILayer*>(scene->getChildByTag(GameScene::TAG_UI));
    HudPlayer player(scene);
    const Mechanisms mechanisms(level);
    MechanismState lastState = stateOf(mechanisms, level);
    std::unique_ptr<ScriptedStroke> stroke;
    CardWatch cardWatch;
    ThornWatch thornWatch(level);
    BossWatch bossWatch(level);
    AimedShots aimer(level);
    DarkCatWatch darkCatWatch(level);
    // The dark cat is fought wherever it stands, on any run of its level.
    std::unique_ptr<BossFight> bossFight =
        script.fightFrame > 0       ? std::make_unique<BossFight>(level, script.fightFrame, BossFight::kWaitingBoss)
        : darkCatWatch.isWatching() ? std::make_unique<BossFight>(level, 1, BossFight::kDarkCat)
                                    : nullptr;
    for (int frame = 1; frame <= script.frames; ++frame) {
        const bool aims = script.aimFrame > 0 && frame >= script.aimFrame;
        if (frame == script.aimFrame) {
            player.setResting(true);
            std::printf("%5d  the player stops to fight\n", frame);
        }
        if (aims && (!stroke || stroke->isDone())) {
            const FingerRecognizer::Path2D line = aimer.nextStroke();
            if (!line.empty()) {
                stroke = std::make_unique<ScriptedStroke>(line);
            }
        }
        if (frame == script.catHeadFrame) {
            player.setResting(true);
            std::printf("%5d  the player stops; the cat-head figure begins\n", frame);
            stroke = std::make_unique<ScriptedStroke>(catHeadFigure(level));
        }
        if (std::find(script.boltFrames.begin(), script.boltFrames.end(), frame) != script.boltFrames.end()) {
            stroke = std::make_unique<ScriptedStroke>(FingerRecognizer::SampleGestures().getGestureLightningL_R());
        }
        if (std::find(script.doorFrames.begin(), script.doorFrames.end(), frame) != script.doorFrames.end()) {
            stroke = std::make_unique<ScriptedStroke>(doorFigure());
        }
        if (std::find(script.seedFrames.begin(), script.seedFrames.end(), frame) != script.seedFrames.end()) {
            stroke = std::make_unique<ScriptedStroke>(seedFigure());
        }
        if (std::find(script.shotFrames.begin(), script.shotFrames.end(), frame) != script.shotFrames.end()) {
            stroke = std::make_unique<ScriptedStroke>(shotStroke());
        }
        const size_t boltsBefore = boltCount(cat);
        const size_t bulletsBefore = cat->normalBullets.size();
        if (stroke && !stroke->isDone()) {
            stroke->step();
        }
        if (boltCount(cat) > boltsBefore) {
            traceBolt(frame, cat);
        }
        if (cat->normalBullets.size() > bulletsBefore) {
            traceBullet(frame, cat);
        }
        if (bossFight) {
            bossFight->step(frame, player);
        }
        const bool jumps =
            std::find(script.jumpFrames.begin(), script.jumpFrames.end(), frame) != script.jumpFrames.end() ||
            (aims && aimer.shouldJump());
        if (const int closed = player.step(jumps)) {
            std::printf("%5d  tip %d read and tapped closed\n", frame, closed);
        }
        director->stepFrame(kFrameTime);
        clock.advanceFrame(kFrameTime);
        enemies->report(frame);
        aimer.observe();
        cardWatch.step(frame, level, player);
        thornWatch.step(frame);
        bossWatch.step(frame);
        darkCatWatch.step(frame);
        const MechanismState state = stateOf(mechanisms, level);
        const bool changed = state != lastState;
        lastState = state;
        if (frame % kTraceEvery == 0 || jumps || changed || frame == script.frames || level->levelEnded) {
            trace(frame, level, hud, mechanisms);
        }
        if (level->levelEnded) {
            std::printf("level won at frame %d\n", frame);
            break;
        }
    }
    if (level->levelEnded) {
        for (int frame = 0; frame < kPanelFrames; ++frame) {
            director->stepFrame(kFrameTime);
            clock.advanceFrame(kFrameTime);
        }
        traceResult(script, dynamic_cast<ResultLayer*>(scene->getChildByTag(GameScene::TAG_RESULT)));
        if (script.peerServer) {
            awaitUploads("level-end upload");
        }
    }
}
