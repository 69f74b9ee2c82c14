#pragma once

#include <sqlite3.h>

#include <string>

#include "base/Value.h"
#include "core/GameConstants.h"
#include "data/MySqlite.h"
#include "nodes/Label.h"
#include "scene/Director.h"
#include "scene/Scene.h"
#include "testing/PlistBuilder.h"
#include "testing/RegisterResources.h"

// While one is alive, every database connection opened refuses to write, with the error a
// read-only save folder gives, as the save does on a full disk; reads still work. The save's
// kept handles are let go on both ends, so that its files are opened refusing and then anew.
class RefusedWrites {
public:
    RefusedWrites() {
        MySqlite::getInstance()->closeIdleFiles();
        sqlite3_auto_extension(reinterpret_cast<void (*)()>(refuse));
    }
    ~RefusedWrites() {
        sqlite3_cancel_auto_extension(reinterpret_cast<void (*)()>(refuse));
        MySqlite::getInstance()->closeIdleFiles();
    }
    RefusedWrites(const RefusedWrites&) = delete;
    RefusedWrites& operator=(const RefusedWrites&) = delete;

private:
    static int refuse(sqlite3* handle, char**, const sqlite3_api_routines*) {
        return sqlite3_exec(handle, "PRAGMA query_only = 1", nullptr, nullptr, nullptr);
    }
};

namespace saveFailure {

constexpr const char* kNotSavedText = "not saved";

// The numbered texts, holding the not-saved notice, and the toast's picture.
inline void writeNotSavedText() {
    engine::testing::registerSpriteFrame("u3047.png", engine::Size(96, 40));
    engine::ValueVector entries{engine::Value(
        engine::ValueMap{{"id", engine::Value(kNotSavedTextId)}, {"content", engine::Value(kNotSavedText)}})};
    engine::testing::PlistBuilder(entries).addTo("tips.xml");
}

// Whether a toast on the running scene tells the player that the change was not saved.
inline bool notSavedShown() {
    constexpr int kToastTag = 789;
    constexpr int kToastLabelTag = 555;
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    for (engine::Node* child : running ? running->getChildren() : engine::Vector<engine::Node*>()) {
        auto* label =
            child->getTag() == kToastTag ? dynamic_cast<engine::Label*>(child->getChildByTag(kToastLabelTag)) : nullptr;
        if (label && label->getString() == kNotSavedText) {
            return true;
        }
    }
    return false;
}

}  // namespace saveFailure
