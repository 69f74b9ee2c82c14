#pragma once

#include <utility>
#include <vector>

#include "base/Vec2.h"
#include "base/Vector.h"
#include "scene/Layer.h"
#include "worldmap/LevelSprite.h"

namespace engine {
class Node;
class ProgressTimer;
class Sprite;
}  // namespace engine

// The level choice of one map. Mode 1 plays: the map shows dark until a stroke across its
// lamp lights it with its open levels, their balls and the path walked so far; a tap starts a
// level. Mode 0 browses: lit at once, every level open, a tap opens its walkthrough.
class ChooseLevelLayer : public engine::Layer {
public:
    static constexpr int kBrowseMode = 0;
    static constexpr int kPlayMode = 1;

    static ChooseLevelLayer* create(int mode, int mapId);
    virtual bool init(int mode, int mapId);
    ~ChooseLevelLayer() override;

    void light();
    // Level from 1; a level without a marker is ignored.
    void setBuyNodeVisible(int levelId, bool visible);
    bool isBuyNodeVisible(int levelId) const;

    // The stroke input's two callbacks; points in layer coordinates.
    void clickCallback(int kind, engine::Vec2 end);
    void gestureCallback(int kind, engine::Vec2 begin, engine::Vec2 end, float minX, float maxX, float minY,
                         float maxY);

    // One dotted line from a to b on the layer, showing exactly the distance between them.
    engine::ProgressTimer* addLine(LevelSprite* a, LevelSprite* b);

    int getMode() const { return mode; }
    int getMapId() const { return mapId; }
    bool isLampLit() const { return isLit; }
    bool isLightFading() const { return isFading; }
    bool isFrontierMap() const { return isFrontier; }
    engine::Sprite* getLamp() const { return lamp; }
    engine::Sprite* getMapPicture() const { return mapPicture; }
    const std::vector<int>& getLevelSigns() const { return levelSigns; }

    static int levelCount(int mapId);

    // In level order; exactly the buttons on screen, read by the touch manager at each touch's begin.
    engine::Vector<LevelSprite*> levelSprites;

protected:
    ChooseLevelLayer() = default;

private:
    void addStrategyUi();
    void addGameUi();
    void addDarkUi();
    void addHint();
    void addTouchManager();
    void addBackButton();
    void recordLampTip();
    void appear();
    engine::Sprite* addMapBg();
    void addLevelSprite();
    void addBuyNodes();
    void removeLevelSprite();
    void addSpace();
    void Sign();
    void putOut();
    bool strokeCrossesLamp(const engine::Vec2& begin, const engine::Vec2& end) const;
    void clickLevel(int level);
    void startGame(int level);
    void openStrategy(int level);
    void playLevel(int level);

    // Path lines between the level buttons.
    void addLine();
    void addLines(const std::vector<std::pair<int, int>>& pairs);
    void lineGrow(LevelSprite* a, LevelSprite* b, int level);
    void growLine(int from, int to, int level);
    bool isOpen(int level) const;
    bool isWon(int level) const;
    // The first level from top down to bottom that passes, 0 for none.
    int highestOpen(int top, int bottom) const;
    int highestWon(int top, int bottom) const;
    void clickMap10Level(int level);

    int mode = kPlayMode;
    int mapId = 0;
    engine::Sprite* lamp = nullptr;
    engine::Sprite* mapPicture = nullptr;
    bool isLit = false;
    bool isFading = false;
    engine::Node* effectHolder = nullptr;
    engine::Sprite* nextLamp = nullptr;
    engine::Sprite* nextMapPicture = nullptr;
    unsigned int loopSoundId = 0;
    bool loopSoundPlaying = false;
    // Empty until the first lighting reads them.
    std::vector<int> unlockFlags;
    std::vector<int> ballCounts;
    std::vector<int> levelSigns;
    bool isFrontier = false;
    engine::Vector<engine::Node*> buyNodes;
};
