/*
 * Declares a layer that holds three books with three matching tabs and lets a touch on a tab
 * choose the book to be seen. create hands the mode to init, which builds everything, so the
 * getters have something to return only after that. Tabs and books are kept alive as children of
 * the layer; the pointers here serve to find them again and may be null when a part couldn't be
 * created.
 */
#pragma once

#include "scene/Layer.h"

namespace engine {
class Event;
class Sprite;
class Touch;
class TouchListener;
}  // namespace engine

class BookLayer;

// The collection book's frame: the magic book, the card book and the diary behind three tabs,
// one shown at a time. Mode 0 opens it on the card book, 1 on the magic book.
class CardLayer : public engine::Layer {
public:
    static constexpr int kOpenOnCards = 0;
    static constexpr int kOpenOnMagic = 1;
    // Tag of the highlight among a tab's own children, so the three tabs can share it.
    static constexpr int kHighlightTag = 1;

    static CardLayer* create(int mode);
    ~CardLayer() override;
    virtual bool init(int mode);

    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    void onTouchMoved(engine::Touch* touch, engine::Event* event);
    void onTouchEnded(engine::Touch* touch, engine::Event* event);

    int getMode() const { return openType; }
    engine::Sprite* getMagicTab() const { return magicTab; }
    engine::Sprite* getCardTab() const { return cardTab; }
    engine::Sprite* getDiaryTab() const { return diaryTab; }
    engine::Sprite* getSelectedTab() const { return selectedTab; }
    BookLayer* getMagicBook() const { return magicBook; }
    BookLayer* getCardBook() const { return cardBook; }
    BookLayer* getDiaryBook() const { return diaryBook; }

protected:
    CardLayer() = default;

private:
    void addBackGround();
    void addBooks();
    void addTabs();
    engine::Sprite* addTab(const char* frame, float aboveCentre);
    void select(engine::Sprite* tab);
    BookLayer* bookOf(const engine::Sprite* tab) const;
    static void removeRes();

    engine::Sprite* magicTab = nullptr;
    engine::Sprite* cardTab = nullptr;
    engine::Sprite* diaryTab = nullptr;
    BookLayer* magicBook = nullptr;
    BookLayer* cardBook = nullptr;
    BookLayer* diaryBook = nullptr;
    engine::Sprite* selectedTab = nullptr;
    // Retained in init and released in the destructor, as it is not a child of the layer.
    engine::TouchListener* touchListener = nullptr;
    int openType = kOpenOnCards;
};
