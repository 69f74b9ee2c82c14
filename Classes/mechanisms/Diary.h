#pragma once

#include "nodes/Sprite.h"

// A diary page lying in a level, 1 to 30.
class Diary : public engine::Sprite {
public:
    static Diary* create(int diaryId);
    virtual bool init(int diaryId);

    int getDiaryId() const { return diaryId; }
    // The page goes into the book: recorded as owned when it is not yet, then gone from the level.
    void writeToBook();

protected:
    Diary() = default;

private:
    int diaryId = 0;
};
