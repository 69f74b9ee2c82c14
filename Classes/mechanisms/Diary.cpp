#include "mechanisms/Diary.h"

#include <new>

#include "core/UserInfo.h"
#include "data/MySqlite.h"

namespace {

const char* const kPageFrame = "m1007.png";
// Owned-item ids of the diary pages follow this one.
constexpr int kFirstPagePropId = 120;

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

bool Diary::init(int id) {
    diaryId = id;
    return initWithSpriteFrameName(kPageFrame);
}

void Diary::writeToBook() {
    UserInfo* user = UserInfo::getInstance();
    if (!user->isDiaryOwn(diaryId)) {
        user->ownedDiaries.push_back(diaryId);
        MySqlite* db = MySqlite::getInstance();
        db->openSqlite();
        db->openStrategySqlite();
        db->insertToProp(diaryId + kFirstPagePropId);
        db->sendDataToServer();
        db->closeSqlite();
        db->closeStrategySqlite();
    }
    removeFromParent();
}
