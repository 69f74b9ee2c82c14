#pragma once

class DialogLabel;
class UILayer;

namespace engine {
class Node;
class Scene;
}  // namespace engine

// A player's fingers on a level's HUD, through the same touch entry as real input: one finger
// holds walk right whenever nothing stops the level, one taps jump, and a third taps a help
// panel or speech bubble closed once it has been read. A new player follows the tutorial's
// finger hints: walk right and jump are pressed while their hints stand, and then a touch on
// a free spot of the screen shows that the controls are learnt. A hit stands the hero even with
// walk held, so once the hurt has passed the finger is lifted and put back.
class HudPlayer {
public:
    explicit HudPlayer(engine::Scene* level) : _level(level) {}

    // Before the frame's step; returns the text id of the dialogue tapped this frame, else 0.
    int step(bool jumps);
    // A resting player lifts the walk finger, to draw a figure or take a card, and still reads
    // what comes up.
    void setResting(bool rest) { _resting = rest; }

private:
    static constexpr int kWalkFinger = 1;
    static constexpr int kJumpFinger = 2;
    static constexpr int kTapFinger = 3;
    // Frames a dialogue stands before the player has read it.
    static constexpr int kReadingFrames = 30;

    UILayer* hud() const;
    DialogLabel* standingDialogue() const;
    static DialogLabel* standingDialogueAmong(const engine::Node* parent);
    bool heroHurtPassed();
    int readAndClose(DialogLabel* dialogue);
    void holdWalk(UILayer* hud);
    void liftWalk();
    void tapJump(UILayer* hud);
    void followHints(UILayer* hud);

    engine::Scene* _level;
    bool _walkDown = false;
    bool _heroHurt = false;
    bool _resting = false;
    int _readingFrames = 0;
};
