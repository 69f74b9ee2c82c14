/*
 * Decides what happens when a dialogue closes. callback() passes the level to runChain(), which
 * looks the closed id up in kChain, records tips, shows the next dialogue, performs one extra
 * action and, where the step says so, lets the level run again. Boss lines go through a second
 * table, kBossMoves, which changes the state of the boss that is the bubble's parent. The dialogue
 * removes itself last, since the steps before it use its parent and position.
 */
#include <vector>

#include "enemies/N05BigTreeSpirit.h"
#include "enemies/N08Stone.h"
#include "enemies/N12Witch.h"
#include "enemies/N18BigDragon.h"
#include "enemies/N19Boss.h"
#include "hero/MagicTouchLayer.h"
#include "hud/DialogLabel.h"
#include "hud/PanelParts.h"
#include "hud/TipRecord.h"
#include "hud/UILayer.h"
#include "mechanisms/CatHead.h"
#include "mechanisms/PuzzleLayer.h"
#include "mechanisms/StonePuzzle.h"
#include "nodes/Sprite.h"
#include "scene/Director.h"
#include "scene/Scene.h"
#include "stage/GameScene.h"
#include "stage/MapLayer.h"
#include "tilemap/TileMap.h"

using namespace engine;

namespace {

// What closing a dialogue does besides recording, showing the next one and clearing the flag.
enum class Extra {
    NONE,
    CONTROLS,
    PUZZLE,
    CAT_HEAD_HINT,
    CAT_HEAD_GUIDE,
    BOSS,
    // Handled after the switch in runChain(), once the dialogue flag is cleared.
    END_LEVEL,
};

// One step of the tutorial chain: the tips it records, in order, the dialogue it shows next
// (0 for none), and whether it clears the level's dialogue flag.
struct ChainStep {
    // The ids that share this step. stepFor() returns the first match, so an id belongs in one
    // row.
    std::vector<int> closed;
    // Empty records nothing. kRecordSelf is looked for in the first place alone, so it cannot be
    // mixed with other ids.
    std::vector<int> record;
    int show;
    bool magic;
    Extra extra;
    // False on the steps that show another dialogue. That dialogue raises the flag as it enters,
    // and clearing it afterwards would let the level run behind it.
    bool clear;
};

// An empty record list on a step closing one of several ids records the closed id itself.
constexpr int kRecordSelf = -1;

// A run of dialogues is recorded when its last one closes: 26 shows 27, 27 shows 28, and closing
// 28 records 26, 27 and 28 together. A run broken off earlier records none of them. The bosses'
// pairs work alike: 43 records nothing, 44 records 43 and 44.
const std::vector<ChainStep> kChain = {
    {{1}, {}, 2, false, Extra::CONTROLS, false},
    {{2, 6}, {}, 0, false, Extra::NONE, true},
    {{3, 4, 5, 7, 8, 9, 12, 14, 18, 19, 20, 22, 23, 24, 25, 38, 39, 41, 29, 34, 35},
     {kRecordSelf},
     0,
     false,
     Extra::NONE,
     true},
    {{10}, {10}, 11, false, Extra::NONE, false},
    {{11}, {11}, 0, false, Extra::PUZZLE, true},
    {{15}, {15}, 17, false, Extra::CAT_HEAD_HINT, false},
    {{17}, {17}, 18, true, Extra::CAT_HEAD_GUIDE, false},
    {{26}, {}, 27, false, Extra::NONE, false},
    {{27}, {}, 28, false, Extra::NONE, false},
    {{28}, {26, 27, 28}, 0, false, Extra::NONE, true},
    {{30}, {}, 31, false, Extra::NONE, false},
    {{31}, {30, 31}, 0, false, Extra::NONE, true},
    {{32}, {}, 33, false, Extra::NONE, false},
    {{33}, {32, 33}, 0, false, Extra::NONE, true},
    {{36}, {}, 37, false, Extra::NONE, false},
    {{37}, {36, 37}, 0, false, Extra::NONE, true},
    {{42, 43, 51, 45, 53, 47, 49, 55, 56, 57}, {}, 0, false, Extra::BOSS, true},
    {{44}, {43, 44}, 0, false, Extra::BOSS, true},
    {{52}, {51, 52}, 0, false, Extra::BOSS, true},
    {{46}, {45, 46}, 0, false, Extra::BOSS, true},
    {{54}, {53, 54}, 0, false, Extra::BOSS, true},
    {{48}, {47, 48}, 0, false, Extra::BOSS, true},
    {{50}, {49, 50}, 0, false, Extra::BOSS, true},
    {{58}, {55, 56, 57, 58}, 0, false, Extra::END_LEVEL, true},
};

// Dialogues at this id and under stop the level; one the chain does not know must not leave
// the level stopped.
constexpr int kLastStoppingId = 59;

constexpr int kChainZOrder = 15;
constexpr int kPointingHint = 66;
constexpr int kCatHeadStrokeHint = 65;
// Closing 15 adds the hint under this tag and closing 17 finds it by the tag to remove it.
constexpr int kCatHeadHintTag = 52;
constexpr int kCatHeadStrokeTag = 50;
constexpr int kStoneHintTag = 51;
constexpr int kMapHintZOrder = 13;
constexpr int kPuzzleStoneTag = 101;
constexpr int kPuzzleZOrder = 12;
constexpr float kEndDelaySeconds = 2.0f;

// What a boss's closed line does to the boss.
struct BossMove {
    enum Kind {
        STONE_STANCE,
        WITCH_IDLE,
        WITCH_DEAD,
        DRAGON_LANDS,
        DRAGON_DEAD,
        TREE_BATTLE,
        TREE_DEAD,
        BOSS_BATTLE,
        BOSS_SPEAKS,
        BOSS_DEAD,
    };
    int closed;
    Kind kind;
};
// Needs a row for each id whose chain step carries Extra::BOSS; without one the line closes and
// the boss stays as it was. Two ids may share a move, as 43 and 51 do.
const BossMove kBossMoves[] = {
    {42, BossMove::STONE_STANCE}, {43, BossMove::WITCH_IDLE},  {51, BossMove::WITCH_IDLE},
    {44, BossMove::WITCH_DEAD},   {52, BossMove::WITCH_DEAD},  {45, BossMove::DRAGON_LANDS},
    {53, BossMove::DRAGON_LANDS}, {46, BossMove::DRAGON_DEAD}, {54, BossMove::DRAGON_DEAD},
    {47, BossMove::TREE_BATTLE},  {48, BossMove::TREE_DEAD},   {49, BossMove::BOSS_BATTLE},
    {55, BossMove::BOSS_BATTLE},  {50, BossMove::BOSS_DEAD},   {56, BossMove::BOSS_SPEAKS},
    {57, BossMove::BOSS_DEAD},
};
constexpr int kWitchIdle = 2;
constexpr int kCommonSpeaker = 6;
// Closing 56 makes the boss speak this line, and closing this line brings BOSS_DEAD.
constexpr int kFinalBossLine = 57;

const BossMove* bossMoveFor(int id) {
    for (const BossMove& move : kBossMoves) {
        if (move.closed == id) {
            return &move;
        }
    }
    return nullptr;
}

const ChainStep* stepFor(int id) {
    for (const ChainStep& step : kChain) {
        for (int closed : step.closed) {
            if (closed == id) {
                return &step;
            }
        }
    }
    return nullptr;
}

}  // namespace

void DialogLabel::callback() {
    MapLayer* level = levelLayer();
    const bool known = runChain(level);
    // An id without a step, such as 13, would leave the level stopped, so the flag is cleared
    // here. From 60 on a numbered dialogue did not raise it, and another dialogue may be the one
    // holding it.
    if (speakType == SPEAK_PLAIN || (!known && textId <= kLastStoppingId)) {
        clearDialogFlag(level);
    }
    // Comes last: leaving the parent can release this object, and show() and parentAs() need the
    // parent.
    removeFromParent();
}

// Runs the closed id's step in a fixed order: record, show, extra, clear. Returns false without
// touching anything when the id has no step, which callback() uses for its fallback.
bool DialogLabel::runChain(MapLayer* level) {
    const ChainStep* step = stepFor(textId);
    if (!step) {
        return false;
    }
    if (!step->record.empty()) {
        // Closing 12 finds kRecordSelf and records 12 itself, not the whole list of ids sharing
        // the row.
        TipRecord::record(step->record.front() == kRecordSelf ? std::vector<int>{textId} : step->record);
    }
    if (step->show != 0) {
        show(step->show, step->magic);
    }
    switch (step->extra) {
        case Extra::CONTROLS:
            enableControls();
            break;
        case Extra::PUZZLE:
            openPuzzle(level);
            break;
        case Extra::CAT_HEAD_HINT:
            pointAtCatHead(level, kPointingHint, kCatHeadHintTag);
            break;
        case Extra::CAT_HEAD_GUIDE:
            guideCatHead(level);
            break;
        case Extra::BOSS:
            moveBossOn(textId);
            break;
        default:
            break;
    }
    if (step->clear) {
        clearDialogFlag(level);
    }
    if (step->extra == Extra::END_LEVEL && level) {
        // Scheduled on the level and not on this dialogue, which is removed long before the 2
        // seconds are over.
        level->scheduleOnce(&MapLayer::end, kEndDelaySeconds);
    }
    return true;
}

// Puts the next dialogue where this one stands, under the same parent. It is created as the
// guide's, so for ids under 60 it stops the hero and raises the flag again. Without a parent the
// chain ends quietly.
void DialogLabel::show(int id, bool magic) {
    Node* parent = getParent();
    DialogLabel* next = parent ? DialogLabel::create(SPEAK_GUIDE, id, magic) : nullptr;
    if (!next) {
        return;
    }
    next->setPosition(getPosition());
    parent->addChild(next, kChainZOrder);
}

// Closing the first dialogue lands here: pulsing hints go on the right and jump buttons, and the
// controls are switched on. The hints have no touch listener, so they do not block the buttons
// they point at. Without a HUD nothing changes.
void DialogLabel::enableControls() {
    auto* hud = PanelParts::runningChild<UILayer>(GameScene::TAG_UI);
    if (!hud) {
        return;
    }
    DialogLabel* right = DialogLabel::create(SPEAK_GUIDE, kPointingHint, false);
    right->setPosition(hud->getRightButton()->getPosition());
    hud->addChild(right, 0, UILayer::TAG_RIGHT_HINT);
    hud->rightHintShown = true;
    DialogLabel* jump = DialogLabel::create(SPEAK_GUIDE, kPointingHint, false);
    jump->setPosition(hud->getJumpButton()->getPosition());
    hud->jumpHintShown = true;
    hud->addChild(jump, 0, UILayer::TAG_JUMP_HINT);
    hud->controlsEnabled = true;
}

// Opens the jigsaw of the first clickable item that has the puzzle tag and is a StonePuzzle; a
// tagged item of another class is passed over. The hint at the stone is removed even if no puzzle
// opens.
void DialogLabel::openPuzzle(MapLayer* level) {
    if (!level) {
        return;
    }
    for (Sprite* item : level->clickItems) {
        auto* stone = item->getTag() == kPuzzleStoneTag ? dynamic_cast<StonePuzzle*>(item) : nullptr;
        if (!stone) {
            continue;
        }
        // The puzzle is added beside the level layer, not inside it, so it does not move with the
        // map.
        Node* scene = level->getParent();
        PuzzleLayer* puzzle = scene ? PuzzleLayer::create(stone->getPuzzleName(), stone) : nullptr;
        if (puzzle) {
            scene->addChild(puzzle, kPuzzleZOrder);
        }
        break;
    }
    level->getMap()->removeChildByTag(kStoneHintTag, true);
}

// Marks the first cat head in the list. The hint is added to the tile map at the head's own
// position, so it scrolls along; with no level or no heads nothing is shown.
void DialogLabel::pointAtCatHead(MapLayer* level, int hintId, int tag) {
    if (!level || level->catHeads.empty()) {
        return;
    }
    DialogLabel* hint = DialogLabel::create(SPEAK_GUIDE, hintId, false);
    hint->setPosition(level->catHeads.front()->getPosition());
    level->getMap()->addChild(hint, kMapHintZOrder, tag);
}

// Swaps the pulsing hint for the stroke to draw: closing 15 adds hint 66, closing 17 removes it
// and adds hint 65 in its place. The drawing layer is then told that this guide is running, even
// if there was no head to mark.
void DialogLabel::guideCatHead(MapLayer* level) {
    if (level) {
        level->getMap()->removeChildByTag(kCatHeadHintTag, true);
    }
    pointAtCatHead(level, kCatHeadStrokeHint, kCatHeadStrokeTag);
    if (auto* drawing = PanelParts::runningChild<MagicTouchLayer>(GameScene::TAG_MAGIC_TOUCH)) {
        drawing->isCatHeadGuide = true;
    }
}

// Null when the parent is not that boss, in which case the line closes without changing anyone's
// state.
template <class Boss>
Boss* DialogLabel::parentAs() const {
    return dynamic_cast<Boss*>(getParent());
}

// The boss is the speaker of its own lines, so it is the closing bubble's parent.
void DialogLabel::moveBossOn(int closedId) {
    const BossMove* move = bossMoveFor(closedId);
    if (!move) {
        return;
    }
    switch (move->kind) {
        case BossMove::STONE_STANCE:
            if (auto* stone = parentAs<N08Stone>()) {
                stone->setStatus(N08Stone::STATUS_STAND);
            }
            break;
        case BossMove::WITCH_IDLE:
            if (auto* witch = parentAs<N12Witch>()) {
                witch->setStatus(kWitchIdle);
            }
            break;
        case BossMove::WITCH_DEAD:
            if (auto* witch = parentAs<N12Witch>()) {
                witch->dead();
            }
            break;
        case BossMove::DRAGON_LANDS:
            if (auto* dragon = parentAs<N18BigDragon>()) {
                dragon->setStatus(N18BigDragon::STATUS_GROUND);
            }
            break;
        case BossMove::DRAGON_DEAD:
            if (auto* dragon = parentAs<N18BigDragon>()) {
                dragon->dead();
            }
            break;
        case BossMove::TREE_BATTLE:
            if (auto* tree = parentAs<N05BigTreeSpirit>()) {
                tree->setStatus(N05BigTreeSpirit::STATUS_BATTLE);
            }
            break;
        case BossMove::TREE_DEAD:
            if (auto* tree = parentAs<N05BigTreeSpirit>()) {
                tree->dead();
            }
            break;
        case BossMove::BOSS_BATTLE:
            if (auto* boss = parentAs<N19Boss>()) {
                boss->setStatus(N19Boss::STATUS_BATTLE);
            }
            break;
        case BossMove::BOSS_SPEAKS:
            if (auto* boss = parentAs<N19Boss>()) {
                boss->speak(kCommonSpeaker, kFinalBossLine);
            }
            break;
        case BossMove::BOSS_DEAD:
            if (auto* boss = parentAs<N19Boss>()) {
                boss->dead();
            }
            break;
    }
}
