#include "menus/LogoScene.h"

#include "core/GameConstants.h"
#include "data/MySqlite.h"

namespace {

// The shipped databases, installed into the writable folder on the first start.
const char* const kShippedDatabases[] = {DB_NAME, STRATEGY_DB_NAME};

}  // namespace

LogoScene* LogoScene::create() {
    auto* scene = new LogoScene();
    if (scene->init()) {
        scene->autorelease();
        return scene;
    }
    delete scene;
    return nullptr;
}

bool LogoScene::init() {
    if (!Scene::init()) {
        return false;
    }
    MySqlite* db = MySqlite::getInstance();
    for (const char* name : kShippedDatabases) {
        if (!db->isFileExist(name)) {
            db->copyData(name);
        }
    }
    return true;
}
