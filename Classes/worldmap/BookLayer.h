#pragma once

#include <array>
#include <vector>

#include "base/Rect.h"
#include "base/Vector.h"
#include "core/Global.h"
#include "scene/Layer.h"

namespace engine {
class Event;
class Node;
class Sprite;
class Touch;
}  // namespace engine

// One open book of the collection: the learnt spells, the collected cards (six to a spread,
// lying at random spots and angles) or the diary. A swipe across a page turns it with a fold;
// in the card book a tapped card opens its description. It only reads the collections.
class BookLayer : public engine::Layer {
public:
    enum BOOK_TYPE { BOOK_MAGIC = 0, BOOK_CARD = 1, BOOK_DIARY = 2 };
    enum GESTURE { GESTURE_NEXT = 1, GESTURE_PREVIOUS = 2 };

    static constexpr float kSwipeDistance = 40;
    // Squared distance below which a touch is a tap.
    static constexpr float kTapDistanceSquared = 525;
    static constexpr float kHalfTurnSeconds = 0.5f;
    static constexpr int kCardsPerSpread = 6;
    static constexpr int kCardsPerPage = 3;
    static constexpr size_t kDescCapacity = 1024;

    static BookLayer* create(BOOK_TYPE type);
    virtual bool init(BOOK_TYPE type);

    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    void onTouchMoved(engine::Touch* touch, engine::Event* event);
    void onTouchEnded(engine::Touch* touch, engine::Event* event);

    engine::Node* createMagicPage(Global::MAGIC_TYPE magic, int side, const engine::Rect& rect);
    engine::Node* createDiaryPage(int diaryId, int side, const engine::Rect& rect);
    // Null when the page of that spread holds no card.
    engine::Node* createCardPage(int side, int spread);
    engine::Sprite* createCard(int cardId);
    void turnMagicPage(GESTURE gesture);
    void turnCardPage(GESTURE gesture);
    void turnDiaryPage(GESTURE gesture);
    void showCardInfoDesc(int index);

    BOOK_TYPE getBookType() const { return bookType; }
    int getCurrentPage() const { return currentPage; }
    int getPageCount() const { return pageCount; }
    bool isPageTurning() const { return isTurning; }
    bool isDescOpen() const { return isDescShown; }
    engine::Node* getLeftPage() const { return leftPage; }
    engine::Node* getRightPage() const { return rightPage; }
    const engine::Rect& getLeftPageRect() const { return leftPageRect; }
    const engine::Rect& getRightPageRect() const { return rightPageRect; }
    const engine::Vector<engine::Sprite*>& getCardSprites() const { return cardSprites; }
    const std::vector<int>& getCardIndexes() const { return cardIndexes; }
    engine::Node* getDescHolder() const { return descHolder; }

protected:
    explicit BookLayer(BOOK_TYPE type) : bookType(type) {}

private:
    static constexpr int kLeft = 0;
    static constexpr int kRight = 1;

    void addBoards();
    void countPages();
    void readCardDescs();
    void buildSpread(int spread, engine::Node*& left, engine::Node*& right);
    engine::Node* placePage(engine::Node* page, int side, int z);
    engine::Node* createPictureSide(const char* picture, int side, const engine::Rect& rect, float lift);
    void placeCards(engine::Node* page, const std::vector<engine::Sprite*>& cards);
    void turn(GESTURE gesture);
    void finishTurn();
    void swipe(const engine::Vec2& from, const engine::Vec2& to);
    void tapCard(const engine::Vec2& at);

    BOOK_TYPE bookType;
    engine::Node* leftPage = nullptr;
    engine::Node* rightPage = nullptr;
    engine::Node* nextLeftPage = nullptr;
    engine::Node* nextRightPage = nullptr;
    engine::Rect leftPageRect;
    engine::Rect rightPageRect;
    int currentPage = 1;
    int pageCount = 0;
    bool isTurning = false;
    engine::Vector<engine::Sprite*> cardSprites;
    std::vector<int> cardIndexes;
    std::vector<std::array<char, kDescCapacity>> cardDescs;
    engine::Node* descHolder = nullptr;
    bool isDescShown = false;
    engine::Vec2 spine;
};
