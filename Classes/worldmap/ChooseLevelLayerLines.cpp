/*
 * Lays the dotted path between a map's level buttons and turns a tap on a level into its start.
 * addLine() picks the pairs of levels to join and sets isFrontier, which clickLevel() reads later,
 * so the path has to be laid before a tap is handled. On the frontier map the stretch into the
 * newest level may be left out; growLine() then draws it on the tap and starts the level when the
 * line arrives. The two sides must agree on which stretch is missing, or a line would be drawn
 * twice or not at all.
 */
#include <cmath>
#include <utility>
#include <vector>

#include "actions/CallFunc.h"
#include "actions/ProgressFromTo.h"
#include "actions/Sequence.h"
#include "data/MySqlite.h"
#include "nodes/ProgressTimer.h"
#include "nodes/RenderTexture.h"
#include "nodes/Sprite.h"
#include "worldmap/ChooseLevelLayer.h"

using namespace engine;

namespace {

using Lines = std::vector<std::pair<int, int>>;

// The order of the pairs counts here, since addLine() takes the first h - 2 of them. In each pair
// the line grows from the first level to the second.
const Lines kFourLevelLines = {{1, 2}, {2, 3}, {3, 4}};
const Lines kFiveLevelLines = {{1, 2}, {2, 3}, {3, 4}, {4, 5}};
const Lines kSixLevelLines = {{1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}};
// Levels 1-2-3 and 4-5-6 are two branches that meet at 7.
const Lines kLastMapLines = {{1, 2}, {2, 3}, {3, 7}, {4, 5}, {5, 6}, {6, 7}, {7, 8}};
constexpr int kLastMap = 10;

const char* const kDotFrame = "u0015.png";
constexpr int kDotSpacing = 78;
constexpr int kStripHeight = 45;
constexpr float kStripMiddle = 22;
constexpr float kLineZOrder = 1;
// The rotation was tuned with this value of pi; a longer one turns long lines off their dots.
constexpr float kPi = 3.141592f;
constexpr float kGrowSeconds = 0.3f;

enum PathKind { FOUR_LEVELS, FIVE_LEVELS, SIX_LEVELS, BRANCHES };

PathKind pathOf(int mapId) {
    switch (mapId) {
        case 1:
        case 4:
            return FOUR_LEVELS;
        case 3:
        case 5:
        case 8:
            return SIX_LEVELS;
        case kLastMap:
            return BRANCHES;
        default:
            return FIVE_LEVELS;
    }
}

const Lines& allLines(int mapId) {
    switch (pathOf(mapId)) {
        case FOUR_LEVELS:
            return kFourLevelLines;
        case SIX_LEVELS:
            return kSixLevelLines;
        case BRANCHES:
            return kLastMapLines;
        case FIVE_LEVELS:
            break;
    }
    return kFiveLevelLines;
}

}  // namespace

void ChooseLevelLayer::addLine() {
    MySqlite* db = MySqlite::getInstance();
    // In these three cases the whole path is shown and no stretch is left to grow, so clickLevel()
    // starts a tapped level directly.
    if (db->missionCompletedTime() > 0 || mode == kBrowseMode || mapId < db->mapPlaySchedule()) {
        isFrontier = false;
        addLines(allLines(mapId));
        return;
    }
    isFrontier = true;
    switch (pathOf(mapId)) {
        case FOUR_LEVELS: {
            const int h = highestOpen(4, 1);
            // The line into level h is held back for the tap. With h = 4 two pairs are taken, 1-2
            // and 2-3, and 3-4 is left to grow; with h = 2 the held-back line is the only one, so
            // nothing is drawn.
            if (h == 3 || h == 4) {
                addLines(Lines(kFourLevelLines.begin(), kFourLevelLines.begin() + (h - 2)));
            }
            break;
        }
        case SIX_LEVELS:
            if (isOpen(6)) {
                addLines({{1, 2}, {2, 3}, {3, 4}, {4, 5}});
            }
            break;
        case FIVE_LEVELS:
            if (isOpen(5)) {
                addLines({{1, 2}, {2, 3}, {3, 4}});
            }
            break;
        case BRANCHES: {
            const int h = highestOpen(8, 1);
            if (h == 8) {
                addLines({{1, 2}, {2, 3}, {3, 7}, {4, 5}, {5, 6}, {6, 7}});
            } else if (h == 7) {
                addLines({{1, 2}, {2, 3}, {4, 5}, {5, 6}});
            } else {
                // Below level 7 each branch is drawn up to its own highest win: j = 2 and k = 6
                // give 1-2, 4-5 and 5-6. A branch won no further than its first level gives no
                // line.
                const int j = highestWon(3, 1);
                const int k = highestWon(6, 4);
                Lines lines;
                for (int level = 2; level <= j; ++level) {
                    lines.emplace_back(level - 1, level);
                }
                for (int level = 5; level <= k; ++level) {
                    lines.emplace_back(level - 1, level);
                }
                addLines(lines);
            }
            break;
        }
    }
}

void ChooseLevelLayer::addLines(const std::vector<std::pair<int, int>>& pairs) {
    for (const auto& [from, to] : pairs) {
        if (from <= static_cast<int>(levelSprites.size()) && to <= static_cast<int>(levelSprites.size())) {
            addLine(levelSprites.at(from - 1), levelSprites.at(to - 1));
        }
    }
}

// The dots are drawn once into a strip of their own; only the strip stays on the layer.
ProgressTimer* ChooseLevelLayer::addLine(LevelSprite* a, LevelSprite* b) {
    const Vec2 pa = a->getPosition();
    const Vec2 pb = b->getPosition();
    const float distance = pb.distance(pa);
    // One dot more than the whole spacings that fit, so the strip is longer than the distance and
    // the share shown stays within 100 percent. A distance of 250 gives 250 / 78 + 1 = 4.2, so 4
    // dots and a width of 312, of which 80 percent is shown. Two buttons at one place still get a
    // dot, which keeps the width above 0.
    const int dots = static_cast<int>(distance / kDotSpacing + 1);
    const int width = dots * kDotSpacing;

    Node* holder = Node::create();
    for (int i = 0; i < dots; ++i) {
        if (Sprite* dot = Sprite::createWithSpriteFrameName(kDotFrame)) {
            dot->setPosition(static_cast<float>((dots / 2) * kDotSpacing - kDotSpacing / 2 - kDotSpacing * i), 0);
            holder->addChild(dot);
        }
    }
    RenderTexture* strip = RenderTexture::create(width, kStripHeight);
    strip->begin();
    holder->setPosition(static_cast<float>(width) / 2, kStripMiddle);
    int drawCounter = 0;
    holder->visit(drawCounter);
    strip->end();

    Sprite* picture = Sprite::createWithTexture(strip->getSprite()->getTexture());
    picture->setFlippedY(true);
    ProgressTimer* line = ProgressTimer::create(picture);
    addChild(line, kLineZOrder);
    line->setPosition((pb.x - pa.x) / 2 + pa.x, (pb.y - pa.y) / 2 + pa.y - kStripMiddle);
    // getAngle() counts radians anticlockwise and a node's rotation counts degrees clockwise,
    // hence the minus sign.
    line->setRotation(-(pb - pa).getAngle() * 180 / kPi);
    line->setType(ProgressTimer::Type::BAR);
    // The bar opens from its left end, which the rotation turns towards a, so a rising percentage
    // lengthens the line from a to b.
    line->setMidpoint(Vec2(0, 0.5f));
    line->setBarChangeRate(Vec2(1, 0));
    line->setPercentage(static_cast<float>(static_cast<int>(distance / line->getContentSize().width * 100)));
    return line;
}

// addLine() returns the line at its final length; that percentage becomes the goal and the line
// runs up to it from 0. startGame() is the last step of the same sequence, so the level waits for
// the line.
void ChooseLevelLayer::lineGrow(LevelSprite* a, LevelSprite* b, int level) {
    ProgressTimer* line = addLine(a, b);
    const float shown = static_cast<float>(static_cast<int>(line->getPercentage()));
    line->runAction(Sequence::create(ProgressFromTo::create(kGrowSeconds, 0, shown),
                                     CallFunc::create([this, level] { startGame(level); })));
}

void ChooseLevelLayer::growLine(int from, int to, int level) {
    // If a button is missing the level still starts, just without a line.
    if (from < 1 || to > static_cast<int>(levelSprites.size())) {
        startGame(level);
        return;
    }
    lineGrow(levelSprites.at(from - 1), levelSprites.at(to - 1), level);
}

// A level outside the flags counts as closed, so before the first lighting, with the flags still
// empty, every level does. isWon() treats ballCounts the same way.
bool ChooseLevelLayer::isOpen(int level) const {
    return level >= 1 && level <= static_cast<int>(unlockFlags.size()) && unlockFlags[level - 1] != 0;
}

bool ChooseLevelLayer::isWon(int level) const {
    return level >= 1 && level <= static_cast<int>(ballCounts.size()) && ballCounts[level - 1] > 0;
}

int ChooseLevelLayer::highestOpen(int top, int bottom) const {
    for (int level = top; level >= bottom; --level) {
        if (isOpen(level)) {
            return level;
        }
    }
    return 0;
}

int ChooseLevelLayer::highestWon(int top, int bottom) const {
    for (int level = top; level >= bottom; --level) {
        if (isWon(level)) {
            return level;
        }
    }
    return 0;
}

void ChooseLevelLayer::clickLevel(int level) {
    if (!isFrontier) {
        startGame(level);
        return;
    }
    switch (pathOf(mapId)) {
        case FOUR_LEVELS: {
            const int h = highestOpen(4, 1);
            // Only the highest open level lacks its line, and level 1 has no level before it to
            // grow from.
            if (h == 1 || level != h) {
                startGame(level);
            } else {
                growLine(h - 1, h, level);
            }
            break;
        }
        case SIX_LEVELS:
            if (isWon(5) && level == 6) {
                growLine(5, 6, level);
            } else {
                startGame(level);
            }
            break;
        case FIVE_LEVELS:
            if (isWon(4) && level == 5) {
                growLine(4, 5, level);
            } else {
                startGame(level);
            }
            break;
        case BRANCHES:
            clickMap10Level(level);
            break;
    }
}

void ChooseLevelLayer::clickMap10Level(int level) {
    const int b = highestWon(8, 1);
    if (b == 8 || (b == 7 && level != 8)) {
        startGame(level);
        return;
    }
    if (b == 7) {
        growLine(7, 8, level);
        return;
    }
    const int j = highestWon(3, 1);
    const int k = highestWon(6, 4);
    if (j == 0 || k == 0) {
        startGame(level);
    } else if (j == 3 && k == 6) {
        if (level == 7) {
            // Both branches grow into 7 side by side. The second line passes 0 on to startGame(),
            // so level 7 itself is handed over once.
            growLine(3, 7, level);
            growLine(6, 7, 0);
        } else {
            startGame(level);
        }
    } else if (level <= 3) {
        // The level after a branch's highest win grows its line: with j = 1 a tap on 2 grows 1-2.
        // A won level's line is already there, so it starts at once.
        if (j != 3 && level == j + 1) {
            growLine(j, level, level);
        } else {
            startGame(level);
        }
    } else if (k != 6 && level == k + 1) {
        growLine(k, level, level);
    } else {
        startGame(level);
    }
}
