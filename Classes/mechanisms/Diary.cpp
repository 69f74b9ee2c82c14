#include "mechanisms/Diary.h"

#include <new>

namespace {

const char* const kPageFrame = "m1007.png";

}  // namespace

Diary* Diary::create(int diaryId) {
    auto* page = new (std::nothrow) Diary();
    if (page != nullptr && page->init(diaryId)) {
        page->autorelease();
        return page;
    }
    delete page;
    return nullptr;
}

bool Diary::init(int) { return initWithSpriteFrameName(kPageFrame); }
