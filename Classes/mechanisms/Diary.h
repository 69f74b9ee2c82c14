#pragma once

#include "nodes/Sprite.h"

// A diary page lying in a level, 1 to 30, a child of the tile map. Touching it opens the
// page's view; closing the view sends the page into the book, where it is recorded.
class Diary : public engine::Sprite {
public:
    static Diary* create(int diaryId);
    virtual bool init(int diaryId);

    // Waits for the hero to touch the page.
    void update(float dt) override;
    void writeToBook();

    int getDiaryId() const { return id; }

protected:
    Diary() = default;

private:
    void openView();
    void recordPage();
    void storePage();

    int id = 0;
};
