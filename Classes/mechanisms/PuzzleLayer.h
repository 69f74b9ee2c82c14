#pragma once

#include <string>

#include "base/Value.h"
#include "base/Vec2.h"
#include "base/Vector.h"
#include "mechanisms/Piece.h"
#include "scene/Layer.h"

namespace engine {
class Event;
class Sprite;
class Touch;
}  // namespace engine

class StonePuzzle;

// The jigsaw overlay a puzzle stone opens on the level scene. Its pieces lie scattered, each
// turned by a quarter turn or more; the player drags them, turns them by tapping, and drops
// them near their place on the board, where an upright piece snaps in. A solved board marks
// the stone solved and gives its reward.
class PuzzleLayer : public engine::Layer {
public:
    static PuzzleLayer* create(const std::string& puzzleName, StonePuzzle* stone);
    virtual bool init(const std::string& puzzleName, StonePuzzle* stone);
    ~PuzzleLayer() override;

    // Collects the pieces not yet in place under the point; true when there is any.
    bool addlCickPiece(const engine::Vec2& point);
    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    void onTouchMoved(engine::Touch* touch, engine::Event* event);
    void onTouchEnded(engine::Touch* touch, engine::Event* event);
    void onTouchCancelled(engine::Touch* touch, engine::Event* event);

    void successCallback();
    void win(float dt);
    void fallCard();

    const std::string& getPuzzleName() const { return puzzleName; }
    StonePuzzle* getStone() const { return stone; }
    const engine::Vector<Piece*>& getPieces() const { return pieces; }
    engine::Sprite* getBoard() const { return board; }
    bool isDragging() const { return dragging; }

protected:
    PuzzleLayer() = default;

private:
    bool addFrames();
    bool addCloseButton();
    void buildBoard(const engine::ValueMap& definition);
    void addPiece(const engine::ValueMap& definition, const engine::Vec2& scatteredAt);
    void liftAbove(Piece* held);
    void snap(Piece* piece);
    void turn(Piece* piece);
    // The held piece is let go where it is.
    bool isHolding(const engine::Touch* touch) const;
    void dropPiece();
    void giveCat();

    engine::Vector<Piece*> pieces;
    engine::Vector<Piece*> touchedPieces;
    bool dragging = false;
    // The finger holding the selected piece: another finger's moves and lift leave it alone.
    int holdingTouch = 0;
    Piece* selectedPiece = nullptr;
    // The stone belongs to the tile map, which outlives the overlay.
    StonePuzzle* stone = nullptr;
    std::string puzzleName;
    engine::Sprite* frame = nullptr;
    engine::Sprite* board = nullptr;
    // The map whose jigsaw sheet the overlay loaded, and unloads.
    int sheetMap = 0;
};
