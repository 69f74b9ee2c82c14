/*
 * Checks the puzzle overlay from layout to reward, along with the stone on the map that it belongs
 * to. Boards are written to puzzle.xml in memory, open() builds a level with stone and overlay,
 * and simulated touches drag, drop and turn the pieces. When the last piece is in place the
 * overlay waits, marks the stone as passed, gives the reward and goes. A board must be written
 * before open(), and time must be stepped for turns, snaps and the win to finish.
 */
#include <cmath>
#include <string>
#include <vector>

#include "CollectibleTest.h"
#include "hero/MagicCard.h"
#include "mechanisms/Piece.h"
#include "mechanisms/PuzzleLayer.h"
#include "mechanisms/StonePuzzle.h"
#include "nodes/Label.h"
#include "testing/MemoryFiles.h"
#include "testing/PlistBuilder.h"
#include "ui/Menu.h"

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;
using engine::Vec2;

namespace {

// Half of it, 50 px, is the reach of a piece from its centre, on which the overlapping touches in
// these tests depend.
const engine::Size kPieceSize(100, 100);

// The fields count and pieces are separate on purpose: count is the number the file claims, pieces
// the number of entries written, and tests let them disagree.
struct Board {
    const char* name;
    int count;
    int rows;
    int columns;
    int pieces;
};

ValueMap boardOf(const Board& board) {
    ValueVector pieces;
    for (int k = 0; k < board.pieces; ++k) {
        // Only two piece pictures are registered, so the names alternate. The targets lie 200 px
        // apart: x is 100 for k = 0 and 300 for k = 1.
        pieces.push_back(Value(ValueMap{{"name", Value("piece" + std::to_string(k % 2) + ".png")},
                                        {"target_x", Value(100.0f + 200.0f * static_cast<float>(k))},
                                        {"target_y", Value(150.0f)}}));
    }
    return {{"name", Value(board.name)},   {"width", Value(600)},      {"height", Value(400)},
            {"count", Value(board.count)}, {"row", Value(board.rows)}, {"column", Value(board.columns)},
            {"top", Value(100.0f)},        {"bottom", Value(50.0f)},   {"left", Value(40.0f)},
            {"right", Value(60.0f)},       {"pieces", Value(pieces)}};
}

}  // namespace

// Boards "p1" and "p2" of two pieces on a 2 x 3 scatter grid, a stone on the spell level's
// ground and the overlay opened on the level scene.
class PuzzleTest : public CollectibleTest {
protected:
    void SetUp() override {
        CollectibleTest::SetUp();
        for (const char* frame : {"u0200.png", "u3047.png", "u0052.png", "u0053.png", "m0012.png"}) {
            engine::testing::registerSpriteFrame(frame, engine::Size(40, 40));
        }
        for (const char* frame : {"piece0.png", "piece1.png", "m1001.png"}) {
            engine::testing::registerSpriteFrame(frame, kPieceSize);
        }
        writeBoards({{"p1", 2, 2, 3, 2}, {"p2", 2, 2, 3, 2}});
        // The wanted message comes second, so it has to be found by its id and not by its place.
        engine::testing::PlistBuilder(ValueVector{
                                          Value(ValueMap{{"id", Value("other")}, {"content", Value("no")}}),
                                          Value(ValueMap{{"id", Value("card")}, {"content", Value("A new cat!")}}),
                                      })
            .addTo("result.xml");
        user()->setPlayMapId(3);
    }

    // Replaces the whole file, so boards from an earlier call are gone. Call it before open().
    static void writeBoards(const std::vector<Board>& boards) {
        ValueVector root;
        for (const Board& board : boards) {
            root.push_back(Value(boardOf(board)));
        }
        engine::testing::PlistBuilder(root).addTo("puzzle.xml");
    }

    // Builds a fresh level on each call. The stone is made first because the overlay is given it
    // and marks it as passed on a win. The overlay may be null, and is then not added to the
    // scene.
    PuzzleLayer* open(const std::string& name) {
        makeSpellLevel();
        stone = StonePuzzle::create(name);
        map()->addChild(stone, 10, 101);
        stone->setPosition(600, kStandY + 20);
        PuzzleLayer* puzzle = PuzzleLayer::create(name, stone);
        if (puzzle) {
            scene()->addChild(puzzle, 12);
        }
        return puzzle;
    }

    // Upright and just off its place, then dropped there with a tap.
    void dropAt(Piece* piece, const Vec2& offset, float angle = 0) {
        // The angle is the state that decides between snapping and turning, the rotation is what
        // is drawn. Layout gives a piece one of four quarter turns, so both are set here to agree.
        piece->setAngle(angle);
        piece->setRotation(angle);
        piece->setPosition(piece->getTargetPos() + offset);
        touches.tap(piece->getPosition());
    }

    std::vector<PuzzleLayer*> overlays() const {
        std::vector<PuzzleLayer*> found;
        // Looks at the scene's direct children only, which is where open() puts the overlay.
        for (engine::Node* child : scene()->getChildren()) {
            if (auto* overlay = dynamic_cast<PuzzleLayer*>(child)) {
                found.push_back(overlay);
            }
        }
        return found;
    }

    template <class T>
    int onMap() const {
        int count = 0;
        for (engine::Node* child : map()->getChildren()) {
            count += dynamic_cast<T*>(child) ? 1 : 0;
        }
        return count;
    }

    // Searches the node and then its children, depth first, for a label with exactly this text.
    static bool showsText(const engine::Node* node, const std::string& text) {
        const auto* label = dynamic_cast<const engine::Label*>(node);
        if (label && label->getString() == text) {
            return true;
        }
        for (engine::Node* child : node->getChildren()) {
            if (showsText(child, text)) {
                return true;
            }
        }
        return false;
    }

    // Null when nothing carries tag 13 or when the node there is of another type.
    DialogLabel* message() const { return dynamic_cast<DialogLabel*>(scene()->getChildByTag(13)); }

    StonePuzzle* stone = nullptr;
};

TEST_F(PuzzleTest, PiecesLieInDistinctScatterCellsAndTheirOutlinesOnTheBoard) {
    PuzzleLayer* puzzle = open("p1");
    ASSERT_NE(puzzle, nullptr);
    const engine::Size window = engine::Director::getInstance()->getWinSize();
    // The margins of the board file, 40 + 60 across and 100 + 50 down, come off the window before
    // it is divided. A window of 2048 x 1536 gives cells of about 649.3 x 693.
    const float cellWidth = (window.width - 40 - 60) / 3;
    const float cellHeight = (window.height - 100 - 50) / 2;
    ASSERT_EQ(puzzle->getPieces().size(), 2u);
    EXPECT_EQ(puzzle->getBoard()->getContentSize(), engine::Size(600, 400));
    std::vector<Vec2> cells;
    for (size_t k = 0; k < 2; ++k) {
        const Piece* piece = puzzle->getPieces().at(k);
        EXPECT_EQ(piece->getTargetPos(), puzzle->getBoard()->convertToWorldSpace(Vec2(100 + 200 * k, 150)));
        const Vec2 at = piece->getPosition();
        // A piece sits in the middle of a cell, so without the half cell its position is a whole
        // number of cells: with cells 693 high, y = 1039.5 gives row 1.
        const float column = (at.x - cellWidth / 2) / cellWidth;
        const float row = (at.y - cellHeight / 2) / cellHeight;
        EXPECT_NEAR(column, std::round(column), 0.001f);
        EXPECT_NEAR(row, std::round(row), 0.001f);
        // Two pieces must not share a cell, or one would hide the other.
        EXPECT_TRUE(std::find(cells.begin(), cells.end(), at) == cells.end());
        cells.push_back(at);
        const float angle = piece->getAngle();
        EXPECT_TRUE(angle == 0 || angle == 90 || angle == 180 || angle == 270);
        EXPECT_FLOAT_EQ(piece->getRotation(), angle);
    }
    ASSERT_EQ(puzzle->getBoard()->getChildrenCount(), 2u);
    // One faint outline per piece marks the places on the board.
    for (engine::Node* outline : puzzle->getBoard()->getChildren()) {
        EXPECT_EQ(outline->getOpacity(), 60);
    }
}

TEST_F(PuzzleTest, AnUprightPieceNearerThan40SnapsAndATapTurnsTheOthers) {
    struct Case {
        Vec2 offset;
        float angle;
        bool snaps;
        float angleAfter;
    };
    // Both conditions are needed to snap. At 39 px an upright piece snaps and one at 90 turns on
    // to 180; at 41 px even an upright one turns. From 270 the angle wraps to 0.
    const Case cases[] = {
        {Vec2(39, 0), 0, true, 0},     {Vec2(0, -39), 0, true, 0},   {Vec2(41, 0), 0, false, 90},
        {Vec2(39, 0), 90, false, 180}, {Vec2(10, 0), 270, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.offset.x << ", " << c.offset.y << " at " << c.angle);
        PuzzleLayer* puzzle = open("p1");
        Piece* piece = puzzle->getPieces().at(0);
        dropAt(piece, c.offset, c.angle);
        EXPECT_EQ(piece->isRight(), c.snaps);
        // The angle changes at the tap itself, while the drawn rotation needs the 0.25 s below to
        // catch up.
        EXPECT_FLOAT_EQ(piece->getAngle(), c.angleAfter);
        EXPECT_FLOAT_EQ(piece->getScale(), 1.0f);
        EXPECT_FALSE(puzzle->isDragging());
        stepSeconds(0.25f);
        EXPECT_FALSE(piece->isRotating());
        if (c.snaps) {
            EXPECT_EQ(piece->getPosition(), piece->getTargetPos());
            // A placed piece drops to the bottom order, so loose pieces lie above it.
            EXPECT_EQ(piece->getLocalZOrder(), 0);
        } else {
            EXPECT_EQ(piece->getPosition(), piece->getTargetPos() + c.offset);
            // The rotation is not wrapped with the angle: from 270 it ends at 360 while the angle
            // is already 0.
            EXPECT_NEAR(piece->getRotation(), c.angle + 90, 0.01f);
        }
        scene()->removeAllChildren();
    }
}

TEST_F(PuzzleTest, ATurningPieceIsNotTurnedAgainAndAPlacedPieceIsNeverPickedUp) {
    PuzzleLayer* puzzle = open("p1");
    Piece* piece = puzzle->getPieces().at(0);
    dropAt(piece, Vec2(300, 0), 0);
    // This tap falls into the turn begun by the first one. Had it counted, the angle would be 180.
    touches.tap(piece->getPosition());
    EXPECT_FLOAT_EQ(piece->getAngle(), 90);

    // Lets the turn end first, since a turning piece does not react to a tap.
    stepSeconds(0.25f);
    dropAt(piece, Vec2(5, 0), 0);
    ASSERT_TRUE(piece->isRight());
    stepSeconds(0.25f);
    touches.began(1, piece->getPosition());
    EXPECT_FALSE(puzzle->isDragging());
    touches.ended(1, piece->getPosition());
}

// A cancelled touch lets its piece go where it is, neither snapped nor turned; the next tap
// takes a piece again.
TEST_F(PuzzleTest, ACancelledTouchDropsItsPieceAndTheNextTapTurnsAnother) {
    PuzzleLayer* puzzle = open("p1");
    Piece* held = puzzle->getPieces().at(0);
    held->setAngle(0);
    held->setRotation(0);
    // Upright and 10 px off, the piece would snap on a normal release, so only the cancelling can
    // explain that it stays loose.
    held->setPosition(held->getTargetPos() + Vec2(10, 0));
    touches.began(1, held->getPosition());
    ASSERT_TRUE(puzzle->isDragging());
    touches.cancelled(1);
    EXPECT_FALSE(puzzle->isDragging());
    EXPECT_FALSE(held->isRight());
    EXPECT_FLOAT_EQ(held->getAngle(), 0);
    EXPECT_FLOAT_EQ(held->getScale(), 1.0f);

    Piece* other = puzzle->getPieces().at(1);
    other->setAngle(0);
    other->setRotation(0);
    // 300 px is far outside the snapping distance, so the tap has to turn the piece.
    other->setPosition(other->getTargetPos() + Vec2(300, 0));
    touches.tap(other->getPosition());
    EXPECT_FLOAT_EQ(other->getAngle(), 90);
    EXPECT_FALSE(held->isRight());
}

// A second finger neither moves, turns nor drops the piece the first one holds.
TEST_F(PuzzleTest, ASecondFingerLeavesThePieceTheFirstHolds) {
    PuzzleLayer* puzzle = open("p1");
    Piece* held = puzzle->getPieces().at(0);
    held->setAngle(0);
    held->setRotation(0);
    held->setPosition(500, 500);
    const Vec2 start = held->getPosition();
    touches.began(1, start);
    ASSERT_TRUE(puzzle->isDragging());

    touches.began(2, Vec2(900, 900));
    touches.moved(2, Vec2(950, 900));
    EXPECT_EQ(held->getPosition(), start);
    touches.ended(2, Vec2(950, 900));
    EXPECT_TRUE(puzzle->isDragging());
    // This finger lands on the held piece itself; neither its touch nor its cancelling may end the
    // first finger's drag.
    touches.began(3, start);
    touches.cancelled(3);
    EXPECT_TRUE(puzzle->isDragging());
    EXPECT_FLOAT_EQ(held->getAngle(), 0);

    // The first finger still leads the piece, by exactly the distance it moves.
    touches.moved(1, start + Vec2(30, 0));
    EXPECT_EQ(held->getPosition(), start + Vec2(30, 0));
    touches.ended(1, start + Vec2(30, 0));
    EXPECT_FALSE(puzzle->isDragging());
}

TEST_F(PuzzleTest, TheTopMostPieceIsTakenRisesAboveWhatItCrossesAndStaysInTheWindow) {
    PuzzleLayer* puzzle = open("p1");
    Piece* lower = puzzle->getPieces().at(0);
    Piece* upper = puzzle->getPieces().at(1);
    lower->setPosition(500, 500);
    upper->setPosition(530, 500);
    puzzle->reorderChild(upper, 3);
    // x = 515 lies in both pieces, 450 to 550 and 480 to 580, so the higher order of 3 decides.
    touches.began(1, Vec2(515, 500));
    ASSERT_TRUE(puzzle->isDragging());
    EXPECT_FLOAT_EQ(upper->getScale(), 1.1f);
    EXPECT_FLOAT_EQ(lower->getScale(), 1.0f);
    touches.ended(1, Vec2(515, 500));

    // x = 460 lies in the lower piece only.
    touches.began(1, Vec2(460, 500));
    touches.moved(1, Vec2(470, 510));
    // Crossing the upper piece, of order 3, lifts the dragged one to 3 + 1 = 4.
    EXPECT_EQ(lower->getLocalZOrder(), 4);
    EXPECT_EQ(lower->getPosition(), Vec2(510, 510));
    // A move that would take the piece out of the window is dropped whole; the piece is not pushed
    // to the edge.
    touches.moved(1, Vec2(-600, 510));
    EXPECT_EQ(lower->getPosition(), Vec2(510, 510));
    touches.ended(1, Vec2(-600, 510));
}

TEST_F(PuzzleTest, SolvedBoardWinsOneSecondAfterTheLastSnapAndGivesItsReward) {
    struct Case {
        const char* name;
        bool catOwned;
        int cards;
        const char* message;
        int uploads;
    };
    // Board p1 gives a magic card. Board p2 gives player 2 with a message and one upload; if the
    // player is already owned, the message still appears but nothing is uploaded.
    const Case cases[] = {
        {"p1", false, 1, nullptr, 0},
        {"p2", false, 0, "A new cat!", 1},
        {"p2", true, 0, "A new cat!", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.name << (c.catOwned ? " owned" : ""));
        user()->ownedPlayers = c.catOwned ? std::vector<int>{1, 2} : std::vector<int>{1};
        const int uploadsBefore = uploads();
        PuzzleLayer* puzzle = open(c.name);
        dropAt(puzzle->getPieces().at(0), Vec2(5, 5));
        // Lets the first piece settle before the second is dropped.
        stepSeconds(0.5f);
        dropAt(puzzle->getPieces().at(1), Vec2(-5, 5));
        // The last piece needs 0.2 s to snap and the win follows 1 s later. At 1.15 s the overlay
        // is still open, at 1.25 s it is gone.
        stepSeconds(0.2f + 0.95f);
        EXPECT_EQ(overlays().size(), 1u);
        EXPECT_FALSE(stone->isPass());
        stepSeconds(0.1f);
        EXPECT_TRUE(overlays().empty());
        EXPECT_TRUE(stone->isPass());
        EXPECT_EQ(onMap<MagicCard>(), c.cards);
        if (c.message) {
            ASSERT_NE(message(), nullptr);
            EXPECT_TRUE(showsText(message(), c.message));
            EXPECT_EQ(message()->getLocalZOrder(), 13);
        } else {
            EXPECT_EQ(message(), nullptr);
        }
        // Winning p2 with player 2 already owned must not add him again.
        EXPECT_EQ(countOf(user()->ownedPlayers, 2), c.name == std::string("p2") ? 1 : 0);
        EXPECT_EQ(uploads() - uploadsBefore, c.uploads);
        scene()->removeAllChildren();
    }
    // Across the three cases the reward was stored once, by the win that was new.
    EXPECT_EQ(countOf(storedItems(), 2), 1);
}

TEST_F(PuzzleTest, BoardsThatBreakTheirRulesLayOutOnlyWhatFitsAndCanBeClosed) {
    struct Case {
        Board board;
        size_t pieces;
    };
    // The smallest of count, entries and cells decides: a count of 9 with 9 entries on 2 x 2 cells
    // lays out 4 pieces, a count of 5 with 2 entries lays out 2. Without rows, columns or a board
    // of the asked name there are none.
    const Case cases[] = {
        {{"p1", 2, 0, 3, 2}, 0}, {{"p1", 2, 2, 0, 2}, 0}, {{"p1", 5, 2, 3, 2}, 2},
        {{"p1", 9, 2, 2, 9}, 4}, {{"p1", 1, 2, 3, 3}, 1}, {{"p3", 2, 2, 3, 2}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.board.count << " of " << c.board.pieces << " on " << c.board.rows << " x "
                                        << c.board.columns);
        writeBoards({c.board});
        PuzzleLayer* puzzle = open("p1");
        // Even an empty board must give an overlay, or the player would have nothing to close.
        ASSERT_NE(puzzle, nullptr);
        EXPECT_EQ(puzzle->getPieces().size(), c.pieces);
        for (engine::Node* child : puzzle->getChildren()) {
            if (auto* menu = dynamic_cast<engine::Menu*>(child)) {
                engine::Node* close = menu->getChildren().at(0);
                touches.tap(menu->convertToWorldSpace(close->getPosition() - Vec2(20, 20)));
            }
        }
        EXPECT_TRUE(overlays().empty());
        // Closing is not solving, so the stone can still be played.
        EXPECT_FALSE(stone->isPass());
        scene()->removeAllChildren();
    }
}

// Rows x columns of a file past the int range once wrapped, 65536 x 65536 to a board of no cells
// that could never be won; a grid finer than the window's pixels is refused with a log line.
TEST_F(PuzzleTest, AGridFinerThanTheWindowIsRefusedWithALogLine) {
    struct Case {
        int rows;
        int columns;
        bool refused;
    };
    // In 32 bits 65536 x 65536 wraps to 0, and 46341 x 46341 = 2147488281 is just past the largest
    // int. 1537 rows and 2049 columns are one over the limits, which 1536 x 2048 meets exactly.
    const Case cases[] = {
        {65536, 65536, true}, {46341, 46341, true}, {1537, 2, true},
        {2, 2049, true},      {1536, 2048, false},  {2, 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rows << " x " << c.columns);
        writeBoards({{"p1", 2, c.rows, c.columns, 2}});
        PuzzleLayer* puzzle = open("p1");
        ASSERT_NE(puzzle, nullptr);
        EXPECT_EQ(puzzle->getPieces().size(), c.refused ? 0u : 2u);
        // The line names the grid's own numbers, so one logged by an earlier case cannot satisfy a
        // later one.
        const std::string refusal = "PuzzleLayer: board \"p1\" has a " + std::to_string(c.rows) + " x " +
                                    std::to_string(c.columns) + " grid, finer than the window; refused";
        EXPECT_EQ(logCapture().contains(refusal), c.refused);
        scene()->removeAllChildren();
    }
}

TEST_F(PuzzleTest, TutorialStonesSparkleUntilTheirRewardIsOwned) {
    // The sparkles load these files, so they must exist before a stone is created.
    engine::testing::ParticlePlistBuilder().addTo("Effect/005.plist");
    engine::testing::ParticlePlistBuilder().addTo("Effect/006.plist");
    struct Case {
        int map;
        int level;
        bool owned;
        bool solved;
        size_t sparkles;
    };
    // On 1-1 and 2-3 owning the reward makes the stone solved from the start. On 3-1 the same
    // ownership leaves it unsolved, and it has no sparkles either.
    const Case cases[] = {
        {1, 1, false, false, 2}, {1, 1, true, true, 0},  {2, 3, false, false, 2},
        {2, 3, true, true, 0},   {3, 1, true, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.map << "-" << c.level << (c.owned ? " owned" : ""));
        user()->setPlayMapId(c.map);
        user()->setPlayLevelId(c.level);
        // The user outlives a case, so what the last one learnt or owned is reset here.
        user()->masteredMagics.clear();
        user()->ownedPlayers = {1};
        if (c.owned) {
            // Both rewards are granted together, so one flag serves the two tutorial levels.
            learn(Global::MAGIC_STAR);
            user()->ownedPlayers.push_back(2);
        }
        StonePuzzle* made = StonePuzzle::create("p1");
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->isPass(), c.solved);
        EXPECT_EQ(made->getEffectNode()->getChildrenCount(), c.sparkles);
        EXPECT_EQ(made->getEffectNode()->getPosition(), Vec2(20, 5));
        // Solving a stone during play must clear its sparkles too, and do no harm where there are
        // none.
        made->setIsPass(true);
        EXPECT_EQ(made->getEffectNode()->getChildrenCount(), 0u);
    }
}
