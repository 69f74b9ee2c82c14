#pragma once

#include "nodes/Sprite.h"

// A diary page lying in a level, 1 to 30.
class Diary : public engine::Sprite {
public:
    static Diary* create(int diaryId);
    virtual bool init(int diaryId);

protected:
    Diary() = default;
};
