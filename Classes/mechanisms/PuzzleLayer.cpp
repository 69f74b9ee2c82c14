/*
 * Builds a jigsaw from the board definition of the given name: faint outlines on the board, loose
 * pieces scattered over the window. One finger at a time holds a piece; letting go snaps it in,
 * turns it or just leaves it. Each finished snap checks the whole board, and when all pieces are
 * placed, win runs after a second, marks the stone, gives the reward and removes the overlay. The
 * map's jigsaw sheet is loaded in init and unloaded in the destructor.
 */
#include "mechanisms/PuzzleLayer.h"

#include <algorithm>
#include <new>
#include <vector>

#include "actions/CallFunc.h"
#include "actions/MoveTo.h"
#include "actions/RotateBy.h"
#include "actions/Sequence.h"
#include "base/Log.h"
#include "base/Rect.h"
#include "core/Global.h"
#include "core/Index.h"
#include "core/UserInfo.h"
#include "data/MySqlite.h"
#include "hero/MagicCard.h"
#include "hud/DialogLabel.h"
#include "hud/PanelParts.h"
#include "input/EventDispatcher.h"
#include "input/Touch.h"
#include "input/TouchListener.h"
#include "mechanisms/ScatterGrid.h"
#include "mechanisms/StonePuzzle.h"
#include "nodes/NineSliceSprite.h"
#include "nodes/Sprite.h"
#include "resources/FileUtils.h"
#include "resources/SpriteFrameCache.h"
#include "resources/TextureCache.h"
#include "scene/Director.h"
#include "stage/MapLayerShared.h"
#include "ui/MenuItemImage.h"

using namespace engine;

namespace {

// Maps without a row load no sheet and unload none.
struct JigsawSheet {
    int map;
    const char* plist;
    const char* texture;
};
const JigsawSheet kSheets[] = {
    {1, "jigsaw/jigsaw01.plist", "jigsaw/jigsaw01.png"},
    {2, "jigsaw/jigsaw02.plist", "jigsaw/jigsaw02.png"},
};

const char* const kBoardsFile = "puzzle.xml";
const char* const kResultsFile = "result.xml";
const char* const kResultId = "card";
const char* const kBackgroundFrame = "u0200.png";
const char* const kFrameFrame = "u3047.png";
const char* const kCloseFrame = "u0052.png";
const char* const kClosePressedFrame = "u0053.png";
const Vec2 kCloseAnchor(1, 1);
const Vec2 kCloseInset(10, 10);
const float kCloseScale = 1.5f;

const uint8_t kOutlineOpacity = 60;
const int kAngleSteps = 4;
const float kQuarterTurn = 90;

const float kHeldScale = 1.1f;
const float kDroppedScale = 1.0f;
// Nearer than 40 px an upright piece snaps in.
const float kSnapDistanceSquared = 1600;
// A touch that ends within 30 px of where it began is a tap.
const float kTapDistanceSquared = 900;
const float kSnapSeconds = 0.2f;
const float kTurnSeconds = 0.2f;
const float kWinDelay = 1.0f;

const char* const kStarPuzzle = "p1";
const char* const kCatPuzzle = "p2";
const int kCardZOrder = 10;
const int kMessageZOrder = 13;
const int kMessageTag = 13;
const int kRewardCat = 2;

using mapLayerShared::integerOf;
using mapLayerShared::textOf;

// A missing key reads as 0.
float floatOf(const ValueMap& map, const char* key) {
    auto it = map.find(key);
    return it == map.end() ? 0 : it->second.asFloat();
}

const JigsawSheet* sheetOf(int map) {
    for (const JigsawSheet& sheet : kSheets) {
        if (sheet.map == map) {
            return &sheet;
        }
    }
    return nullptr;
}

Size windowSize() { return Director::getInstance()->getWinSize(); }

Vec2 windowCentre() {
    const Size window = windowSize();
    return Vec2(window.width / 2, window.height / 2);
}

}  // namespace

// On failure the half-built layer is deleted, and its destructor unloads any sheet that init had
// loaded.
PuzzleLayer* PuzzleLayer::create(const std::string& name, StonePuzzle* puzzleStone) {
    auto* layer = new (std::nothrow) PuzzleLayer();
    if (layer != nullptr && layer->init(name, puzzleStone)) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

bool PuzzleLayer::init(const std::string& name, StonePuzzle* puzzleStone) {
    if (!Layer::init()) {
        return false;
    }
    // Kept so that the destructor unloads the same sheet init loaded, whatever map is current by
    // then. If Layer::init fails, it is still 0, which matches no sheet.
    sheetMap = UserInfo::getInstance()->getPlayMapId();
    if (const JigsawSheet* sheet = sheetOf(sheetMap)) {
        SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet->plist);
    }
    stone = puzzleStone;
    puzzleName = name;
    // Frame and close button come before the board, so an overlay whose board is refused or not
    // found can still be closed.
    if (!addFrames() || !addCloseButton()) {
        return false;
    }
    for (const Value& entry : FileUtils::getInstance()->getValueVectorFromFile(kBoardsFile)) {
        if (entry.getType() == Value::Type::MAP && textOf(entry.asValueMap(), "name") == puzzleName) {
            buildBoard(entry.asValueMap());
        }
    }
    auto* listener = TouchListener::create();
    // Together with onTouchBegan returning true every time, this keeps touches from reaching the
    // level below.
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](Touch* touch, Event* event) { return onTouchBegan(touch, event); };
    listener->onTouchMoved = [this](Touch* touch, Event* event) { onTouchMoved(touch, event); };
    listener->onTouchEnded = [this](Touch* touch, Event* event) { onTouchEnded(touch, event); };
    listener->onTouchCancelled = [this](Touch* touch, Event* event) { onTouchCancelled(touch, event); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    return true;
}

PuzzleLayer::~PuzzleLayer() {
    const JigsawSheet* sheet = sheetOf(sheetMap);
    if (!sheet) {
        return;
    }
    SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(sheet->plist);
    // The layer may be destroyed while the director is going down, so it must not bring a new one
    // to life.
    if (Director* director = Director::getInstanceIfExists()) {
        director->getTextureCache()->removeTextureForKey(sheet->texture);
    }
}

bool PuzzleLayer::addFrames() {
    NineSliceSprite* background = NineSliceSprite::createWithSpriteFrameName(kBackgroundFrame);
    NineSliceSprite* boardFrame = NineSliceSprite::createWithSpriteFrameName(kFrameFrame);
    board = Sprite::create();
    if (!background || !boardFrame || !board) {
        return false;
    }
    frame = boardFrame;
    background->setContentSize(windowSize());
    // Added from back to front: backdrop, frame, then board.
    for (Sprite* layerPart : {static_cast<Sprite*>(background), frame, board}) {
        layerPart->setPosition(windowCentre());
        addChild(layerPart);
    }
    return true;
}

// Closing keeps the stone unsolved and drops the pieces' progress.
bool PuzzleLayer::addCloseButton() {
    MenuItemImage* close =
        PanelParts::addButton(this, kCloseFrame, kClosePressedFrame, [this](Ref*) { removeFromParent(); });
    // An overlay without a close button would hold the player, as it swallows touches, so init
    // fails instead.
    if (!close) {
        return false;
    }
    PanelParts::placeTopRight(close, kCloseAnchor, kCloseInset, kCloseScale);
    return true;
}

// A board that breaks its own rules gets only the pieces that fit both its list and its
// grid, and none without a grid, rather than drawing cells for ever; a grid finer than the
// window's pixels is refused whole.
void PuzzleLayer::buildBoard(const ValueMap& definition) {
    const Size size(floatOf(definition, "width"), floatOf(definition, "height"));
    frame->setContentSize(size);
    // The board is centred on the window, so its corner depends on its size, which must be set
    // before addPiece converts places to the screen. A 600 x 400 board in a 1200 x 800 window
    // starts at (300, 200), and a place at (50, 60) becomes (350, 260).
    board->setContentSize(size);
    const int rows = integerOf(definition, "row");
    const int columns = integerOf(definition, "column");
    if (!ScatterGrid::fitsWindow(rows, columns, windowSize())) {
        log("PuzzleLayer: board \"%s\" has a %d x %d grid, finer than the window; refused", puzzleName.c_str(), rows,
            columns);
        return;
    }
    const auto found = definition.find("pieces");
    // A named empty list, so that the reference below has something lasting to bind to when the
    // board has no pieces.
    const ValueVector noPieces;
    const ValueVector& list = found != definition.end() && found->second.getType() == Value::Type::VECTOR
                                  ? found->second.asValueVector()
                                  : noPieces;
    const int declared = integerOf(definition, "count");
    // The smallest of the three wins: 12 declared, 10 listed and a 3 x 3 grid lay out 9. A
    // negative count becomes 0. The comparison is in 64 bits, and only the result is narrowed.
    const int64_t fitting = std::min(
        {static_cast<int64_t>(declared), static_cast<int64_t>(list.size()), ScatterGrid::cellCount(rows, columns)});
    const int count = static_cast<int>(std::max<int64_t>(fitting, 0));
    if (count != declared || count != static_cast<int>(list.size())) {
        log("PuzzleLayer: board \"%s\" declares %d pieces, lists %zu on a %d x %d grid; %d are laid out",
            puzzleName.c_str(), declared, list.size(), rows, columns, count);
    }
    const std::vector<Index> cells = ScatterGrid::drawCells(count, rows, columns);
    for (int k = 0; k < count; ++k) {
        // A malformed entry leaves its cell empty; the others keep theirs, since list and cells
        // share the index.
        if (list[k].getType() != Value::Type::MAP) {
            continue;
        }
        const Vec2 scatteredAt =
            Global::indexToPos(cells[k], rows, columns, floatOf(definition, "top"), floatOf(definition, "bottom"),
                               floatOf(definition, "left"), floatOf(definition, "right"));
        addPiece(list[k].asValueMap(), scatteredAt);
    }
}

void PuzzleLayer::addPiece(const ValueMap& definition, const Vec2& scatteredAt) {
    const std::string frameName = textOf(definition, "name");
    const Vec2 place(floatOf(definition, "target_x"), floatOf(definition, "target_y"));
    // The piece is a child of the overlay and needs its target in screen space, while the outline
    // is a child of the board and keeps the board's own coordinates.
    Piece* piece = Piece::create(frameName, board->convertToWorldSpace(place));
    Sprite* outline = Sprite::createWithSpriteFrameName(frameName);
    // A skipped piece never enters the pieces list, so the board can be won without it.
    if (!piece || !outline) {
        log("PuzzleLayer: piece \"%s\" of board \"%s\" skipped", frameName.c_str(), puzzleName.c_str());
        return;
    }
    outline->setPosition(place);
    outline->setOpacity(kOutlineOpacity);
    board->addChild(outline);
    addChild(piece, 0);
    piece->setPosition(scatteredAt);
    Global::setSrand();
    // Draws 0 to 3 quarter turns: 2 gives 180 degrees, and 0 leaves the piece upright from the
    // start.
    const float angle = static_cast<float>(Global::randInt(0, kAngleSteps)) * kQuarterTurn;
    // The logical angle and the sprite's rotation must start equal, because turn adds a quarter to
    // each separately.
    piece->setAngle(angle);
    piece->setRotation(angle);
    pieces.pushBack(piece);
}

// Adds to touchedPieces without clearing it; onTouchBegan empties the list after choosing. Placed
// pieces are left out, so they can't be picked up again.
bool PuzzleLayer::addlCickPiece(const Vec2& point) {
    for (Piece* piece : pieces) {
        if (!piece->isRight() && piece->getBoundingBox().containsPoint(point)) {
            touchedPieces.pushBack(piece);
        }
    }
    return !touchedPieces.empty();
}

// Of the pieces under the finger the top-most is taken, the earliest of equals.
bool PuzzleLayer::onTouchBegan(Touch* touch, Event*) {
    // The touch is claimed even when no piece is taken. While one is held, a second finger
    // collects nothing.
    if (dragging || !addlCickPiece(touch->getLocation())) {
        return true;
    }
    selectedPiece = touchedPieces.at(0);
    for (Piece* piece : touchedPieces) {
        if (piece->getLocalZOrder() > selectedPiece->getLocalZOrder()) {
            selectedPiece = piece;
        }
    }
    selectedPiece->setScale(kHeldScale);
    dragging = true;
    holdingTouch = touch->getId();
    touchedPieces.clear();
    return true;
}

void PuzzleLayer::onTouchMoved(Touch* touch, Event*) {
    if (!isHolding(touch)) {
        return;
    }
    // Repeated on every move, because the pieces under the held one change as it travels.
    liftAbove(selectedPiece);
    // Moving by the finger's delta keeps the piece's offset from the finger, so it doesn't jump to
    // be centred under it.
    const Vec2 next = selectedPiece->getPosition() + touch->getDelta();
    const Size window = windowSize();
    // A step that would take the piece's position out of the window is dropped whole.
    if (Rect(0, 0, window.width, window.height).containsPoint(next)) {
        selectedPiece->setPosition(next);
    }
}

void PuzzleLayer::liftAbove(Piece* held) {
    int z = held->getLocalZOrder();
    const Rect heldBox = held->getBoundingBox();
    for (Piece* piece : pieces) {
        // z only rises, so one pass ends above every overlapping piece in any order: held at 0
        // over pieces at 0 and 3, it goes to 1 and then 4, or straight to 4.
        if (piece != held && piece->getLocalZOrder() >= z && piece->getBoundingBox().intersectsRect(heldBox)) {
            z = piece->getLocalZOrder() + 1;
        }
    }
    reorderChild(held, z);
}

void PuzzleLayer::onTouchEnded(Touch* touch, Event*) {
    if (!isHolding(touch)) {
        return;
    }
    Piece* piece = selectedPiece;
    // The limit itself is outside: 24 px across and 32 px down make exactly 1600, and the piece
    // doesn't snap.
    const bool near = piece->getPosition().distanceSquared(piece->getTargetPos()) < kSnapDistanceSquared;
    // Snapping goes before tapping, so a tap on an upright piece near its place snaps it instead
    // of turning it. A tilted one nearby can still be turned.
    if (near && piece->getAngle() == 0) {
        snap(piece);
    } else if (touch->getLocation().distanceSquared(touch->getStartLocation()) <= kTapDistanceSquared &&
               !piece->isRotating()) {
        turn(piece);
    }
    // Comes last for either outcome, since it clears selectedPiece.
    dropPiece();
}

// A touch the engine cancels neither snaps nor turns its piece, but lets it go: a piece held
// for good would keep every later touch from taking one.
void PuzzleLayer::onTouchCancelled(Touch* touch, Event*) {
    if (isHolding(touch)) {
        dropPiece();
    }
}

// The id alone isn't enough, because holdingTouch keeps its old value after a drop.
bool PuzzleLayer::isHolding(const Touch* touch) const { return dragging && touch->getId() == holdingTouch; }

// Needs a held piece; both callers check isHolding first.
void PuzzleLayer::dropPiece() {
    selectedPiece->setScale(kDroppedScale);
    dragging = false;
    selectedPiece = nullptr;
}

void PuzzleLayer::snap(Piece* piece) {
    // Back to the bottom level, so pieces that were lifted higher are drawn over the placed one.
    reorderChild(piece, 0);
    // Set before the slide, so the piece can't be grabbed on its way.
    piece->setRight(true);
    piece->runAction(Sequence::create(MoveTo::create(kSnapSeconds, piece->getTargetPos()),
                                      CallFunc::create([this] { successCallback(); })));
}

void PuzzleLayer::turn(Piece* piece) {
    // From 270 the sum is 360, which setAngle stores as 0, so the upright test in onTouchEnded
    // works after a full round.
    piece->setAngle(piece->getAngle() + kQuarterTurn);
    // Blocks another turn until this one ends, so the relative rotations don't overlap.
    piece->setRoating(true);
    piece->runAction(Sequence::create(RotateBy::create(kTurnSeconds, kQuarterTurn),
                                      CallFunc::create([piece] { piece->setRoating(false); })));
}

// Two pieces snapped in one go both call back; the board is won once.
void PuzzleLayer::successCallback() {
    // Pieces count as placed from the start of their slide, so the first of two callbacks may
    // already find the board solved; the second then finds win scheduled.
    const bool solved = std::all_of(pieces.begin(), pieces.end(), [](const Piece* piece) { return piece->isRight(); });
    if (solved && !isScheduled(&PuzzleLayer::win)) {
        scheduleOnce(&PuzzleLayer::win, kWinDelay);
    }
}

void PuzzleLayer::win(float) {
    if (stone) {
        stone->setIsPass(true);
    }
    fallCard();
    // Last, because fallCard still needs the overlay's parent and the removal may free the layer.
    removeFromParent();
}

// Only these two puzzles give a reward here; any other name gives none.
void PuzzleLayer::fallCard() {
    if (puzzleName == kStarPuzzle) {
        Node* map = stone ? stone->getParent() : nullptr;
        MagicCard* card = map ? MagicCard::create(Global::MAGIC_STAR) : nullptr;
        if (card) {
            map->addChild(card, kCardZOrder);
            // The window's centre is converted to the map's space, so the card appears mid-screen
            // wherever the map is scrolled.
            card->setPosition(map->convertToNodeSpace(windowCentre()));
            card->fallToFloor();
        }
    } else if (puzzleName == kCatPuzzle) {
        std::string message;
        for (const Value& entry : FileUtils::getInstance()->getValueVectorFromFile(kResultsFile)) {
            if (entry.getType() == Value::Type::MAP && textOf(entry.asValueMap(), "id") == kResultId) {
                message = textOf(entry.asValueMap(), "content");
                // The first matching entry is used; with no match the message stays empty.
                break;
            }
        }
        Node* levelScene = getParent();
        DialogLabel* bubble = levelScene ? DialogLabel::create(DialogLabel::SPEAK_PLAIN, message) : nullptr;
        if (bubble) {
            bubble->setPosition(windowCentre());
            // The bubble goes on the overlay's parent, so it stays when the overlay is removed.
            levelScene->addChild(bubble, kMessageZOrder, kMessageTag);
        }
        // The cat is given even if no bubble could be made.
        giveCat();
    }
}

// A player who owns the cat already keeps one entry of it.
void PuzzleLayer::giveCat() {
    UserInfo* user = UserInfo::getInstance();
    if (user->isPlayerOwn(kRewardCat)) {
        return;
    }
    // Ownership is entered in the running game's list as well as in the database.
    user->ownedPlayers.push_back(kRewardCat);
    MySqlite::getInstance()->storeChange([] { MySqlite::getInstance()->insertToProp(kRewardCat); });
}
