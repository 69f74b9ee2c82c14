#pragma once

#include <string>
#include <vector>

#include "base/Value.h"
#include "base/Vector.h"
#include "enemies/Enemy.h"
#include "enemies/EnemyBullet.h"
#include "hero/MagicProgress.h"
#include "mechanisms/ButtonMusic.h"
#include "mechanisms/CatHead.h"
#include "mechanisms/Door.h"
#include "nodes/Sprite.h"
#include "scene/Layer.h"
#include "stage/CaneInfo.h"

namespace engine {
class PhysicsBody;
class PhysicsContact;
class PhysicsContactPreSolve;
class PhysicsWorld;
class TileLayer;
class TileMap;
}  // namespace engine

class Cat;
class CastleButton;
class MusicBox;
class UILayer;

class MapLayer : public engine::Layer {
public:
    static MapLayer* create(int mapId, int levelId, const std::string& tmxPath, engine::PhysicsWorld* world);
    virtual bool init(int mapId, int levelId, const std::string& tmxPath, engine::PhysicsWorld* world);

    void onEnter() override;
    void onExit() override;
    // The level loop.
    void update(float dt) override;

    // The level a node on the tile map plays in: the map's parent when that is a level.
    static MapLayer* ofMap(const engine::Node* map);
    engine::TileMap* getMap() const { return map; }
    Cat* getCat() const { return cat; }
    float getEndPosX() const { return endPosX; }
    int getGoldCount() const { return goldCount; }
    void setGoldCount(int gold) { goldCount = gold; }
    // One flag per portal pair index: 1 while that pair's portals stand.
    std::vector<int>& getDoorInfo() { return doorInfos; }
    // One record per vine-bridge site, by site index.
    std::vector<CaneInfo>& getCaneInfo() { return caneInfos; }
    void addCat();

    void addEnemy();
    // Only the enemies standing strictly left, or right, of x; one standing at x is in neither.
    void addEnemyBeforePosX(float x);
    void addEnemyAfterPosX(float x);
    // The node itself stays where it is.
    void removeEnemyFromVector(Enemy* enemy);
    void addEnemyToVector(Enemy* enemy);
    // The daily gold, paid once per calendar day.
    void wardGold(float dt);

    void setMapZorder();
    void addBgEffect();
    void addBgMuic();

    // The mechanisms of the tile map that move or are pressed: moving, circling, rising and
    // button floors, pressure buttons, the thorn ceiling, and the music plates.
    void addMechanisms();
    void addMoveFloor();
    void addCircleFloor();
    void addLineFloor();
    void addThorn();
    void addButtonFloor();
    void addButtonMusic();
    // The cell of the platform grid that holds (x, y), centred by the platform's size.
    static engine::Vec2 snapToFloorGrid(int x, int y, int width, int height);
    // Makes a placed node a solid floor for the hero: the floor tag, a static edge box of
    // that size, and a place in the block list.
    void addFloorBlock(engine::Node* floor, const engine::Size& bodySize);
    // Closes a standing portal pair, and every one of them, last first.
    void removeDoor(Door* door);
    void removeDoors();

    void addPhysicsFloor();
    // False lets the pair pass through each other.
    bool contactBeginCallback(engine::PhysicsContact& contact);
    void floorShake();

    // The camera holds the hero at cameraX by moving the map: mapMoveLeft follows a hero who
    // goes right. A step that would pass an end of the map is refused whole.
    void mapMoveLeft(float dt, float speed);
    void mapMoveRight(float dt, float speed);
    void mapMoveLeft(float distance);
    void mapMoveRight(float distance);
    // After the hero was put elsewhere at once; shift is its old x less its new x. A frame time
    // that is not positive counts as one frame at 60 per second.
    void catchUpCamera(float shift, float frameTime);
    // The map moves back by the distance, never past its start, wherever the hero stands
    // against the camera point: a hero knocked back is followed at once.
    void scrollMapBack(float distance);

    // What the tile map's groups "items", "tip", "bridge" and "door" place and record.
    void addItem();
    void addTip();
    void caneInfo();
    void doorInfo();

    // Steps of the level loop. The bridge test also hands the bridge's slope to the hero.
    bool isCatOnBridge();
    void checkTip();
    void floorDisappear();
    void jumpOrderFloor();
    void mazeOrderFloor();

    // The order puzzles and the boxes that crumble under the hero.
    void addMaze();
    void floorDisappear(engine::Sprite* box);
    void compareJumpOrder(engine::Sprite* floor);
    void passJumpMusicBox(float dt);
    void compareButtomMusicOrder(ButtonMusic* plate);
    void passButtonMusicBox(float dt);
    void compareMazeOrder(engine::Sprite* floor);
    // The plate puzzle's vine, on bridge site 6, grown toward the hero's facing.
    void growCane();
    // The first music box of the clickable items; null when the level has none.
    MusicBox* getMusicBox() const;
    void removeEnemyBulletOutOfWindow();
    void collisionEnemyBullet();
    void removeCatSepcialBulletOutOfWindow();
    void catCollisionBlock();
    void floorCollsionEnemyBullet();
    void setStrategyBtn();

    // The win test; true once, when it also marks the level ended.
    bool isArriveEnd();
    // The level end: the result panel, the level's results into the profile and the save,
    // and the upload.
    void sendDataToDB();
    // What a level end adds to the profile once it is stored.
    struct LevelGains {
        int gold = 0;
        int balls = 0;
        int score = 0;
    };
    // Credits the stored gains to the profile and reports them.
    static void credit(const LevelGains& gains);
    void end(float dt);

    // False while a cooldown of that kind runs.
    bool canDrawMagicBullet(MagicProgress::ProgressType type) const;
    // The icon goes on the HUD, one slot below the cooldowns already running.
    void addMagicBulletCD(MagicProgress::ProgressType type);

    int mapId = 0;
    int levelId = 0;
    // Screen x at which the camera holds the hero.
    float cameraX = 0;
    float endPosX = 0;
    // The living enemies, in placement order.
    engine::Vector<Enemy*> enemies;
    // Enemy shots in flight.
    engine::Vector<EnemyBullet*> enemyBullets;
    // Nodes that stop walking bodies: placed floors and the hero's stones.
    engine::Vector<engine::Node*> blocks;
    // Running spell cooldowns, in the order they started; the nodes are children of the HUD.
    engine::Vector<MagicProgress*> magicBulletCDList;
    // Puzzle stones and music boxes, the things a tap acts on.
    engine::Vector<engine::Sprite*> clickItems;
    // The thorn ceiling's thorn boxes, children of the ceiling; only the ceiling reads them.
    engine::Vector<engine::Sprite*> thorns;
    // The level's hidden cat heads, in creation order.
    engine::Vector<CatHead*> catHeads;
    // The standing portal pairs.
    engine::Vector<Door*> doors;
    std::vector<int> doorInfos;
    engine::Vector<ButtonMusic*> buttonMusics;
    // The plate order that solves the music-plate puzzle, and the plates matched so far.
    std::string targetButtonOrder;
    std::string typedButtonOrder;
    std::vector<CaneInfo> caneInfos;
    bool levelEnded = false;
    bool floorDisappearing = false;
    // A speech bubble that stops the level is up.
    bool isDialogShowing = false;
    engine::Vector<engine::Sprite*> disappearBoxes;
    // The jump-order floors, with the note of each at the same index, or the maze's floors.
    engine::Vector<engine::Sprite*> orderFloors;
    std::vector<std::string> orderFloorClips;
    // The jump puzzle and the maze share one order: no level has both.
    std::string targetOrder;
    std::string typedOrder;
    // The hero's feet are inside an order floor: a step counts on entering one from none.
    bool onOrderFloor = false;
    bool mazeSolved = false;
    // Counted in every mode: in running mode each tree adds to the play time.
    int musicTreeCount = 0;
    // The walkthrough button shows while the hero's x lies in this range.
    float strategyStartX = 300;
    float strategyEndX = 60000;
    // The queued tutorial tips: the x from which each shows, and its id at the same index.
    std::vector<int> tipPositions;
    std::vector<int> tipIds;

protected:
    MapLayer() = default;

    // The one source of the level's enemies; null skips the object.
    virtual Enemy* createEnemy(const engine::ValueMap& object);

private:
    void scaleBackdropRows();
    // Stops the music and puts the volumes back to full, as the player's settings allow.
    void resetAudio(bool playsLevelMusic);
    void placeEnemies();
    template <class Accept>
    void addEnemyWhere(Accept accept);
    void giveFloorBody(engine::Node* node, const engine::Size& size);
    void placeFloorPair(engine::Node* pair, engine::Node* first, engine::Node* second, const engine::ValueMap& info);
    void addCastleButton(const engine::ValueVector& objects, const engine::ValueMap& object);
    void addButtonSupport(CastleButton* button, const engine::Vec2& at);
    void addButtonFloorOf(CastleButton* button, const engine::ValueMap& object);
    void addMusicPlate(const engine::ValueMap& object);
    void addPolylineFloor(const engine::ValueMap& object);
    void addBoxFloor(const engine::ValueMap& object);
    engine::Sprite* addFloorNode(engine::PhysicsBody* body, const engine::Vec2& position);
    void addPuzzleStone(const engine::ValueMap& item);
    void addCatHead(const engine::ValueMap& item);
    void addMusicTree(const engine::ValueMap& item, bool placesTree);
    void addMusicBox(const engine::ValueMap& item);
    void addGreedy(const engine::ValueMap& item);
    void addDisappearBox(const engine::ValueMap& item);
    void addJumpOrderFloor(const engine::ValueMap& item);
    void addCastleFire(const engine::ValueMap& item);
    void addDiary(const engine::ValueMap& item);
    void setStrategyRange(const engine::ValueMap& item);

    void moveEnemies(float dt);
    void touchAndCullEnemies();
    bool isFarBehind(Enemy* enemy) const;
    void hitHero(EnemyBullet* shot);
    void hitGlider(EnemyBullet* shot);
    void hitGround(EnemyBullet* shot);
    bool touchesGround(const EnemyBullet* shot) const;
    int playTimeOf(const UILayer* ui) const;
    // The writes of a level end, inside its change; bestTime is the one the panel shows.
    LevelGains storeResults(int playTime, int balls, int& bestTime);
    bool landCat(engine::PhysicsContact& contact, engine::PhysicsContactPreSolve& solve);
    // The puzzle's note timer rides on the hero from its first step until it is solved.
    void startMusicTimer(void (MapLayer::*timeout)(float));
    // A level without a music box keeps the music puzzles' solved state here.
    bool isMusicPuzzlePassed() const;
    void passMusicPuzzle();
    void fadeInFloor(float seconds, bool showsAfterSwap);
    void swapFloor(bool showsAfterSwap);
    void removeOrderFloors();
    void rewriteBoxTiles(engine::Sprite* box);

    UILayer* hud() const;
    float heroScreenX() const;
    // Moves the map to x unless x lies past an end of the map or the hero has not passed the
    // camera point in that direction; true when the map moved.
    bool scrollMapTo(float x, bool towardLeft);
    void moveParallaxBySpeed(float dt, float mapShift, bool towardLeft);
    void moveParallaxByShare(float mapShift, bool towardLeft);

    engine::TileMap* map = nullptr;
    Cat* cat = nullptr;
    engine::PhysicsWorld* physicsWorld = nullptr;
    int goldCount = 0;
    bool musicPuzzlePassed = false;
};
