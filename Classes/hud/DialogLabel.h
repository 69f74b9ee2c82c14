#pragma once

#include <string>
#include <vector>

#include "scene/Node.h"

namespace engine {
class Event;
class ParticleSystem;
class SkeletonNode;
class Touch;
class TouchListener;
}  // namespace engine

class MapLayer;

// How the game talks to the player inside a level: the guide's help panels, the bosses' speech
// bubbles, the animated finger hints and a plain text panel. The text id chooses the kind.
// Closing a numbered dialogue runs the tutorial chain: the next dialogue, finger hints, tips
// recorded as owned, a jigsaw opened or a boss fight moved on.
class DialogLabel : public engine::Node {
public:
    // Who speaks. Only plain (0) and not plain differ: a plain dialogue leaves the hero moving
    // and clears the level's dialogue flag when it goes. 1 is the guide, 1 to 6 the speakers
    // of the enemies' lines.
    enum SPEAK_TYPE : int {
        SPEAK_PLAIN = 0,
        SPEAK_GUIDE = 1,
        SPEAK_LAST_ENEMY = 6,
    };

    // Tag of the panel (help panel, bubble or text panel) among the dialogue's children.
    static constexpr int kPanelTag = 1;

    static DialogLabel* create(SPEAK_TYPE type, int textId, bool magic);
    // The free-text panel.
    static DialogLabel* create(SPEAK_TYPE type, const std::string& text);
    virtual bool init(SPEAK_TYPE type, int textId, bool magic);
    virtual bool init(SPEAK_TYPE type, const std::string& text);
    ~DialogLabel() override;

    // The panel's size; zero for a finger hint, which has none.
    const engine::Size& getContentSize() const override;
    void onEnter() override;
    void onExit() override;

    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    void onTouchMoved(engine::Touch* touch, engine::Event* event);
    void onTouchEnded(engine::Touch* touch, engine::Event* event);

    // Removes the dialogue 3 seconds from now.
    void setRemoveAuto();
    void remove(float dt);
    // The close step, at the end of the close animation.
    void callback();
    void seedUpdate(float dt);
    void starUpdate(float dt);
    void catUpdate(float dt);
    void particleEffectUpdate(float dt);

    int getTextId() const { return textId; }
    SPEAK_TYPE getSpeakType() const { return speakType; }
    // The guide also plays its spell pose.
    bool isMagicPose() const { return magicPose; }
    bool getIsClosing() const { return isClosing; }
    engine::SkeletonNode* getFingerSkeleton() const { return fingerSkeleton; }
    engine::ParticleSystem* getTouchParticle() const { return touchParticle; }

protected:
    DialogLabel() = default;

private:
    void buildHelpPanel();
    void buildBubble();
    void buildTextPanel(const std::string& text);
    void buildFingerHint();
    void addGuideCat(engine::Node* panel);
    void addFingerParticle();
    void listenToTaps();
    void replayStroke(const char* animation);
    void onFingerEnd(int track);

    // The running level's layer; null outside a level.
    static MapLayer* levelLayer();

    // The chain's step for the closed id; false when the id has none.
    bool runChain(MapLayer* level);
    void show(int id, bool magic);
    void enableControls();
    void openPuzzle(MapLayer* level);
    void pointAtCatHead(MapLayer* level, int hintId, int tag);
    void guideCatHead(MapLayer* level);
    void moveBossOn(int closedId);
    template <class Boss>
    Boss* parentAs() const;
    static void clearDialogFlag(MapLayer* level);

    int textId = 0;
    SPEAK_TYPE speakType = SPEAK_PLAIN;
    engine::TouchListener* touchListener = nullptr;
    bool isClosing = false;
    engine::SkeletonNode* fingerSkeleton = nullptr;
    engine::ParticleSystem* touchParticle = nullptr;
    bool magicPose = false;
};
